// The document pop-up over a page: it downloads through the single-file
// fetcher, shows the progress, opens the saved document, shows a failure as an
// error toast and closes (nothing will open), and closing it stops the
// transfer and removes the temporary file. Rendered under Xvfb; a picture of it is kept.

#include "devicesimfixture.h"
#include "pagehost.h"
#include "queuesession.h"
#include "recorder.h"
#include "transferenv.h"

#include "manager/singlefiledownmanager.h"
#include "storages/qmlregistration.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper bound of each wait, not a delay: a QTRY macro returns as soon as its condition holds, so
// only a failing run takes this long.
constexpr int kWaitMs = 30000;

// Gives the test session a QObject side, which a QML context property needs. QObject stays the
// first base, as moc requires.
class PageSession : public QObject, public QueueSession {
    Q_OBJECT
};

// Takes the place of the desktop's program for file URLs. QDesktopServices finds the slot by its
// name, "open", and its single QUrl argument.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A page holding the pop-up, and a toast that remembers what it was shown.
const char* const kPage = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/main/View"
Window {
    width: 1000; height: 650; visible: true
    property var toasts: []
    QtObject {
        id: sg_toast
        function success(text) { toasts = toasts.concat(["success:" + text]) }
        function error(text) { toasts = toasts.concat(["error:" + text]) }
        function info(text) { toasts = toasts.concat(["info:" + text]) }
    }
    Rectangle { anchors.fill: parent; color: "#F7F7F9" }
    Text { x: 40; y: 40; text: "report.pdf"; font.pixelSize: 16 }
    DocDownView { id: sg_doc; objectName: "doc"; zr: session; down: fetcher }
}
)";

} // namespace

// The simulator, session and fetcher serve the whole run, while each test gets a fresh page.
// Members are destroyed in reverse order, so the page goes before the fetcher and session it
// points to, and the fetcher before its session.
class TestDocDownView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opensWhenDone();
    void failureIsToastedAndCloses();
    void closingStopsAndRemovesTemporaryFile();

private:
    QVariantMap entryMap(const QString& relPath, qint64 idShift = 0);
    bool loadPage();
    // Looked up in the current window at each call, since init() loads the page again for every
    // test.
    QObject* doc() const { return m_host.window->findChild<QObject*>("doc"); }
    QStringList toasts() const { return m_host.window->property("toasts").toStringList(); }

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    PageSession m_session;
    Opener m_opener;
    std::unique_ptr<SingleFileDownManager> m_fetcher;
    QTranslator m_translator;
    PageHost m_host;
};

void TestDocDownView::initTestCase()
{
    // First, because it sets the data folder and the database path that later steps depend on.
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    // QObject has a connect too, so the call has to name the base it means.
    QVERIFY(static_cast<QueueSession&>(m_session).connect(m_sim));
    m_session.setDownloadPath(m_env->downloads());
    m_fetcher.reset(new SingleFileDownManager());
    QVERIFY(m_fetcher->init(&m_session));
    QDesktopServices::setUrlHandler("file", &m_opener, "open");
    zrInitResources();
    registerZandorilQmlTypes();
    // The tests compare toasts with their English text, so a missing translation has to stop the
    // run here.
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&m_translator);
}

void TestDocDownView::cleanupTestCase()
{
    m_host.close();
    // Qt keeps a plain pointer to the handler, so it is unset while m_opener still exists.
    QDesktopServices::unsetUrlHandler("file");
    // The download's thread logs: it ends before the test logger closes and
    // frees its writers.
    m_fetcher.reset();
}

void TestDocDownView::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    m_opener.opened.clear();
    QDir(m_env->downloads()).removeRecursively();
    QDir().mkpath(m_env->downloads());
    QVERIFY(loadPage());
}

// The context properties are set before the page is created, because its bindings read session and
// fetcher while it is built.
bool TestDocDownView::loadPage()
{
    QQmlContext* context = m_host.prepare();
    context->setContextProperty("session", &m_session);
    context->setContextProperty("fetcher", m_fetcher.get());
    return m_host.create(kPage, QUrl("qrc:/compoments/tabbar/DocPage.qml")) && m_host.exposed();
}

