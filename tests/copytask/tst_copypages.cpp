// The copy notice, the failed-copies dialog and the device-run downloads page
// under Xvfb against the test device server: the notice polls while copies
// run and stops polling after a failure or the end, the failed copies are
// retried from the dialog, and a download is added through the link dialog
// and the folder picker, paused, deleted with its file and seen finished.
// Pictures of each are kept.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "pagehost.h"
#include "queuedspy.h"

#include "storages/qmlregistration.h"
#include "storages/zandorildevice.h"
#include "utils/common.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTranslator>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 30000;

// A device page's corner as the copy views see it.
const char* const kCopyPage = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/transfer"
Window {
    width: 900; height: 600; visible: true
    color: "#F4F6F9"
    FileCopyView {
        id: banner
        objectName: "banner"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        pollInterval: 20
        zr: device
        openFailList: function() { failList.show() }
    }
    CopyFileFailListAlert { id: failList; objectName: "failList"; zr: device }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
}
)";

// The downloads page inside a device tab: the tab's device service, the
// picker and the confirmation of the device page.
const char* const kDownPage = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/transfer"
Window {
    width: 1000; height: 650; visible: true
    QtObject {
        id: zrTab
        property QtObject zrDevice: device
    }
    SmartDownPage { objectName: "page"; anchors.fill: parent; refreshInterval: 100000 }
    SKFolderView { id: sg_folder; objectName: "picker" }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
}
)";

} // namespace

class TestCopyPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void noticePollsAndStops();
    void closedFailureStaysClosed();
    void cutReasonReadsWhole();
    void downloadsPage();

private:
    bool load(const char* qml);
    QQuickItem* item(const QString& name) const;
    QList<QQuickItem*> items(const QString& name) const;
    // The shown text item that reads text.
    QQuickItem* shownText(const QString& text) const;
    QObject* object(const char* name) const { return m_host.window->findChild<QObject*>(name); }
    void click(QQuickItem* item);
    qint64 copy(const QString& name, int fails, int steps, int failcode = 2014);
    void save(const QString& name) { m_host.shoot(name, 0); }

    DeviceSimFixture m_sim;
    DeviceSession m_session;
    std::unique_ptr<ZandorilDevice> m_device;
    QTranslator m_translator;
    PageHost m_host;
    Common m_common;
};

void TestCopyPages::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_device.reset(new ZandorilDevice());
    m_device->setWakeupWaitMs(0);
    QVERIFY(m_device->init(&m_session, nullptr));
    zrInitResources();
    registerZandorilQmlTypes();
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&m_translator);
}

// The device's jobs log: they end, after the page that asks them, before the
// test logger closes and frees its writers.
void TestCopyPages::cleanupTestCase()
{
    m_host.close();
    m_device.reset();
}

void TestCopyPages::init()
{
    m_host.close();
    QDir(m_sim.deviceRoot(0)).removeRecursively();
    const QJsonObject forgot = m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}});
    QCOMPARE(forgot.value("code").toInt(), 1);
    for (const char* dir : {"dest", "docs", "Downloads", "Movies"})
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + dir));
    for (const char* name : {"report.pdf", "holiday.jpg", "notes.txt"})
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("docs/%1").arg(name), "data"));
    // The download command's folder id is 32-bit on the wire.
    QCOMPARE(m_sim.control("fileId/pin", {{"deviceId", m_sim.deviceId(0)}, {"path", "/Downloads"}, {"id", 71000}})
                 .value("code").toInt(), 1);
    QVERIFY(m_sim.clearFaults() && m_sim.clearRequests());
}

bool TestCopyPages::load(const char* qml)
{
    QQmlContext* context = m_host.prepare();
    context->setContextProperty("device", m_device.get());
    context->setContextProperty("zrComm", &m_common);
    return m_host.create(qml, QUrl("qrc:/compoments/main/CopyHost.qml")) && m_host.exposed();
}

