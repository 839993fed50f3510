#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// The new-feature marks shown on menu entries until the user has looked at them.
class NewTipsModel : public QObject {
    Q_OBJECT
public:
    enum NewTipsType {
        None = 0,
        WelcomeMenuHome = 1,
        WelcomeMenuDevice = 2,
        WelcomeMenuExtlink = 3,
        DeviceMenuQuorvella = 4,
        DeviceMenuSharing = 5,
        DeviceMenuPubGroup = 6,
        DeviceMenuTransfer = 7,
        DeviceSubMenuExtlink = 8
    };
    Q_ENUM(NewTipsType)

    explicit NewTipsModel(QObject* parent = nullptr);

    QVariantMap toJsonValue() const;
    // Base64 of the indented JSON document of the four marks.
    QString toJsonString() const;
    // False (marks left at their defaults) when text does not decode to an object.
    bool fromJsonString(const QString& text);
    void setColumValue(int index, bool value);

private:
    bool m_wMenuHome = true;
    bool m_wMenuDevice = true;
    bool m_wMenuExtlink = true;
    bool m_dsMenuExtlink = true;
};
