#pragma once

#include "protocols/apibase.h"
#include "utils/toasttext.h"

#include <QtCore/QString>

// Reading the words of a reply for a toast.
namespace ReplyWords {

// What a toast says of a failed action: the words its reply was given where it
// was read (ToastText::ofFailure), so that every action reads alike; which code
// failed where a reply reached the page without words.
// Inline, like the log categories: the record library links none of the
// client's texts, and only the client's code calls this.
inline QString ofFailed(const APIBase& reply)
{
    const QString words = QString::fromStdString(reply.message);
    return words.trimmed().isEmpty() ? ToastText::ofFailure(reply.code, words, ToastText::Answerer::Device) : words;
}

} // namespace ReplyWords
