// The thumbnail load-test list against the test device server and a real
// thumbnail cache: nothing loads before a run, a run lists its folder, passes
// go out only while the cache's queue is short, results are counted, and the
// busy flag never stays claimed after a refusal or an answer.

#include "listtestkit.h"

#include "models/file/disklistmodel.h"
#include "models/file/perflistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "types/toastcode.h"
#include "utils/utils.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QJSEngine>

namespace {

// A small picture of its own for each index.
QByteArray picture(int index)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 70) % 360, 200, 220));
    return encodedPicture(image, "PNG");
}

} // namespace

class TestPerfList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }

    void nothingBeforeARun();
    void passesFollowTheQueue();
    void sambaFolderEnds();
    void refusalFreesTheBusyFlag();

private:
    QVariant settings(const QString& script);
    void makeList(Common::FileType type);
    void watch();
    bool answered();

    ListTestKit m_kit;
    QJSEngine m_js;
    QTemporaryDir m_data;
    QTemporaryDir m_cache;
    std::unique_ptr<ZandorilThumb> m_thumbs;
    std::unique_ptr<DiskListModel> m_disks;
    std::unique_ptr<PerfListModel> m_list;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestPerfList::initTestCase()
{
    // A run's own cache lies under the client's data folder: this test's.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
}

void TestPerfList::init()
{
    QVERIFY(m_kit.reset());
    m_thumbs.reset(new ZandorilThumb());
    m_thumbs->init(&m_kit.m_session, m_cache.path() + "/" + QString::number(QDateTime::currentMSecsSinceEpoch()));
    m_thumbs->start();
}

void TestPerfList::cleanup()
{
    m_tester.reset();
    m_list.reset();
    m_disks.reset();
    m_thumbs.reset();
}

QVariant TestPerfList::settings(const QString& script)
{
    return QVariant::fromValue(m_js.evaluate("(" + script + ")"));
}

void TestPerfList::makeList(Common::FileType type)
{
    m_disks.reset(new DiskListModel());
    m_disks->setZr(m_kit.device());
    QSignalSpy got(m_disks.get(), &DiskListModel::rGetDisk);
    m_disks->refresh();
    QVERIFY(got.wait(20000));
    m_list.reset(new PerfListModel());
    m_list->setModelType(type);
    m_list->setDiskModel(QVariant::fromValue<QObject*>(m_disks.get()));
    m_list->setZr(m_kit.device());
    m_list->setThumb(m_thumbs.get());
}

void TestPerfList::watch()
{
    // Made once a run's rows are in: the tester asks for rows whenever it looks.
    m_tester.reset(new QAbstractItemModelTester(m_list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
}

bool TestPerfList::answered()
{
    QSignalSpy done(m_list.get(), &BaseModel::sg_cancelLading);
    return done.wait(20000);
}

void TestPerfList::nothingBeforeARun()
{
    makeList(Common::FT_ALL);
    watch();
    QVERIFY(!m_list->canFetchMore(QModelIndex()));
    m_list->perfNext();
    QCOMPARE(m_thumbs->pendingCount(), 0);
    // Writes from the page count one up, whatever they write.
    m_list->setProperty("thumbGetCount", 100);
    QCOMPARE(m_list->thumbGetCount(), qint64(1));
    // A value that is not a script object changes nothing.
    m_list->perf(QVariant(5));
    QVERIFY(!m_list->canFetchMore(QModelIndex()));
}

void TestPerfList::passesFollowTheQueue()
{
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_kit.m_sim.writeDeviceFile(0, QStringLiteral("pics/p%1.png").arg(i), picture(i)));
    makeList(Common::FT_ALL);
    // The user's own cache, with a thumbnail in it the run must leave alone.
    const QString real = m_thumbs->cacheRoot();
    QFile kept(real + "/small/kept.jpg");
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("jpg") == 3);
    kept.close();
    const qint64 folder = m_kit.id("pics");
    m_list->perf(settings(QStringLiteral("{perf: true, pending_count: '3', down_task_max_count: 2, name: 'run',"
                                         " id: %1, need_thumb: true}").arg(folder)));
    QCOMPARE(m_thumbs->cacheRoot(), PerfListModel::perfCacheFolder() + "/thumbs");
    QVERIFY(!m_thumbs->perfRedownload());
    QVERIFY(m_list->canFetchMore(QModelIndex()));
    m_list->fetchMore(QModelIndex());
    QVERIFY(answered());
    QCOMPARE(m_list->rowCount(), 4);
    QCOMPARE(m_kit.lastBody("getDirPath").value("fileId").toVariant().toLongLong(), folder);
    QVERIFY(!m_list->busy());
    watch();
    QCOMPARE(m_thumbs->downMaxCount(), 2);
    // The rows' own thumbnail requests from the tester's reads are done first.
    QTRY_COMPARE_WITH_TIMEOUT(m_thumbs->pendingCount() + m_thumbs->runningCount(), 0, 20000);
    const qint64 before = m_list->thumbRetCount();
    // With the downloads held, a pass fills the queue beyond 3 and the next
    // pass waits for it.
    m_thumbs->stop();
    m_list->perfNext();
    QCOMPARE(m_thumbs->pendingCount(), 4);
    const QStringList queued = m_thumbs->queuedKeys(true);
    m_list->perfNext();
    QCOMPARE(m_thumbs->queuedKeys(true), queued);
    // Released, the cached thumbnails having been deleted, every row downloads again.
    m_thumbs->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_list->thumbRetCount(), before + 4, 20000);
    // The service counts a download done before it leaves its queue: the next
    // pass is sent only once the queue is empty.
    QTRY_COMPARE_WITH_TIMEOUT(m_thumbs->pendingCount() + m_thumbs->runningCount(), 0, 20000);
    m_list->perfNext();
    QTRY_COMPARE_WITH_TIMEOUT(m_list->thumbRetCount(), before + 8, 20000);
    // A stopped run sends no pass.
    m_list->perf(settings(QStringLiteral("{perf: false}")));
    m_list->perfNext();
    QCOMPARE(m_thumbs->pendingCount(), 0);
    QCOMPARE(m_list->rowCount(), 4);
    // Every thumbnail the run fetched and deleted was the run's own.
    QCOMPARE(QDir(real + "/small").entryList(QDir::Files), QStringList{"kept.jpg"});
    QVERIFY(!QDir(PerfListModel::perfCacheFolder() + "/thumbs/small").entryList(QDir::Files).isEmpty());
}

