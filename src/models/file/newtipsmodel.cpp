/*
 * Keeps four on/off menu marks and turns them into a map, and into Base64 text of a JSON document
 * and back. toJsonString builds on toJsonValue, and fromJsonString reads the same four keys, so a
 * key must be spelled alike in both directions. Setting or loading marks emits no signal, so
 * whoever shows them must read the map again.
 */
#include "newtipsmodel.h"

#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

NewTipsModel::NewTipsModel(QObject* parent)
    : QObject(parent)
{
}

QVariantMap NewTipsModel::toJsonValue() const
{
    QVariantMap map;
    map.insert(QStringLiteral("wMenuHome"), m_wMenuHome);
    map.insert(QStringLiteral("wMenuDevice"), m_wMenuDevice);
    map.insert(QStringLiteral("wMenuExtlink"), m_wMenuExtlink);
    map.insert(QStringLiteral("dsMenuExtlink"), m_dsMenuExtlink);
    return map;
}

QString NewTipsModel::toJsonString() const
{
    const QJsonDocument doc(QJsonObject::fromVariantMap(toJsonValue()));
    return QString::fromLatin1(doc.toJson(QJsonDocument::Indented).toBase64());
}

bool NewTipsModel::fromJsonString(const QString& text)
{
    // Nothing stored yet (a first start): every mark keeps its default.
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QByteArray bytes = QByteArray::fromBase64(text.toUtf8());
    qCDebug(lcUi) << "Zandoril NewTipsModel::fromJsonString: newTips:" << bytes.left(256);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcUi) << "Zandoril NewTipsModel::fromJsonString: error:" << error.errorString();
        return false;
    }
    const QJsonObject obj = doc.object();
    // A missing or non-boolean value clears these two marks, whatever they held before.
    m_wMenuHome = obj.value(QStringLiteral("wMenuHome")).toBool(false);
    m_wMenuDevice = obj.value(QStringLiteral("wMenuDevice")).toBool(false);
    // A missing key leaves this mark as it was, true in a new object; a key that is present but
    // not a boolean reads as false.
    if (obj.contains(QStringLiteral("wMenuExtlink")))
        m_wMenuExtlink = obj.value(QStringLiteral("wMenuExtlink")).toBool();
    if (obj.contains(QStringLiteral("dsMenuExtlink")))
        m_dsMenuExtlink = obj.value(QStringLiteral("dsMenuExtlink")).toBool();
    return true;
}

void NewTipsModel::setColumValue(int index, bool value)
{
    qCDebug(lcUi) << "Zandoril NewTipsModel::setColumValue: " << index;
    switch (index) {
    case WelcomeMenuHome:
        m_wMenuHome = value;
        break;
    case WelcomeMenuDevice:
        m_wMenuDevice = value;
        break;
    case WelcomeMenuExtlink:
        m_wMenuExtlink = value;
        break;
    case DeviceSubMenuExtlink:
        m_dsMenuExtlink = value;
        break;
    // Other indexes, such as DeviceMenuSharing (5), have no mark here and change nothing.
    default:
        break;
    }
}
