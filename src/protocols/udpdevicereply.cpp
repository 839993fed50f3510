/*
 * Parses one discovery datagram into a record, field by field, so that a bad port or name costs
 * that field alone. Only a datagram that is no JSON object or has no valid deviceId fails as a
 * whole. read resets the record first, then takes texts through textOf and ports through portText.
 */
#include "udpdevicereply.h"

#include <netsdk/json_number.h>
#include <netsdk/req_proto.h>

#include <json/json.h>

#include <QtCore/QRegularExpression>

namespace {

QString portText(const Json::Value& ports, const char* key)
{
    int port = 0;
    // 0 and 65536 both give an empty text; 8080 gives "8080".
    if (!sdk::cores::protocol::json_int(ports[key], port) || port <= 0 || port > 65535)
        return QString();
    return QString::number(port);
}

QString textOf(const Json::Value& object, const char* key, int maxLength)
{
    const Json::Value& v = object[key];
    if (!v.isString())
        return QString();
    // Cut before the control characters go, so the result can be shorter than maxLength.
    QString text = QString::fromUtf8(v.asCString()).left(maxLength);
    // Names reach the pages: no control characters.
    static const QRegularExpression controls(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    text.remove(controls);
    return text;
}

} // namespace

bool UdpDeviceReply::read(const QByteArray& datagram)
{
    *this = UdpDeviceReply();
    Json::Value reply;
    if (!sdk::cores::protocol::proto::json_from_string(datagram.toStdString(), reply) || !reply.isObject())
        return false;
    // The cut at 128 lies above the 64 characters isDeviceId accepts: an id of 70 is refused, not
    // shortened into another device's id.
    deviceId = textOf(reply, "deviceId", 128);
    if (!isDeviceId(deviceId)) {
        deviceId.clear();
        return false;
    }
    deviceSn = textOf(reply, "deviceSn", 64);
    deviceName = textOf(reply, "deviceName", 64);
    sdk::cores::protocol::json_int(reply["protocol"], protocol);
    const Json::Value& ports = reply["portInfo"];
    hasPortInfo = ports.isObject();
    if (hasPortInfo) {
        hport = portText(ports, "hport");
        hsport = portText(ports, "hsport");
        wsport = portText(ports, "wsport");
        wssport = portText(ports, "wssport");
    }
    return true;
}

bool UdpDeviceReply::isDeviceId(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.:-]{0,63}$"));
    return re.match(text).hasMatch();
}
