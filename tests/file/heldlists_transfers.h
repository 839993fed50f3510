#pragma once

// The transfer lists in the held-selection table: a device session's upload
// and download queues (the task a runs, its transfer held by the device; b
// and c wait, paused) and its finished transfers (a, b and c, newest first),
// over a queue database of their own, against the test device server.

#include "heldlist.h"
#include "queuesession.h"
#include "recorder.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "models/transfer/downloadfilemodel.h"
#include "models/transfer/tsfinishfilemodel.h"
#include "models/transfer/uploadfilemodel.h"
#include "storages/dbhelp.h"
#include "types/transferstate.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <memory>

// What the transfer lists stand on: the device, a session on it, local files
// to upload, a folder to download into and the queue database.
class TransferWorld {
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        // Temporary files of the queues go under a test folder: this one,
        // unless another fixture of the run has set its own.
        if (qEnvironmentVariableIsEmpty("ZR_DATA_DIR"))
            qputenv("ZR_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toUtf8());
        const DBHelp schema(0, dbPath());
        if (!schema.isInitDB() || !QDir().mkpath(saveFolder()))
            return false;
        {
            // The server's certificate is this session's alone: the servers
            // of other fixtures keep theirs.
            const QByteArray other = qgetenv("ZANDORIL_CA_BUNDLE");
            const bool connected = sim.start() && session.connect(sim);
            qputenv("ZANDORIL_CA_BUNDLE", other);
            if (!connected)
                return false;
        }
        for (const char* name : {"a", "b", "c", "new"}) {
            const QString file = fileName(QString::fromLatin1(name));
            QFile local(localFile(file));
            if (!local.open(QIODevice::WriteOnly) || local.write(QByteArray(4096, name[0])) != 4096
                || !sim.writeDeviceFile(0, QStringLiteral("queued/") + file, QByteArray(4096, name[0])))
                return false;
        }
        return true;
    }

    static QString fileName(const QString& item) { return item + QStringLiteral(".bin"); }
    static QString itemOf(const QString& fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }
    QString dbPath() const { return m_dir.filePath(QStringLiteral("transfers.db")); }
    QString localFile(const QString& name) const { return m_dir.filePath(name); }
    QString saveFolder() const { return m_dir.filePath(QStringLiteral("saved")); }
    QString accessId() { return session.getCurDeviceInfo().accessId; }
    QString deviceId() { return session.getCurDeviceInfo().deviceId; }

    // Empties the queue and finished tables.
    bool clear() const
    {
        RawDb db(dbPath());
        for (const char* table :
             {"qv_upload_file", "qv_upload_sub_file", "qv_down_file", "qv_down_sub_file", "qv_finish_file"}) {
            if (!db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
                return false;
        }
        return true;
    }

    DeviceSimFixture sim;
    QueueSession session;

private:
    QTemporaryDir m_dir;
};

// The accessors made while it lives open the world's database, whatever the
// default is before and after (another fixture of the run may set one).
class WorldDatabase {
public:
    explicit WorldDatabase(const TransferWorld& world)
        : m_before(DBHelp::defaultFilePath())
    {
        DBHelp::setDefaultFilePath(world.dbPath());
    }
    ~WorldDatabase() { DBHelp::setDefaultFilePath(m_before); }

private:
    QString m_before;
};

// An upload or a download queue's list; Queue gives what differs: Model,
// Manager, Row, the manager's request signals, the path the device holds, the
// stored table, and how a task is queued or put in paused.
template <typename Queue>
class QueueListHeld : public HeldList {
public:
    using Model = typename Queue::Model;
    using Manager = typename Queue::Manager;
    using Row = typename Queue::Row;

    explicit QueueListHeld(TransferWorld& world)
        : m_w(world)
    {
    }
    ~QueueListHeld() override
    {
        m_model.reset();
        if (m_manager)
            m_manager->stopAllTask();
        m_w.sim.releaseHeldReplies();
        m_w.sim.clearFaults();
        m_manager.reset();
        m_reader.reset();
    }

    BaseModel& model() override { return *m_model; }

