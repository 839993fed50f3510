#pragma once

#include <QtCore/QString>

// What a toast says when it passes on a reply's text. The client's own texts
// are sentences in both catalogues; a device's or the service's own text
// arrives as it was typed there ("no such file"): a failure or a success that
// reads so is shown as a sentence, with a capital and a full stop. A code's
// meaning is never guessed here: where a code has a text of its own, the caller
// that owns that table gives it; any other code shows the device's own words.
// code: the reply's code; level: a ToastLevel (notices pass as they are).
namespace ToastText {
QString of(int code, const QString& message, int level);

// Who answered a request: the device (directly, or through a share link) or
// the service.
enum class Answerer { Device, Service };

// The text a failed reply carries: the answerer's own words, or, where it
// gave none, which action failed (action: its name, CommandAction::shown), who
// could not carry it out and the code, in the language of the moment. Every
// answer's text is taken through this once, where the reply is read, so no
// failure reaches a toast or a page without words.
QString ofFailure(int code, const QString& info, Answerer from, const QString& action = QString());

// The words as a sentence: a capital first and a full stop where none ends
// them, the stop of their own language (Chinese words end with "。").
QString sentence(const QString& words);

// Two sentences one after the other: a space after a Latin stop, none after
// a full-width one ("。"); either may be empty.
QString joined(const QString& first, const QString& second);
}
