#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// The new-feature marks shown on menu entries until the user has looked at them.
class NewTipsModel : public QObject {
    Q_OBJECT
    // Always None: QML uses the type for the names of the marks only.
    Q_PROPERTY(NewTipsType newTip READ newTip NOTIFY newTipChanged)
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

    NewTipsType newTip() const { return None; }
    // The marks are read only through toJsonValue.
    void fromJsonValue(const QVariantMap& map) { Q_UNUSED(map) }

    QVariantMap toJsonValue() const;
    // Base64 of the indented JSON document of the four marks.
    QString toJsonString() const;
    // False (marks left at their defaults) when text does not decode to an
    // object; an empty text is a first start: true, the defaults.
    bool fromJsonString(const QString& text);
    void setColumValue(int index, bool value);

signals:
    void newTipChanged();

private:
    // No page shows the home and device marks.
    bool m_wMenuHome = false;
    bool m_wMenuDevice = false;
    bool m_wMenuExtlink = true;
    bool m_dsMenuExtlink = true;
};