    // a runs, held by the device; b and c wait, paused.
    bool fill() override
    {
        if (!m_w.sim.clearFaults() || !m_w.clear())
            return false;
        {
            const WorldDatabase db(m_w);
            m_reader.reset(new QVFinishManager(nullptr));
            m_manager.reset(new Manager(nullptr));
            if (!m_reader->init(&m_w.session, nullptr) || !m_manager->init(&m_w.session))
                return false;
            DBHelp rows(nullptr);
            if (!Queue::putPaused(m_w, rows, {QStringLiteral("b"), QStringLiteral("c")}))
                return false;
        }
        m_model.reset(new Model());
        Queue::bind(*m_model, m_manager.get(), m_reader.get());
        m_starts.reset(new Recorder(m_manager.get(), Queue::kStarts));
        m_pauses.reset(new Recorder(m_manager.get(), Queue::kPauses));
        m_deletes.reset(new Recorder(m_manager.get(), Queue::kDeletes));
        DeviceSimFixture::Fault held;
        held.path = QLatin1String(Queue::kHeldPath);
        held.holdName = QStringLiteral("transfer");
        held.count = -1;
        if (!m_w.sim.scriptFault(held))
            return false;
        Queue::queue(m_w, *m_manager, QStringLiteral("a"));
        m_model->fetchMore(QModelIndex());
        return QTest::qWaitFor([&] { return m_w.sim.heldReplies(QStringLiteral("transfer")) >= 1; }, kWaitMs)
            && shows({"a", "b", "c"});
    }

    bool point(const QString& item) override
    {
        const int row = names().indexOf(item);
        if (row < 0)
            return false;
        m_model->singleSelect(row);
        return true;
    }

    // New: another task is queued, its list read again with it above b.
    // Reload: a's transfer goes on and finishes, the queue stops and its list
    // is read again without it.
    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            Queue::queue(m_w, *m_manager, QStringLiteral("new"));
            if (!shows({"a", "new", "b", "c"}))
                return false;
        } else {
            if (!m_w.sim.releaseHeldReplies(QStringLiteral("transfer")) || !shows({"b", "c"})
                || !QTest::qWaitFor([&] { return !m_manager->isRun(); }, kWaitMs))
                return false;
        }
        for (Recorder* r : recorders()) {
            r->settle();
            r->clear();
        }
        return true;
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        actOn(held, [&] {
            if (action == QLatin1String("delete"))
                m_model->deleteSelect();
            else if (action == QLatin1String("start"))
                m_model->startSelect();
            else
                m_model->pauseSelect();
        });
    }

    // The tasks the queue was asked to act on, by id; a deleted one is gone
    // from the stored table too.
    QStringList actedOn(const QString& action) override
    {
        Recorder& sent = recorderOf(action);
        awaitSent([&] {
            sent.settle();
            return !sent.isEmpty();
        });
        if (sent.isEmpty())
            return {};
        QStringList out;
        QList<int> ids;
        for (const Row& r : sent.last().value(0).template value<QList<Row>>()) {
            out << TransferWorld::itemOf(r.fileName);
            ids << r.fId;
        }
        if (action == QLatin1String("delete")
            && !QTest::qWaitFor([&] { return !storesAny(ids); }, kWaitMs))
            out << QStringLiteral("(still stored)");
        return out;
    }

    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        for (Recorder* r : recorders()) {
            r->settle();
            if (!r->isEmpty())
                return false;
        }
        return true;
    }

private:
    QStringList names() const
    {
        QStringList out;
        for (int row = 0; row < m_model->rowCount(); ++row)
            out << TransferWorld::itemOf(m_model->index(row, 0).data(Model::FileNameRole).toString());
        return out;
    }
    // Waits until the list shows these tasks, in this order.
    bool shows(const QStringList& items)
    {
        return QTest::qWaitFor([&] { return names() == items; }, kWaitMs);
    }
    QList<Recorder*> recorders() const { return {m_starts.get(), m_pauses.get(), m_deletes.get()}; }
    Recorder& recorderOf(const QString& action) const
    {
        return action == QLatin1String("delete") ? *m_deletes : action == QLatin1String("start") ? *m_starts : *m_pauses;
    }
    bool storesAny(const QList<int>& ids) const
    {
        RawDb db(m_w.dbPath());
        for (int id : ids) {
            if (db.value(QStringLiteral("SELECT count(1) FROM %1 WHERE fId = ?").arg(QLatin1String(Queue::kTable)),
                         {id})
                    .toInt()
                > 0)
                return true;
        }
        return false;
    }

    TransferWorld& m_w;
    std::unique_ptr<QVFinishManager> m_reader;
    std::unique_ptr<Manager> m_manager;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<Recorder> m_starts;
    std::unique_ptr<Recorder> m_pauses;
    std::unique_ptr<Recorder> m_deletes;
};

