#include "toasttext.h"

#include "storages/zandoril.h"

#include <QtCore/QCoreApplication>

namespace {

// Device refusals the client has words of its own for.
constexpr int kWrongSecurityCode = 1012;

QString ownText(int code)
{
    switch (code) {
    case kWrongSecurityCode:
        return QCoreApplication::translate("ToastText", "Wrong security code.");
    default:
        return QString();
    }
}

} // namespace

QString ToastText::of(int code, const QString& message, int level)
{
    if (level == ToastError) {
        const QString own = ownText(code);
        if (!own.isEmpty())
            return own;
    }
    const QString text = message.trimmed();
    // A device's text: a small letter first and no stop at the end, which
    // none of the client's translated texts has.
    if ((level != ToastError && level != ToastSuccess) || text.isEmpty() || !text.at(0).isLower()
        || !text.at(text.size() - 1).isLetterOrNumber())
        return message;
    return text.at(0).toUpper() + text.mid(1) + QLatin1Char('.');
}
