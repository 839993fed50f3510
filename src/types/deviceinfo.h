#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One storage device of the account: identifiers, owner, addresses and ports as the
// device list, a LAN reply or a device's login data give them, and the detail
// figures that the device itself reports. Member names are the JSON and QML keys.
struct DeviceInfo {
    QString accessId;
    QString appCode;
    QString applyHeadImg;
    QString applyUserName;
    QString atoCode;
    QString deviceId;
    QString deviceOwnerName; // display name of the device
    QString deviceSN;
    QString localAT;
    QString locationIp;
    QString port;
    QString ownerAccessId;
    QString ownerImg;
    QString ownerName;
    QString realIp;
    QString upnpPort;
    bool isDefault = false;
    bool online = false;
    bool p2pSupported = false;
    bool disExtranetAccess = false;
    int devicePermission = 0;
    int isShare = 0;
    int lastLauncherCode = 0;
    int type = 0;
    int protocol = 0;
    int upnpState = 0;
    qint64 reqDate = 0;
    qint64 experienceTime = 0;
    bool udpOnline = false; // answered the last presence broadcast
    bool selected = false;  // selection flag of a device-list row; not in the QML map

    // Ports, each the decimal text of a port number.
    QString downloadPort;
    QString smallPicPort;
    QString wsPort = QStringLiteral("9999");
    QString upnpWsPort;
    QString local_hport;
    QString local_hsport;
    QString local_wsport;
    QString local_wssport;
    QString local_udpport;
    QString upnp_hport;
    QString upnp_hsport;
    QString upnp_wsport;
    QString upnp_wssport;

    int localState = 2;

    // Detail the device reports about itself.
    int userNum = 0;
    qint64 capacity = 0;
    qint64 userSize = 0;
    qint64 residualCapacity = 0;
    qint64 userdCapacity = 0;
    bool hasOperateCode = false;
    bool hasSafetyBoxCode = false;
    QString appName;
    QString mac;
    QString ssid;
    int diskModel = 0;
    int diskNum = 0;
    int mountStatus = 0;
    int uploadPermission = 0;
    bool isUploadFile = false;
    qint64 limitCapacity = 0;

    // The QML map (46 keys; 64-bit values as decimal text) and back. Reading
    // sets the 42 keys it shares with the record (a missing key empties its
    // field) and nothing else; an empty map changes nothing. Defined with the
    // core's helpers (models/user/deviceinfo.cpp).
    QVariantMap toJSValue() const;
    void fromJSValue(const QVariantMap& map);

    // The two shares of the capacity bar: used and free; 0 without a capacity.
    float getPval() const;
    float getPval2() const;
    // Colour name of the serial number, translated.
    QString getDeviceColor() const;
};

Q_DECLARE_METATYPE(DeviceInfo)
Q_DECLARE_METATYPE(QList<DeviceInfo>)
