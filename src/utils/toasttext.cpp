#include "toasttext.h"

#include "storages/zandoril.h"

QString ToastText::of(int, const QString& message, int level)
{
    const QString text = message.trimmed();
    // A device's text: a small letter first and no stop at the end, which
    // none of the client's translated texts has.
    if ((level != ToastError && level != ToastSuccess) || text.isEmpty() || !text.at(0).isLower()
        || !text.at(text.size() - 1).isLetterOrNumber())
        return message;
    return text.at(0).toUpper() + text.mid(1) + QLatin1Char('.');
}