// Describes a device file as show() takes it; the file must already be written, since its id and
// size are read from the simulator. Both go as text, which keeps 64-bit values exact where a QML
// number is a double. A shift other than 0 asks for another id: 12 with 555555 becomes 555567.
QVariantMap TestDocDownView::entryMap(const QString& relPath, qint64 idShift)
{
    QVariantMap m;
    m.insert("id", QString::number(m_sim.fileId(0, relPath) + idShift));
    m.insert("name", QFileInfo(relPath).fileName());
    m.insert("fileLen", QString::number(m_sim.readDeviceFile(0, relPath).size()));
    m.insert("ower", m_sim.accessId());
    return m;
}

void TestDocDownView::opensWhenDone()
{
    const QByteArray content = TransferEnv::pattern(250000, 4);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/report.pdf", content));
    QVERIFY(QMetaObject::invokeMethod(doc(), "show", Q_ARG(QVariant, entryMap("docs/report.pdf"))));
    QVERIFY(doc()->property("visible").toBool());
    // The box closing is the only thing waited for; the saved bytes, the opened URL and the toast
    // are checked at once after it, so all three must be complete by then.
    QTRY_VERIFY_WITH_TIMEOUT(!doc()->property("visible").toBool(), kWaitMs);
    const QString saved = m_env->downloads() + "/report.pdf";
    QCOMPARE(TransferEnv::readFile(saved), content);
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
    QCOMPARE(toasts(), QStringList{"success:Opening..."});
}

void TestDocDownView::failureIsToastedAndCloses()
{
    // The file exists so that entryMap finds an id to shift; the shifted id is the one requested,
    // and no file has it.
    QVERIFY(m_sim.writeDeviceFile(0, "docs/gone.pdf", "x"));
    QVERIFY(QMetaObject::invokeMethod(doc(), "show", Q_ARG(QVariant, entryMap("docs/gone.pdf", 555555))));
    QVERIFY(doc()->property("visible").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, kWaitMs);
    // A 404: the file is gone from the device, and the toast says so; the box
    // that promised to open it goes.
    QCOMPARE(toasts(),
             QStringList{"error:The file is no longer on the device. Refresh the folder to see what it holds now."});
    QTRY_VERIFY_WITH_TIMEOUT(!doc()->property("visible").toBool(), kWaitMs);
    QVERIFY(m_opener.opened.isEmpty());
}

void TestDocDownView::closingStopsAndRemovesTemporaryFile()
{
    QVERIFY(m_sim.writeDeviceFile(0, "docs/held.pdf", TransferEnv::pattern(300000, 6)));
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.delayMs = 30000;
    QVERIFY(m_sim.scriptFault(hold));
    // Made before the download starts, so that no pause signal can be missed.
    Recorder paused(m_fetcher.get(), &SingleFileDownManager::rDownPause);

    QVERIFY(QMetaObject::invokeMethod(doc(), "show", Q_ARG(QVariant, entryMap("docs/held.pdf"))));
    // The request has reached the device and the temporary file exists, so closing has a running
    // transfer to stop and a file to remove.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 &&
                                 QDir(m_env->temp()).entryList(QDir::Files).size() == 1,
                             kWaitMs);
    // A popup is visible from the start of its opening and opened only at its end; by then the
    // button is where the picture and the click expect it.
    QTRY_VERIFY_WITH_TIMEOUT(doc()->property("opened").toBool(), kWaitMs);
    m_host.shoot(QStringLiteral("transfer_docdownview"), 0);

    // The close button, as the user clicks it.
    auto* close = doc()->findChild<QQuickItem*>("docDownClose");
    // findChild follows QObject parents, and a popup's content may hang only from its contentItem,
    // so that is searched second.
    if (!close) {
        QQuickItem* content = qvariant_cast<QQuickItem*>(doc()->property("contentItem"));
        QVERIFY(content);
        close = content->findChild<QQuickItem*>("docDownClose");
    }
    QVERIFY(close);
    // mouseClick takes window coordinates: the middle of a 20 by 20 button whose corner is at
    // (600, 100) becomes (610, 110).
    const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!doc()->property("visible").toBool(), kWaitMs);
    // Checked without a further wait: the temporary file must be gone by the time the pause is
    // reported and the box has closed.
    QVERIFY(QDir(m_env->temp()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_opener.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(m_env->downloads() + "/held.pdf"));
}

// The page needs a GUI application for its window, so the guiless main would not do.
QTEST_MAIN(TestDocDownView)
#include "tst_docdownview.moc"