// The upload queue: a is sent from this computer, b and c wait paused.
struct UploadQueueHeld {
    using Model = UploadFileModel;
    using Row = UploadFileInfo;
    using Manager = QVUploadManager;
    static constexpr auto kStarts = &QVUploadManager::sStartUpFiles;
    static constexpr auto kPauses = &QVUploadManager::sPauseUpFiles;
    static constexpr auto kDeletes = &QVUploadManager::sDeleteUpFiles;
    static constexpr const char* kHeldPath = "/netsdk/upload/create";
    static constexpr const char* kTable = "qv_upload_file";

    static void bind(Model& model, QVUploadManager* manager, QVFinishManager* reader)
    {
        model.setZr(manager);
        model.setZrfs(reader);
    }
    static void queue(TransferWorld& w, QVUploadManager& manager, const QString& item)
    {
        ZrFolderInfo dest;
        dest.serialNo = QStringLiteral("DISK-") + w.sim.deviceId(0);
        dest.upPath = QStringLiteral("/");
        manager.addUpFiles(dest, {QUrl::fromLocalFile(w.localFile(TransferWorld::fileName(item)))}, true);
    }
    static bool putPaused(TransferWorld& w, DBHelp& db, const QStringList& items)
    {
        QList<UploadFileInfo> rows;
        for (const QString& item : items) {
            UploadFileInfo r;
            r.fileName = TransferWorld::fileName(item);
            r.filePath = w.localFile(r.fileName);
            r.fileSize = 4096;
            r.accessId = w.accessId();
            r.deviceId = w.deviceId();
            r.fileState = TransferState::Paused;
            r.upPath = QStringLiteral("/");
            rows << r;
        }
        return db.addUploadFile(rows);
    }
};

// The download queue: a is fetched from the device, b and c wait paused.
struct DownloadQueueHeld {
    using Model = DownloadFileModel;
    using Row = DownFileInfo;
    using Manager = QVDownloadManager;
    static constexpr auto kStarts = &QVDownloadManager::sStartFiles;
    static constexpr auto kPauses = &QVDownloadManager::sPauseFiles;
    static constexpr auto kDeletes = &QVDownloadManager::sDeleteFiles;
    static constexpr const char* kHeldPath = "/netsdk/file";
    static constexpr const char* kTable = "qv_down_file";

    static void bind(Model& model, QVDownloadManager* manager, QVFinishManager* reader)
    {
        model.setDown(manager);
        model.setZrfs(reader);
    }
    static ZrFileInfo entry(TransferWorld& w, const QString& item)
    {
        ZrFileInfo f;
        f.name = TransferWorld::fileName(item);
        f.id = w.sim.fileId(0, QStringLiteral("queued/") + f.name);
        f.isFile = true;
        f.fileLen = 4096;
        f.filePath = QStringLiteral("/queued/") + f.name;
        return f;
    }
    static void queue(TransferWorld& w, QVDownloadManager& manager, const QString& item)
    {
        static int handle = 0;
        manager.addDownFiles(++handle, w.saveFolder(), {entry(w, item)});
        manager.start();
    }
    static bool putPaused(TransferWorld& w, DBHelp& db, const QStringList& items)
    {
        for (const QString& item : items) {
            const ZrFileInfo f = entry(w, item);
            DownFileInfo r;
            r.fileId = f.id;
            r.fileName = f.name;
            r.filePath = f.filePath;
            r.fileSize = f.fileLen;
            r.accessId = w.accessId();
            r.deviceId = w.deviceId();
            r.savePath = w.saveFolder();
            r.fileState = TransferState::Paused;
            if (!db.addDownFile(r))
                return false;
        }
        return true;
    }
};

