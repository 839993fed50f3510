#include "toasttext.h"

#include "types/toastlevel.h"

#include <QtCore/QCoreApplication>

QString ToastText::of(int, const QString& message, int level)
{
    const QString text = message.trimmed();
    // A device's text: a small letter first and no stop at the end, which
    // none of the client's translated texts has.
    if ((level != ToastError && level != ToastSuccess) || text.isEmpty() || !text.at(0).isLower()
        || !text.at(text.size() - 1).isLetterOrNumber())
        return message;
    return sentence(text);
}

namespace {

// The stop of the sentence's own script: a sentence whose last letter (past
// any digits) is Chinese or Japanese takes the ideographic full stop.
QChar stopOf(const QString& text)
{
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (!c.isLetter())
            continue;
        const QChar::Script script = c.script();
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana)
            return QChar(0x3002);
        break;
    }
    return QLatin1Char('.');
}

} // namespace

QString ToastText::sentence(const QString& words)
{
    QString text = words.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text.at(0).toUpper();
    if (text.at(text.size() - 1).isLetterOrNumber())
        text += stopOf(text);
    return text;
}

QString ToastText::ofFailure(int code, const QString& info, Answerer from, const QString& action)
{
    if (!info.trimmed().isEmpty())
        return info;
    if (!action.isEmpty()) {
        const char* said = from == Answerer::Device
            ? QT_TRANSLATE_NOOP("ToastText", "%1 failed: the device could not carry out this request (code %2).")
            : QT_TRANSLATE_NOOP("ToastText", "%1 failed: the service could not carry out this request (code %2).");
        return QCoreApplication::translate("ToastText", said).arg(action, QString::number(code));
    }
    return from == Answerer::Device
        ? QCoreApplication::translate("ToastText", "The device could not carry out this request (code %1).").arg(code)
        : QCoreApplication::translate("ToastText", "The service could not carry out this request (code %1).")
              .arg(code);
}
