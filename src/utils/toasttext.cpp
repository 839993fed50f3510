#include "toasttext.h"

namespace {

// A reply's own text, as typed on the device: it starts with a small letter
// and ends without a stop, which none of the client's translated texts does.
bool isRawReply(const QString& message)
{
    const QString text = message.trimmed();
    return !text.isEmpty() && text.at(0).isLower() && text.at(text.size() - 1).isLetterOrNumber();
}

} // namespace

QString ToastText::of(int code, const QString& message)
{
    if (!isRawReply(message))
        return message;
    switch (code) {
    case 2014:
        return tr("Capacity is full");
    case 2001:
    case 2002:
        return tr("Without permission");
    case 2201:
        return tr("Unauthorized operation");
    case 404:
        return tr("File does not exist");
    default:
        break;
    }
    QString sentence = message.trimmed();
    sentence[0] = sentence.at(0).toUpper();
    return sentence + QLatin1Char('.');
}
