/*
 * Reads the account's devices and settles which ports they are reached on. from_json runs
 * readDevice for an entry, which reads the flat keys and then calls readPorts. The port sets
 * arrive as JSON text inside a string, so they are parsed a second time with readers of their own.
 * Values that are missing or not positive are replaced by fixed defaults for most ports.
 */
#include "getdevicelistresp.h"

#include "jsonreader.h"

#include "utils/logcategories.h"

namespace {

// A port document carried as JSON text. False, with doc null, when the text is
// empty or missing. A text that is not a JSON object is taken for a document
// without keys, which reads as the older form.
bool portDocument(JsonReader& in, const char* key, Json::Value& doc)
{
    // Cleared first, so an early return leaves no earlier content behind.
    doc = Json::Value();
    if (!in.has(key))
        return false;
    const std::string text = in.toText(key);
    if (text.empty())
        return false;
    if (!sdk::cores::protocol::proto::json_from_string(text, doc) || !doc.isObject()) {
        qCWarning(lcProtocol) << "GetDeviceListResp::from_json -" << key << "of device"
                              << in.toQString("deviceId") << "is not a JSON object; read without keys";
        doc = Json::Value(Json::objectValue);
    }
    return true;
}

// Decimal text of a port value when it is greater than 0; field left as it was
// otherwise.
void setPositive(JsonReader& doc, const char* key, QString& field)
{
    // With 9000 the field becomes "9000"; with 0 or -1 it is not touched, which lets
    // defaultIfEmpty supply the port.
    const int port = doc.toInt(key);
    if (port > 0)
        field = QString::number(port);
}

// Runs after setPositive and replaces nothing that it stored.
void defaultIfEmpty(QString& field, const char* value)
{
    if (field.isEmpty())
        field = QString::fromLatin1(value);
}

} // namespace

bool GetDeviceListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("deviceList", list, [](JsonReader& e) {
        DeviceInfo d;
        readDevice(e, d);
        return d;
    });
    return in.ok();
}

void GetDeviceListResp::readDevice(JsonReader& in, DeviceInfo& d)
{
    in.read("accessId", d.accessId);
    in.read("appCode", d.appCode);
    in.read("applyHeadImg", d.applyHeadImg);
    in.read("applyUserName", d.applyUserName);
    in.read("atoCode", d.atoCode);
    in.read("deviceId", d.deviceId);
    in.read("deviceOwnerName", d.deviceOwnerName);
    in.read("deviceSN", d.deviceSN);
    in.read("localAT", d.localAT);
    in.read("locationIp", d.locationIp);
    in.read("port", d.port);
    in.read("ownerAccessId", d.ownerAccessId);
    in.read("ownerImg", d.ownerImg);
    in.read("ownerName", d.ownerName);
    in.read("isDefault", d.isDefault);
    in.read("online", d.online);
    in.read("p2pSupported", d.p2pSupported);
    in.read("disExtranetAccess", d.disExtranetAccess);
    in.read("devicePermission", d.devicePermission);
    in.read("isShare", d.isShare);
    in.read("lastLauncherCode", d.lastLauncherCode);
    in.read("type", d.type);
    in.read("reqDate", d.reqDate);
    in.read("experienceTime", d.experienceTime);
    in.read("protocol", d.protocol);
    in.read("upnpState", d.upnpState);
    in.read("realIp", d.realIp);
    in.read("upnpPort", d.upnpPort);
    // A fixed port, not taken from the reply.
    d.upnpWsPort = QStringLiteral("9999");
    // Must come last: without a port document, readPorts falls back on d.protocol and d.port,
    // which are read above.
    readPorts(in, d);
}

// Fills one of two sets of local ports. A document with hport or hsport fills the local_ fields;
// an older document, or none at all, fills downloadPort, smallPicPort and wsPort. The upnp_ fields
// are handled on their own afterwards.
void GetDeviceListResp::readPorts(JsonReader& in, DeviceInfo& d)
{
    Json::Value local;
    if (portDocument(in, "portInfo", local)) {
        JsonReader p(local);
        // One of the two keys is enough for the newer form, whatever its value.
        // {"hport":0,"wsport":9000} gives local_hport "8080" by default and local_wsport "9000".
        if (!p.has("hport") && !p.has("hsport")) {
            d.downloadPort = QString::number(p.toInt("downloadPort"));
            d.smallPicPort = QString::number(p.toInt("smallPicPort"));
            d.wsPort = QString::number(p.toInt("wsPort"));
        } else {
            setPositive(p, "hport", d.local_hport);
            setPositive(p, "hsport", d.local_hsport);
            setPositive(p, "wsport", d.local_wsport);
            setPositive(p, "wssport", d.local_wssport);
            // Has no default below: without a positive value, local_udpport stays as it was.
            setPositive(p, "udpport", d.local_udpport);
            defaultIfEmpty(d.local_hport, "8080");
            defaultIfEmpty(d.local_hsport, "8080");
            defaultIfEmpty(d.local_wsport, "9999");
            defaultIfEmpty(d.local_wssport, "9999");
        }
        // p keeps its own error state, so a failure inside the document has to be passed on to the
        // entry's reader.
        if (!p.ok())
            in.fail("portInfo");
    } else {
        // With protocol 1 the device's own port serves both downloads and small pictures;
        // otherwise the two get separate fixed ports.
        if (d.protocol == 1) {
            d.downloadPort = d.port;
            d.smallPicPort = d.port;
        } else {
            d.downloadPort = QStringLiteral("8083");
            d.smallPicPort = QStringLiteral("8081");
        }
        d.wsPort = QStringLiteral("9999");
    }

    Json::Value upnp;
    // There is no fallback here: without this document the upnp_ ports stay unset.
    if (portDocument(in, "upnpPortinfo", upnp)) {
        JsonReader u(upnp);
        setPositive(u, "hport", d.upnp_hport);
        setPositive(u, "hsport", d.upnp_hsport);
        setPositive(u, "wsport", d.upnp_wsport);
        setPositive(u, "wssport", d.upnp_wssport);
        defaultIfEmpty(d.upnp_hport, "8080");
        defaultIfEmpty(d.upnp_hsport, "8080");
        defaultIfEmpty(d.upnp_wsport, "9999");
        defaultIfEmpty(d.upnp_wssport, "9999");
        if (!u.ok())
            in.fail("upnpPortinfo");
    }
}
