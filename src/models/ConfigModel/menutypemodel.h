#pragma once

#include <QtCore/QObject>
#include <QtQml/QJSValue>

#include <array>

class QJSEngine;

// The twelve menu flags of a device session, which decide the entries of the
// device's home page. All on when made.
class MenuTypeModel : public QObject {
    Q_OBJECT
public:
    enum Flag {
        Photo,
        Video,
        Audio,
        Doc,
        Tag,
        Collection,
        SafeBox,
        Recycle,
        SmartDown,
        Samba,
        Usb,
        Extlink,
        FlagCount
    };

    explicit MenuTypeModel(QObject* parent = nullptr);

    bool value(int index) const;
    // An index outside the flags is ignored.
    void setColumValue(int index, bool value);

    // A new object of the engine with the twelve keys in index order.
    QJSValue toJSValue(QJSEngine* engine) const;
    // Indented JSON text, keys sorted by the writer.
    QString toJsonString() const;
    // False (and every flag kept) for a text that is not JSON. A missing or
    // non-boolean key gives false, except a missing "extlink", which gives true.
    bool fromJsonString(const QString& text);

    static const char* key(int index);

private:
    std::array<bool, FlagCount> m_flags;
};
