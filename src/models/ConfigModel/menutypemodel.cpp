/*
 * Keeps twelve on/off flags in a fixed array and turns them into a JS object or JSON text and
 * back. The header's enum, the key table and the array share one index order, so a new flag needs
 * its key at the same position in the table.
 */
#include "menutypemodel.h"

#include "utils/logcategories.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQml/QJSEngine>

namespace {

const char* const kKeys[MenuTypeModel::FlagCount] = {
    "photo", "video", "audio", "doc", "tag", "collection", "safeBox", "recycle", "smartDown", "samba", "usb", "extlink",
};

} // namespace

MenuTypeModel::MenuTypeModel(QObject* parent)
    : QObject(parent)
{
    // std::array<bool> has no defined content until it is filled.
    m_flags.fill(true);
}

const char* MenuTypeModel::key(int index)
{
    return index >= 0 && index < FlagCount ? kKeys[index] : "";
}

bool MenuTypeModel::value(int index) const
{
    return index >= 0 && index < FlagCount && m_flags[size_t(index)];
}

void MenuTypeModel::setColumValue(int index, bool value)
{
    if (index < 0 || index >= FlagCount)
        return;
    m_flags[size_t(index)] = value;
}

QJSValue MenuTypeModel::toJSValue(QJSEngine* engine) const
{
    if (!engine)
        return QJSValue();
    QJSValue object = engine->newObject();
    for (int i = 0; i < FlagCount; ++i)
        object.setProperty(QLatin1String(kKeys[i]), m_flags[size_t(i)]);
    return object;
}

QString MenuTypeModel::toJsonString() const
{
    QJsonObject object;
    for (int i = 0; i < FlagCount; ++i)
        object.insert(QLatin1String(kKeys[i]), m_flags[size_t(i)]);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool MenuTypeModel::fromJsonString(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcConfig) << "MenuTypeModel::fromJsonString: error:" << error.errorString();
        return false;
    }
    // Valid JSON whose root is not an object, such as [], gives an empty object here: the first
    // eleven flags turn off and extlink turns on.
    const QJsonObject object = doc.object();
    for (int i = 0; i < Extlink; ++i)
        m_flags[size_t(i)] = object.value(QLatin1String(kKeys[i])).toBool(false);
    // Handled apart because only a missing key means on: "extlink": null is present and gives
    // false.
    const QJsonValue extlink = object.value(QLatin1String(kKeys[Extlink]));
    m_flags[Extlink] = extlink.isUndefined() ? true : extlink.toBool(false);
    return true;
}
