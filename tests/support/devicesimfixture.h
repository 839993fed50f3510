#pragma once

// Starts the test device server (zr-devicesim) for a test and talks to its
// control API. One server plays the cloud service (HTTPS, self-signed CA) and
// N devices (plain HTTP, each on its own loopback port, serving a real folder).
//
// Typical use:
//     DeviceSimFixture sim;
//     QVERIFY2(sim.start(), qPrintable(sim.errorString()));
//     sim.writeDeviceFile(0, "docs/a.txt", "hello");
//     sim.scriptFault(DeviceSimFixture::Fault::replyCode("getFileList", 2150, 2));
//     ... drive the client against sim.cloudUrl() / sim.devicePort(0) ...
//     QCOMPARE(sim.requests("getFileList").size(), 3);
//
// start() sets ZANDORIL_CA_BUNDLE in this process's environment so that the
// network library trusts the server's certificate. Control calls are
// synchronous (they spin a local event loop, bounded), meant for test code only.
// Device indexes run from 0 to deviceCount()-1.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <memory>

class QAbstractSocket;
class QProcess;

class DeviceSimFixture {
public:
    struct Options {
        int devices = 1;
        bool sample = false;          // fill device folders with sample files
        // Bound for the server to come up; -1: until it is up or has ended
        // (a loaded machine may take any time, and the test's own time-out
        // bounds the wait).
        int readyTimeoutMs = -1;
        QStringList extraArgs;        // passed to zr-devicesim as they are
    };

    // One scripted fault. Matches requests by command (X-Zr-Cmd) and/or path
    // (exact, e.g. "/netsdk/file"); empty fields match anything. deviceIndex -1
    // matches every device and the cloud. The next `count` matching requests
    // (-1: all of them until clearFaults) get: a delay, then either a dropped
    // connection, an envelope with `code`/`info` (when hasCode), or the normal
    // reply, cut after `cutAfterBytes` body bytes when >= 0 (downloads).
    // Note: libcurl and Qt resend a request once when a reused connection closes
    // without a reply (Qt also after a cut body); script count -1 (or one more)
    // when the client must see the failure.
    struct Fault {
        QString command;
        QString path;
        // Members the request's JSON body must hold with these values
        // (empty: any body), e.g. {"offset": 120} for one page of several.
        QJsonObject bodyHas;
        int deviceIndex = -1;
        int count = 1;
        bool hasCode = false;
        int code = 0;
        QString info;
        int delayMs = 0;
        bool drop = false;
        qint64 cutAfterBytes = -1;
        // Hostile replies in place of the handler's: an envelope whose data is
        // an array of about hugeArrayBytes, or arrays nested nestDepth deep.
        qint64 hugeArrayBytes = 0;
        int nestDepth = 0;
        // The reply's body (whatever made it) goes out one byte per trickleMs.
        int trickleMs = 0;
        // A ranged file reply that lies: "short" (fewer bytes, said so in
        // Content-Range), "long" (more bytes than the range it names),
        // "elsewhere" (the whole file from byte 0), "empty200" (200, no body);
        // any file reply: "short200" (200, the first 1000 bytes, with a
        // Content-Length of 1000).
        QString range;
        // A reply body sent as it stands, with HTTP 200, in place of the
        // handler's (a hostile server's reply); used when hasRaw.
        bool hasRaw = false;
        QByteArray raw;
        // The handler acts (or the scripted answer is made), then the reply
        // waits until releaseHeldReplies():
        // the client is caught between the device's effect and its answer.
        // A named hold (implies hold) is released by its name alone.
        bool hold = false;
        QString holdName;
        // Held before the handler acts instead (released alike, implies
        // hold): a change the test makes meanwhile, as another client would,
        // is in the answer.
        bool holdBefore = false;
        // With a code: the device first does the first actFirst items of the
        // request's list (all of them when it has fewer), then answers with
        // the code: a device that did part of a request, or all of it, and
        // refuses it. -1: it does none.
        int actFirst = -1;

        static Fault replyCode(const QString& command, int code, int count = 1, const QString& info = QString());
    };

    DeviceSimFixture();
    ~DeviceSimFixture();   // stops the server
    DeviceSimFixture(const DeviceSimFixture&) = delete;
    DeviceSimFixture& operator=(const DeviceSimFixture&) = delete;

    bool start();
    bool start(const Options& options);
    void stop();
    bool isRunning() const;
    QString errorString() const;   // why start() or the last control call failed

    // Addresses.
    QString cloudUrl() const;      // "https://127.0.0.1:<port>"
    QString cloudHost() const;     // "127.0.0.1:<port>"
    QString wsUrl() const;         // push long-poll URL ("https://127.0.0.1:<port>/push")
    QString caPath() const;        // PEM the clients trust (also in ZANDORIL_CA_BUNDLE)
    QString rootPath() const;      // state folder of this run
    // TLS configuration trusting the server's CA, for tests that use Qt's own
    // network classes against the server.
    QSslConfiguration sslConfiguration() const;

