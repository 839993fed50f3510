#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// One device's answer to a LAN discovery broadcast, a JSON object per
// datagram, from any host on the network: nothing in it is trusted. A key of
// another type than expected reads as missing, so a reply gives what it can;
// no reply can end the client.
struct UdpDeviceReply {
    QString deviceId;
    bool hasPortInfo = false;   // a "portInfo" object; a scan drops replies without one
    QString deviceSn;
    QString deviceName;         // empty when missing
    int protocol = 0;
    // The local ports as decimal text; anything but an integer 1..65535 gives "".
    QString hport;
    QString hsport;
    QString wsport;
    QString wssport;

    // False when the text is not a JSON object or carries no valid device id.
    bool read(const QByteArray& datagram);

    // Whether text is a device id that a reply may carry.
    static bool isDeviceId(const QString& text);
};