// The shown items named name, top first.
QList<QQuickItem*> TestCopyPages::items(const QString& name) const
{
    QList<QQuickItem*> out;
    for (QQuickItem* each : PageHost::itemsNamed(m_host.quickWindow()->contentItem(), name)) {
        if (each->isVisible())
            out << each;
    }
    std::sort(out.begin(), out.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    return out;
}

QQuickItem* TestCopyPages::shownText(const QString& text) const
{
    for (QQuickItem* each : PageHost::itemsUnder(m_host.quickWindow()->contentItem())) {
        if (each->isVisible() && each->inherits("QQuickText") && each->property("text").toString() == text)
            return each;
    }
    return nullptr;
}

QQuickItem* TestCopyPages::item(const QString& name) const
{
    const QList<QQuickItem*> all = items(name);
    return all.isEmpty() ? nullptr : all.first();
}

void TestCopyPages::click(QQuickItem* item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

qint64 TestCopyPages::copy(const QString& name, int fails, int steps, int failcode)
{
    const QJsonObject r = m_sim.control("copytask/add", {{"deviceId", m_sim.deviceId(0)}, {"from", "/docs/" + name},
        {"to", "/dest"}, {"fail", fails}, {"steps", steps}, {"type", 1}, {"failcode", failcode}});
    return qint64(r.value("data").toObject().value("curOperId").toDouble());
}

// A failure is shown and read three more times; a retry from the dialog
// wakes the notice, which counts down and hides when the copies are done.
void TestCopyPages::noticePollsAndStops()
{
    QVERIFY(load(kCopyPage));
    copy("report.pdf", 1, 1);
    copy("holiday.jpg", 0, 30);
    QObject* banner = object("banner");
    QObject* poll = banner->findChild<QObject*>("copyPoll");
    QVERIFY(poll);
    QMetaObject::invokeMethod(banner, "start");

    QTRY_VERIFY_WITH_TIMEOUT(item("copyFailed") != nullptr, kWaitMs);
    QVERIFY(banner->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!poll->property("running").toBool(), kWaitMs);
    QTRY_COMPARE(m_sim.requests("copyFileLists").size(), 4); // the failure and three more
    save(QStringLiteral("copy_notice_failed"));

    click(item("copyFailedText"));
    QObject* dialog = object("failList");
    QTRY_VERIFY(dialog->property("visible").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(dialog->property("title").toString(), QStringLiteral("Total 1 item failed"), kWaitMs);
    QTRY_COMPARE(items("copyFailRetry").size(), 1);
    save(QStringLiteral("copy_fail_list"));
    QVERIFY(!item("copyBatchTry")->isEnabled());

    click(item("copyFailRetry"));
    QTRY_COMPARE_WITH_TIMEOUT(items("copyFailRetry").size(), 0, kWaitMs);
    click(item("copyFailClose"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The retry woke the notice: two copies run again.
    QTRY_VERIFY_WITH_TIMEOUT(item("copyRunning") != nullptr, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(item("copyRunningText")->property("text").toString().contains(">2<")
                                 || item("copyRunningText")->property("text").toString().contains(">1<"),
                             kWaitMs);
    save(QStringLiteral("copy_notice_running"));
    QTRY_VERIFY_WITH_TIMEOUT(!banner->property("visible").toBool(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!poll->property("running").toBool(), kWaitMs);
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("dest/report.pdf")));
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("dest/holiday.jpg")));

    // Closing a running notice cancels every copy, after asking.
    copy("notes.txt", 0, 50);
    QMetaObject::invokeMethod(banner, "start");
    QTRY_VERIFY_WITH_TIMEOUT(banner->property("visible").toBool(), kWaitMs);
    click(item("copyClose"));
    QObject* alert = object("sg_alert");
    QTRY_VERIFY(alert->property("isShow").toBool());
    QMetaObject::invokeMethod(alert, "confirmAction");
    QVERIFY(!banner->property("visible").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("cleanCopyFileLists").size(), 1, kWaitMs);
}

// A failure notice the user closes asks nothing and cancels nothing, and does
// not come back at the next connection; a copy that runs again shows it again.
void TestCopyPages::closedFailureStaysClosed()
{
    QVERIFY(load(kCopyPage));
    copy("report.pdf", 1, 1);
    QObject* banner = object("banner");
    QMetaObject::invokeMethod(banner, "start");
    QTRY_VERIFY_WITH_TIMEOUT(item("copyFailed") != nullptr, kWaitMs);
    click(item("copyClose"));
    QVERIFY(!banner->property("visible").toBool());
    QVERIFY(!object("sg_alert")->property("isShow").toBool());

    const int reads = m_sim.requests("copyFileLists").size();
    QMetaObject::invokeMethod(banner, "start"); // as a new connection does
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests("copyFileLists").size() > reads, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!banner->findChild<QObject*>("copyPoll")->property("running").toBool(), kWaitMs);
    QVERIFY(!banner->property("visible").toBool());
    QCOMPARE(m_sim.requests("cleanCopyFileLists").size(), 0);

    copy("notes.txt", 0, 50);
    QMetaObject::invokeMethod(banner, "start");
    QTRY_VERIFY_WITH_TIMEOUT(banner->property("visible").toBool(), kWaitMs);
    QVERIFY(item("copyRunning") != nullptr);
}

// A failed copy whose reason its column cuts: where the pointer rests on it,
// a tool tip shows it whole, inside the window.
void TestCopyPages::cutReasonReadsWhole()
{
    QVERIFY(load(kCopyPage));
    copy("report.pdf", 1, 1, 20204);
    QMetaObject::invokeMethod(object("banner"), "start");
    QTRY_VERIFY_WITH_TIMEOUT(item("copyFailed") != nullptr, kWaitMs);
    click(item("copyFailedText"));
    // The failed copy's reason, in its column.
    const QString whole = QStringLiteral("The external storage was removed");
    QQuickItem* reason = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((reason = shownText(whole)) != nullptr, kWaitMs);
    QTRY_VERIFY(reason->property("truncated").toBool());
    QObject* tip = reason->parentItem()->findChild<QObject*>("copyFailReasonTip");
    QVERIFY(tip);
    QVERIFY(!tip->property("opened").toBool());
    QQuickWindow* window = m_host.quickWindow();
    const QPoint at = reason->mapToScene(QPointF(reason->width() / 2, reason->height() / 2)).toPoint();
    QTest::mouseMove(window, at - QPoint(0, 40));
    QTest::mouseMove(window, at);
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), kWaitMs);
    QCOMPARE(tip->property("text").toString(), whole);
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    QVERIFY(content && !content->property("truncated").toBool());
    const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    QVERIFY(QRectF(0, 0, window->width(), window->height()).contains(shown));
    QVERIFY(content->property("contentWidth").toReal() <= content->width() + 0.5);
    save(QStringLiteral("copy_fail_reason_tip"));
    QTest::mouseMove(window, QPoint(1, 1));
    QTRY_VERIFY(!tip->property("visible").toBool());
}

