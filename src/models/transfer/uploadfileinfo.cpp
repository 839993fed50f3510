/*
 * Turns an upload row into the map QML holds and back, leaving the common keys to TransferMapForm
 * and handling the five upload keys here.
 */
#include "uploadfileinfo.h"

#include "transfermapform.h"

QVariantMap UploadFileInfo::toJSValue() const
{
    QVariantMap m;
    TransferMapForm::writeShared(m, *this);
    m.insert(QStringLiteral("isCover"), isCover);
    m.insert(QStringLiteral("isSafeBox"), isSafeBox);
    // Kept 64-bit: device folder ids can lie above 2^32.
    m.insert(QStringLiteral("dirId"), QString::number(dirId));
    m.insert(QStringLiteral("diskSerial"), diskSerial);
    m.insert(QStringLiteral("upPath"), upPath);
    return m;
}

void UploadFileInfo::fromJSValue(const QVariantMap& m)
{
    // Without this return, the missing keys of an empty map would overwrite the fields below with
    // false, zero and empty text.
    if (m.isEmpty())
        return;
    TransferMapForm::readShared(m, *this);
    isCover = m.value(QStringLiteral("isCover")).toBool();
    isSafeBox = m.value(QStringLiteral("isSafeBox")).toBool();
    dirId = TransferMapForm::int64Of(m.value(QStringLiteral("dirId")));
    diskSerial = m.value(QStringLiteral("diskSerial")).toString();
    upPath = m.value(QStringLiteral("upPath")).toString();
}