void TestPerfList::sambaFolderEnds()
{
    QVERIFY(m_kit.fill("storage/samba", 70));
    QVERIFY(m_kit.write("storage/samba/shot.jpg"));
    makeList(Common::FT_Samb);
    m_list->setMy(QVariantMap{{"name", "samba"}, {"filePath", "/storage/samba"}});
    m_list->perf(settings(QStringLiteral("{perf: true, pending_count: 3, down_task_max_count: 1, name: 's', id: 0}")));
    for (int guard = 0; guard < 10 && m_list->canFetchMore(QModelIndex()); ++guard) {
        m_list->fetchMore(QModelIndex());
        QVERIFY(answered());
        QVERIFY(!m_list->busy());
    }
    QVERIFY(!m_list->canFetchMore(QModelIndex()));
    QCOMPARE(m_list->rowCount(), 71);
    watch();
    QCOMPARE(m_kit.sent("getSambPath").size(), 2);
    const int shot = [&] {
        for (int i = 0; i < m_list->rowCount(); ++i)
            if (m_list->data(m_list->index(i, 0), BaseListModel::FileNameRole).toString() == "shot.jpg")
                return i;
        return -1;
    }();
    QVERIFY(shot >= 0);
    QCOMPARE(m_list->data(m_list->index(shot, 0), BaseListModel::FileThumbUrlRole).toUrl(),
             Utils::getThumbUrlDefault(Common::MT_Image));
    // A failed page is a toast and frees the flag.
    QVERIFY(m_kit.fail("getSambPath", 2001));
    Feedback feedback(m_list.get());
    m_list->refreshData();
    m_list->fetchMore(QModelIndex());
    QVERIFY(answered());
    QCOMPARE(feedback.lastText(), QStringLiteral("Refused."));
    QVERIFY(!m_list->busy());
}

void TestPerfList::refusalFreesTheBusyFlag()
{
    QVERIFY(m_kit.write("pics/a.png"));
    makeList(Common::FT_ALL);
    m_list->perf(settings(QStringLiteral("{perf: true, pending_count: 3, id: %1}").arg(m_kit.id("pics"))));
    Feedback feedback(m_list.get());
    // Without its service the request is not sent: a toast, and the flag is free.
    m_list->setZr(nullptr);
    m_list->fetchMore(QModelIndex());
    QCOMPARE(feedback.lastToast(), int(ToastCode::NetworkError));
    QVERIFY(!m_list->busy());
    QCOMPARE(feedback.shown.count(), 0);
    // So the next try goes out.
    m_list->setZr(m_kit.device());
    m_list->fetchMore(QModelIndex());
    QVERIFY(answered());
    QCOMPARE(m_list->rowCount(), 1);
    QVERIFY(!m_list->busy());
    watch();
}

QTEST_MAIN(TestPerfList)
#include "tst_perflist.moc"