void TestCopyPages::downloadsPage()
{
    QVERIFY(load(kDownPage));
    QObject* page = object("page");
    click(item("sdAddTaskButton"));
    QObject* add = page->property("addDialog").value<QObject*>();
    QTRY_VERIFY(add->property("visible").toBool());
    QVERIFY(!item("sdAddOk")->isEnabled());
    add->setProperty("text", QStringLiteral("https://files.example/get/trailer.mp4?size=8192"));
    save(QStringLiteral("smartdown_add_task"));
    click(item("sdAddOk"));

    // The link goes to the picker for its folder ("Storage To:", no new folders).
    QObject* picker = object("picker");
    QTRY_VERIFY(picker->property("visible").toBool());
    QCOMPARE(picker->property("title").toString(), QStringLiteral("Storage To:"));
    QCOMPARE(picker->property("dType").toInt(), 6);
    QObject* tree = picker->property("tree").value<QObject*>();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QAbstractItemModel*>(tree)->rowCount() > 0, kWaitMs);
    QVERIFY(!item("pickerNewFolder"));
    QMetaObject::invokeMethod(tree, "selectWithIndex", Q_ARG(int, 0)); // Downloads
    click(item("pickerOk"));
    QTRY_COMPARE_WITH_TIMEOUT(items("ts_row_pause").size(), 1, kWaitMs);
    QCOMPARE(qint64(m_sim.requests("bt_AddTask").size()), 1);
    save(QStringLiteral("smartdown_running"));

    click(item("ts_row_pause"));
    QTRY_COMPARE_WITH_TIMEOUT(items("ts_row_start").size(), 1, kWaitMs);
    QVERIFY(item("sdAllStart")->isEnabled());
    QVERIFY(!item("sdAllPause")->isEnabled());
    QCOMPARE(item("ts_status_text")->property("text").toString(), QStringLiteral("Paused"));
    click(item("ts_row_start"));
    QTRY_COMPARE_WITH_TIMEOUT(items("ts_row_pause").size(), 1, kWaitMs);

    // Read until it ends; then it is on the finished tab.
    for (int step = 0; step < 6 && !items("ts_row_pause").isEmpty(); ++step) {
        QueuedSpy read(m_device.get(), "rBtGetTaskList");
        QMetaObject::invokeMethod(page, "refresh");
        QVERIFY(read.wait(kWaitMs));
        read.settle();
    }
    QCOMPARE(items("ts_row_pause").size(), 0);
    click(item("sdTabFinish"));
    QTRY_COMPARE_WITH_TIMEOUT(items("sdRowDelete").size(), 1, kWaitMs);
    QVERIFY(item("sdFinishStatus")->property("text").toString().endsWith(QStringLiteral("Downloaded")));
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("Downloads/trailer.mp4")));
    save(QStringLiteral("smartdown_finished"));

    click(item("sdRowDelete"));
    QObject* alert = object("sg_alert");
    QTRY_VERIFY(alert->property("isShow").toBool());
    alert->setProperty("checked", true); // "Delete download file"
    QMetaObject::invokeMethod(alert, "confirmAction");
    QTRY_COMPARE_WITH_TIMEOUT(items("sdRowDelete").size(), 0, kWaitMs);
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral("Downloads/trailer.mp4")));
}

QTEST_MAIN(TestCopyPages)
#include "tst_copypages.moc"
