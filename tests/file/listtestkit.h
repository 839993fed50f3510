#pragma once

// Shared pieces of the list-model tests: one device of the test device server,
// a session connected to it, the session's device file service, and ways to
// wait for a list's answers, read what went out and shape the device folder.

#include "devicesession.h"
#include "devicesimfixture.h"

#include "models/file/basemodel.h"
#include "models/pubgroup/pubfilelistmodel.h"
#include "storages/qmlregistration.h"
#include "storages/zandorildevice.h"
#include "types/pubgroup.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

// A session whose device model the test chooses (1 is the single-disk model),
// and whether the user may upload.
class ModelSession : public DeviceSession {
public:
    int getCurrentDeviceType() override { return m_type; }
    bool noUploadPower() override { return m_noUpload; }
    // The session's loading view, as the lists that use it show and end it.
    void showLoading() override { ++m_loadingShown; }
    void cancelLading() override { ++m_loadingHidden; }
    int m_type = 0;
    bool m_noUpload = false;
    int m_loadingShown = 0;
    int m_loadingHidden = 0;
};

// The toasts, placeholder states and overlay changes a model reported.
struct Feedback {
    explicit Feedback(BaseModel* model)
        : toasts(model, &BaseModel::sg_notifyStatus)
        , states(model, &BaseModel::sg_DefaultStateChange)
        , shown(model, &BaseModel::sg_showLoading)
        , hidden(model, &BaseModel::sg_cancelLading)
    {
    }
    int lastToast() const { return toasts.isEmpty() ? 0 : toasts.last().at(0).toInt(); }
    int lastLevel() const { return toasts.isEmpty() ? -1 : toasts.last().at(2).toInt(); }
    QString lastText() const { return toasts.isEmpty() ? QString() : toasts.last().at(1).toString(); }
    int lastState() const { return states.isEmpty() ? -1 : states.last().at(0).toInt(); }
    QString lastStateText() const { return states.isEmpty() ? QString() : states.last().at(1).toString(); }
    void clear()
    {
        toasts.clear();
        states.clear();
        shown.clear();
        hidden.clear();
    }

    QSignalSpy toasts;
    QSignalSpy states;
    QSignalSpy shown;
    QSignalSpy hidden;
};

// A picture drawn by the test, encoded as format ("PNG", "JPG"): the device
// makes real thumbnails of it.
inline QByteArray encodedPicture(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The files of the public group "many" (id group, on DISK-1), as its page sets
// the list up.
inline PubFileListModel* groupFilesList(int group)
{
    auto* m = new PubFileListModel;
    m->setThumb(nullptr);
    PubGroup g;
    g.gId = group;
    g.gName = QStringLiteral("many");
    g.diskSerial = QStringLiteral("DISK-1");
    m->setGroupInfo(g.toJsonValue());
    return m;
}

class ListTestKit {
public:
    bool start()
    {
        registerZandorilMetaTypes();
        if (!m_sim.start() || !m_session.connect(m_sim))
            return false;
        m_device.reset(new ZandorilDevice());
        m_device->setWakeupWaitMs(0);
        return m_device->init(&m_session, nullptr);
    }

    // A test's steps around its functions: the server and the session once
    // (initTestCase), and each function with no reply held on a device as
    // reset() leaves it (init).
    void begin() { QVERIFY2(start(), qPrintable(m_sim.errorString())); }
    void ready()
    {
        QVERIFY(m_sim.releaseHeldReplies());
        QVERIFY(reset());
    }

    // Before each test: online, no faults or recorded requests, an empty folder.
    bool reset()
    {
        m_session.setOnline(true);
        m_session.m_type = 0;
        m_session.m_noUpload = false;
        m_session.deviceInfo().hasSafetyBoxCode = false;
        QDir(root()).removeRecursively();
        const QJsonObject forgot = m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}});
        return forgot.value("code").toInt() == 1 && QDir().mkpath(root()) && m_sim.clearFaults()
            && m_sim.clearRequests();
    }

    // The device's next answer to command is code 1 with data.
    bool answer(const QString& command, const QJsonValue& data, int code = 1, const QString& info = QString())
    {
        const QJsonObject o{{"command", command}, {"count", 1}, {"code", code}, {"info", info}, {"data", data}};
        return m_sim.control("fault", o).value("code").toInt() == 1;
    }
    bool fail(const QString& command, int code, const QString& info = QStringLiteral("refused"))
    {
        return m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(command, code, 1, info));
    }

    bool write(const QString& rel, const QByteArray& data = QByteArray("x")) { return m_sim.writeDeviceFile(0, rel, data); }
    bool exists(const QString& rel) const { return m_sim.deviceFileExists(0, rel); }
    bool mkdir(const QString& rel) const { return QDir().mkpath(root() + "/" + rel); }
    // n files "<dir>/n000.txt" ..., each a second older than the one before:
    // the default listing (newest first) gives them in name order.
    bool fill(const QString& dir, int n)
    {
        const QDateTime newest = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < n; ++i) {
            const QString rel = QStringLiteral("%1/n%2.txt").arg(dir).arg(i, 3, 10, QLatin1Char('0'));
            if (!write(rel) || !age(rel, newest.addSecs(-i)))
                return false;
        }
        return true;
    }
    // Sets the last change of a device file.
    bool age(const QString& rel, const QDateTime& when) const
    {
        QFile file(root() + "/" + rel);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
    }
    qint64 id(const QString& rel) { return m_sim.fileId(0, rel); }
    // The ids of many entries in one control call (each call is a TLS
    // handshake): in the order given, 0 where there is none; empty when the
    // call failed.
    QList<qint64> ids(const QStringList& rels)
    {
        const QJsonObject r = m_sim.control("fileIds", {{"deviceId", m_sim.deviceId(0)},
                                                        {"paths", QJsonArray::fromStringList(rels)}});
        const QJsonArray got = r.value("data").toObject().value("ids").toArray();
        if (r.value("code").toInt() != 1 || got.size() != rels.size())
            return {};
        QList<qint64> out;
        for (const QJsonValue& id : got)
            out << qint64(id.toDouble());
        return out;
    }
    // The row map a page hands a folder list for a folder of the device.
    QVariantMap folderMap(const QString& rel)
    {
        return QVariantMap{{"id", QString::number(id(rel))}, {"name", rel.section('/', -1)}, {"filePath", "/" + rel}};
    }
    QJsonArray sent(const QString& command) { return m_sim.requests(command); }
    QJsonObject lastBody(const QString& command)
    {
        const QJsonArray all = sent(command);
        if (all.isEmpty())
            return QJsonObject();
        const QString body = all.last().toObject().value("body").toString();
        return QJsonDocument::fromJson(body.toUtf8()).object();
    }
    QString root() const { return m_sim.deviceRoot(0); }
    ZandorilDevice* device() { return m_device.get(); }

    // Ends the device service, which waits for its jobs under way. From the
    // test's cleanupTestCase: a job ending later logs while the test logger
    // closes and frees its writers.
    void end() { m_device.reset(); }

    DeviceSimFixture m_sim;
    ModelSession m_session;
    std::unique_ptr<ZandorilDevice> m_device;
};

// Waits for the next emission of signal on object (answers arrive queued).
template <typename Object, typename Signal>
bool nextOf(Object* object, Signal signal, int timeoutMs = 20000)
{
    QSignalSpy spy(object, signal);
    return spy.wait(timeoutMs);
}
