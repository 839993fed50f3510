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

constexpr char16_t kIdeographicStop = 0x3002;

bool isEastAsian(uint c)
{
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
}

// The stop of the sentence's own language, not of its last letter's script:
// Chinese (or Japanese) words that end in a Latin one ("请检查USB") still
// take the ideographic full stop, English words that end in a Chinese name
// do not. The sentence is East Asian when its ideographs and kana outnumber
// its words in other scripts.
QChar stopOf(const QString& text)
{
    int ideographs = 0;
    int words = 0;
    bool inWord = false;
    for (const uint c : text.toUcs4()) {
        if (!QChar::isLetter(c)) {
            inWord = false;
        } else if (isEastAsian(c)) {
            ++ideographs;
            inWord = false;
        } else if (!inWord) {
            ++words;
            inWord = true;
        }
    }
    return ideographs > words ? QChar(kIdeographicStop) : QLatin1Char('.');
}

// A sentence that ends in a full-width stop is followed without a space, as
// Chinese runs its sentences together.
bool endsFullWidth(const QString& sentence)
{
    static const QString fullWidthStops = QStringLiteral("\u3002\uFF01\uFF1F\uFF1B");
    return !sentence.isEmpty() && fullWidthStops.contains(sentence.at(sentence.size() - 1));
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

QString ToastText::joined(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty())
        return second;
    return endsFullWidth(first) ? first + second : first + QLatin1Char(' ') + second;
}