// The finished transfers a, b and c (newest first), and another list on the
// same reader (the finished page of another window).
class FinishedListHeld : public HeldList {
public:
    explicit FinishedListHeld(TransferWorld& world)
        : m_w(world)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        if (!m_w.clear())
            return false;
        {
            const WorldDatabase db(m_w);
            m_db.reset(new DBHelp(nullptr));
            m_reader.reset(new QVFinishManager(nullptr));
            if (!m_reader->init(&m_w.session, nullptr))
                return false;
        }
        for (const char* item : {"c", "b", "a"}) {
            if (!finish(QString::fromLatin1(item)))
                return false;
        }
        m_model.reset(new TSFinishFileModel());
        m_other.reset(new TSFinishFileModel());
        m_model->setZr(m_reader.get());
        m_other->setZr(m_reader.get());
        m_sent.reset(new Recorder(m_reader.get(), &QVFinishManager::sDeleteFinishFiles));
        return read(*m_model, {"a", "b", "c"}) && read(*m_other, {"a", "b", "c"});
    }

    bool point(const QString& item) override
    {
        const int row = names(*m_model).indexOf(item);
        if (row < 0)
            return false;
        m_model->singleSelect(row);
        return true;
    }

    // New: a transfer finishes, and the list is read again with it on top.
    // Reload: the other list clears a, and this one is read again.
    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (!finish(QStringLiteral("new")))
                return false;
            m_model->refershData();
            if (!read(*m_model, {"new", "a", "b", "c"}))
                return false;
        } else {
            m_other->deleteItem(names(*m_other).indexOf(QStringLiteral("a")));
            if (!QTest::qWaitFor([&] { return !names(*m_model).contains(QStringLiteral("a")); }, kWaitMs))
                return false;
            m_model->refershData();
            if (!read(*m_model, {"b", "c"}))
                return false;
        }
        m_sent->settle();
        m_sent->clear();
        return true;
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        Q_UNUSED(action) // clear
        actOn(held, [&] { m_model->deleteSelect(); });
    }

    // The rows the reader was asked to clear, by id, gone from the stored
    // table and from the list.
    QStringList actedOn(const QString& action) override
    {
        Q_UNUSED(action)
        awaitSent([&] {
            m_sent->settle();
            return !m_sent->isEmpty();
        });
        if (m_sent->isEmpty())
            return {};
        QStringList out;
        for (const FinishFileInfo& r : m_sent->last().value(0).value<QList<FinishFileInfo>>()) {
            out << r.fileName;
            RawDb db(m_w.dbPath());
            const bool gone = QTest::qWaitFor(
                [&] {
                    return db.value("SELECT count(1) FROM qv_finish_file WHERE fId = ?", {r.fId}).toInt() == 0
                        && !names(*m_model).contains(r.fileName);
                },
                kWaitMs);
            if (!gone)
                out << QStringLiteral("(%1 kept)").arg(r.fileName);
        }
        return out;
    }

    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        m_sent->settle();
        return m_sent->isEmpty();
    }

private:
    bool finish(const QString& item)
    {
        FinishFileInfo r;
        r.fileName = item;
        r.accessId = m_w.accessId();
        r.deviceId = m_w.deviceId();
        r.savePath = m_w.saveFolder() + QLatin1Char('/') + item;
        r.fileSize = 4096;
        r.createTime = ++m_clock;
        return m_db->addFinishFile(r);
    }
    static QStringList names(const TSFinishFileModel& model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(TSFinishFileModel::FileNameRole).toString();
        return out;
    }
    // Lets the list read its pages, as a view does, until it shows items.
    static bool read(TSFinishFileModel& model, const QStringList& items)
    {
        return QTest::qWaitFor(
            [&] {
                if (model.canFetchMore(QModelIndex()))
                    model.fetchMore(QModelIndex());
                return names(model) == items;
            },
            kWaitMs);
    }

    TransferWorld& m_w;
    std::unique_ptr<DBHelp> m_db;
    std::unique_ptr<QVFinishManager> m_reader;
    std::unique_ptr<TSFinishFileModel> m_model;
    std::unique_ptr<TSFinishFileModel> m_other;
    std::unique_ptr<Recorder> m_sent;
    qint64 m_clock = 1000;
};