    // Devices.
    int deviceCount() const;
    QString deviceId(int index = 0) const;
    QString deviceSn(int index = 0) const;
    quint16 devicePort(int index = 0) const;       // LAN port on 127.0.0.1
    QString deviceUrl(int index = 0) const;        // "http://127.0.0.1:<port>"
    QString relayUrl(int index = 0) const;         // cloudUrl() + "/relay/<deviceId>"
    QString deviceRoot(int index = 0) const;       // the real folder the device serves
    QString localAccount(int index = 0) const;     // local account name on the device
    QString localPassword(int index = 0) const;
    QString accessId() const;                      // the cloud account bound to every device
    // LAN discovery: the port on 127.0.0.1 where the devices answer broadcasts.
    quint16 udpPort() const;
    // A hostile host on the network: every broadcast gets this datagram as it
    // stands, ahead of the devices' replies (empty: none).
    bool setHostileDiscoveryReply(const QByteArray& datagram);
    // The cloud account of that accessId: its phone number, e-mail address and
    // password. Control calls "account/reset" {captcha}, "account/trust"
    // {deviceKey}, "account/captcha" (last picture's points), "account/bindcode"
    // (last bind code) and "account/signout" {code} drive its login chain.
    QString demoPhone() const;
    QString demoEmail() const;
    QString demoPassword() const;

    // Device folder helpers (paths relative to deviceRoot, "/"-separated).
    bool writeDeviceFile(int index, const QString& relPath, const QByteArray& data);
    QByteArray readDeviceFile(int index, const QString& relPath) const;   // empty when missing
    bool deviceFileExists(int index, const QString& relPath) const;
    // 64-bit id the device gives the file or folder (the server's id table);
    // 0 when it does not exist.
    qint64 fileId(int index, const QString& relPath);
    // A fresh valid device token, issued as the token endpoint would.
    QString issueToken(int index = 0);

    // Faults.
    bool scriptFault(const Fault& fault);
    bool clearFaults();
    // Replies held by a hold fault right now (-1 when the server cannot say),
    // and their release; name empty: every hold, else the holds of that name.
    int heldReplies(const QString& name = QString());
    bool releaseHeldReplies(const QString& name = QString());

    // Recorded requests, oldest first. Each entry: {"seq", "role" ("cloud",
    // "device", "relay"), "deviceId", "method", "path", "query", "command",
    // "headers" (object: the X-Zr-* headers, Range, If-Range, Content-Type, Cookie),
    // "body" (text; byte count only for binary chunks: "bodySize")}.
    // command filters on X-Zr-Cmd, path on the exact path; empty: all.
    QJsonArray requests(const QString& command = QString(), const QString& path = QString());
    bool clearRequests();

    // Push channel: queue an event for the long-poll of accessId (empty: every
    // poller). kind is "status" or "ws".
    bool pushEvent(const QString& kind, int code, const QString& message,
                   const QString& data = QString(), const QString& accessId = QString());

    // Device reachability.
    bool setLanReachable(int index, bool reachable);   // false: only the relay answers
    bool setOnline(int index, bool online);           // false: neither LAN nor relay
    bool restartDevice(int index);                    // drops connections, invalidates tokens
    // The device's UPnP address (127.0.0.1 and this port) and whether it answers there.
    quint16 deviceUpnpPort(int index = 0);
    bool setUpnpReachable(int index, bool reachable);
    bool expireTokens(int index = -1);                // -1: every device

    // Share links: the device behind shareId opens with the right code.
    bool createShareLink(const QString& shareId, const QString& code, int deviceIndex = 0);

    // Requests naming appId (X-Zr-App-Id) must be signed with appKey from now
    // on; a wrong signature is refused with code 4030.
    bool setAppKey(const QString& appId, const QString& appKey);
    // How long the push long-poll is held when nothing is queued (0: at once).
    bool setPollHold(int ms);

    // Any control call: POST <cloudUrl>/_sim/<name> with body; returns the
    // envelope ({} on transport failure, see errorString()).
    QJsonObject control(const QString& name, const QJsonObject& body = QJsonObject());
    // A device command sent as the signed-in account's client sends it (with a
    // fresh device token), for what a test reads back from the device itself;
    // returns the envelope ({} on transport failure, see errorString()).
    QJsonObject deviceCommand(int index, const QString& command, const QJsonObject& body = QJsonObject(),
                              const QString& path = QStringLiteral("/device/directTransfer.json"));
    // Gives the account the right in the account's own public group gId of
    // device index (0 owner: nothing to do; 1 editor; 2 view only): it hands
    // the group to Lin ("zr-user-0002") and stays as an editor, then Lin lets
    // it only view. False, with errorString(), where the device refused a step.
    bool setOwnGroupRight(int index, int gId, int right);

private:
    // Whether the server still runs, for the message of a failed call.
    QString serverState() const;
    struct Device {
        QString id, sn, root, account, password;
        quint16 port = 0;
    };
    bool controlOk(const QString& name, const QJsonObject& body);
    // One blocking request on a connected socket: its reply's JSON body.
    QJsonObject post(QAbstractSocket& socket, const QString& host, const QByteArray& path, const QByteArray& headers,
                     const QJsonObject& body);
    // Until every listener of a server that printed READY takes requests.
    bool waitServing();
    bool served(quint16 port);
    const Device* device(int index) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
    QString m_cloudUrl, m_wsUrl, m_caPath, m_accessId;
    QString m_demoPhone, m_demoEmail, m_demoPassword;
    quint16 m_cloudPort = 0;
    quint16 m_udpPort = 0;
    QVector<Device> m_devices;
    QByteArray m_oldCaEnv;
    bool m_hadCaEnv = false;
    bool m_caEnvSet = false;
};
