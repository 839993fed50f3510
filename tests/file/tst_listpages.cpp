// The home page's list pages (pictures, videos, music, favourites, documents,
// labels, recycle bin, safe box, Samba shares, USB disks) shown against the test device server: each
// lists its rows with readable texts, and a screenshot of each goes to the
// test artefacts. The safe box is opened through its password view.

#include "pagetestkit.h"
#include "pagehost.h"
#include "queuedspy.h"

#include "models/file/baselistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>

namespace {

// A device tab's surroundings for one page: the session, toast and alert.
const char* const kHost = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Model 1.0
import "qrc:/compoments/base"
Window {
    width: 1000; height: 700; visible: true
    property alias page: page
    property var preview: previewModel
    QtObject {
        id: zrSdk
        property var newTips: ({})
        function clearNewTip(which) {}
    }
    QtObject {
        id: zrTab
        property var zrDevice: device
        property var zrThumb: thumbs
        property bool isSort: false
        property int sortType: 3
        property bool noUploadPower: false
        property int deivceType: 0
        property bool isPCDevice: false
        property bool isUsbPlug: false
        function showNoUploadAlertView() {}
    }
    PreviewListModel { id: previewModel }
    QtObject { id: sg_ppw; property var listModel: previewModel }
    DiskListModel { id: sg_smbModel; operType: 3; zr: device }
    DiskListModel { id: sg_usbModel; operType: 2; zr: device }
    Loader { id: page; anchors.fill: parent; source: pageUrl }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
    SKMessage { id: sg_toast; objectName: "sg_toast" }
}
)";

} // namespace

// Each test starts from the same fourteen files, prepares the device where its page needs more,
// opens the page in a host window and polls the list model behind the visible view until its rows
// are in. The device answers asynchronously, so nothing about rows may be checked straight after
// open().
class TestListPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The device's and the thumbnails' jobs log: they end before the test
    // logger closes, after the page that asks them.
    void cleanupTestCase()
    {
        m_host.close();
        m_kit.end();
    }

    void pagesListTheirRows_data();
    void pagesListTheirRows();
    void safeBoxOpensByPassword();
    void picturesFollowTheViewer();
    void storagePageOpensFolders();
    void dateGroupedView();

private:
    bool open(const QString& page);
    QList<QQuickItem*> items() { return m_host.items(); }
    QQuickItem* named(const QString& name);
    BaseListModel* topList();
    bool hasRows(int atLeast);
    void shoot(const QString& name) { m_host.shoot(name); }
    QStringList shownIds() { return m_host.shownIds(); }
    QQuickWindow* window() const { return m_host.quickWindow(); }

    // Declared before m_host on purpose: members are destroyed in reverse order, so the window and
    // the page using the device go before the kit that owns the surroundings.
    PageTestKit m_kit;
    PageHost m_host;
};

void TestListPages::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so the simulator's own error text is
    // the one useful message.
    QVERIFY2(m_kit.startPages(), qPrintable(m_kit.m_sim.errorString()));
}

void TestListPages::init()
{
    // The reset comes before the writes: files left by the previous test would otherwise add to
    // the exact row counts expected below.
    QVERIFY(m_kit.reset());
    for (const char* rel : {"Photos/lake.jpg", "Photos/beach.jpg", "Films/holiday.mp4", "Music/song.mp3",
                            "Music/tune.flac", "Documents/report.pdf", "Documents/budget.xlsx", "old/draft.txt",
                            "old/memo.docx", "storage/samba/Shared/plan.md", "storage/samba/movie.mkv",
                            "storage/usb/DCIM/IMG_0001.jpg", "storage/usb/notes.txt", "storage/usb/README"})
        QVERIFY(m_kit.write(rel, QByteArray(2048, 'x')));
}

void TestListPages::cleanup()
{
    // Runs after a failed test too, so the next init() never resets the device under an open page.
    m_host.close();
}

bool TestListPages::open(const QString& page)
{
    // A bare name such as "UsbPage" becomes "qrc:/compoments/file/UsbPage.qml"; anything holding a
    // colon is taken as a complete URL, which is how dateGroupedView() passes its file on disk.
    const QUrl url = page.contains(QLatin1Char(':')) ? QUrl(page) : QUrl("qrc:/compoments/file/" + page + ".qml");
    return m_host.openPage(kHost, m_kit.device(), m_kit.thumbs(), url);
}

QQuickItem* TestListPages::named(const QString& name)
{
    for (QQuickItem* item : items()) {
        // isVisible() is false as well when a parent is hidden, so a null result means either
        // absent or not on show. The item belongs to the page: look it up again after the page
        // changes instead of keeping the pointer.
        if (item->objectName() == name && item->isVisible())
            return item;
    }
    return nullptr;
}

BaseListModel* TestListPages::topList()
{
    for (QQuickItem* item : items()) {
        // The class name of a QML type carries a generated suffix, hence a search for part of it
        // and not a comparison. Hidden views are passed over, so once a folder opens over its
        // parent the folder's model is the one found.
        if (item->isVisible() && QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("DataView")))
            if (auto* ml = qobject_cast<BaseListModel*>(item->property("ml").value<QObject*>()))
                return ml;
    }
    return nullptr;
}

bool TestListPages::hasRows(int atLeast)
{
    BaseListModel* ml = topList();
    // Safe to poll while the page is still loading, when topList() gives null. Rows alone are not
    // enough, as a fetch still running could add more.
    return ml && ml->rowCount() >= atLeast && !ml->isLoading();
}

void TestListPages::pagesListTheirRows_data()
{
    // Files under storage/ count only on the Samba and USB pages: pictures are lake.jpg and
    // beach.jpg, not IMG_0001.jpg, and the four documents leave out plan.md and notes.txt. The
    // storage pages list one level, folders included, so USB gives DCIM, notes.txt and README.
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("rows");
    QTest::newRow("pictures") << "PicturePage" << 2;
    QTest::newRow("videos") << "VideoPage" << 1;
    QTest::newRow("music") << "MusicPage" << 2;
    QTest::newRow("favourites") << "CollectPage" << 2;
    QTest::newRow("documents") << "DocPage" << 4;
    QTest::newRow("labels") << "LabelPage" << 2;
    QTest::newRow("recycle bin") << "RecyclePage" << 2;
    QTest::newRow("Samba share") << "SambaPage" << 2;
    QTest::newRow("USB disk") << "UsbPage" << 3;
}

void TestListPages::pagesListTheirRows()
{
    QFETCH(QString, page);
    QFETCH(int, rows);
    // The test object's address serves as the handle that the device calls ask for.
    const ZR_HANDLE h = reinterpret_cast<ZR_HANDLE>(this);
    ZandorilDevice* zr = m_kit.device();
    const QMap<int, qint64> two{{0, m_kit.id("old/draft.txt")}, {1, m_kit.id("Photos/lake.jpg")}};
    // Favourites, recycle bin and labels have nothing to list after init(), so their rows are made
    // first and confirmed by the device before the page opens and fetches. Each spy exists before
    // its call, so the answer cannot slip past it.
    if (page == "CollectPage") {
        QueuedSpy done(zr, QMetaMethod::fromSignal(&ZandorilDevice::rFileCollect));
        QVERIFY(zr->fileCollect(h, two, true) && done.wait(20000));
    } else if (page == "RecyclePage") {
        QueuedSpy done(zr, QMetaMethod::fromSignal(&ZandorilDevice::rFileDelete));
        // With false the files stay in the recycle bin, where the page must then find both.
        QVERIFY(zr->fileDelete(h, {{0, m_kit.id("old/draft.txt")}, {1, m_kit.id("old/memo.docx")}}, false));
        QVERIFY(done.wait(20000));
    } else if (page == "LabelPage") {
        for (const char* name : {"Travel", "Work"}) {
            QueuedSpy made(zr, QMetaMethod::fromSignal(&ZandorilDevice::rLabelCreate));
            QVERIFY(zr->labelCreate(h, name) && made.wait(20000));
        }
    }
    QVERIFY(open(page));
    QTRY_VERIFY_WITH_TIMEOUT(hasRows(rows), 20000);
    // hasRows() accepts more rows than asked for; this catches a surplus one.
    QCOMPARE(topList()->rowCount(), rows);
    QCOMPARE(shownIds(), QStringList());
    shoot("listpage-" + page);
}

void TestListPages::safeBoxOpensByPassword()
{
    QString pass = "246810";
    QueuedSpy set(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rSetSafetyBoxPwd));
    // The device is given the hash, while the page is given the typed digits further down; both
    // must come from the same password or the box stays shut.
    QVERIFY(m_kit.device()->setSafetyBoxPwd(reinterpret_cast<ZR_HANDLE>(this), QString(), Utils::getSha1(pass), 0));
    QVERIFY(set.wait(20000));
    QueuedSpy moved(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rFileMoveToSafeBox));
    QVERIFY(m_kit.device()->fileMoveToSafeBox(reinterpret_cast<ZR_HANDLE>(this),
                                              {{0, m_kit.id("old/draft.txt")}, {1, m_kit.id("old/memo.docx")}}));
    QVERIFY(moved.wait(20000));

    QVERIFY(open("SafeBoxPage"));
    QTRY_VERIFY_WITH_TIMEOUT(named("safePassword") != nullptr, 20000);
    QQuickItem* field = named("safePassword");
    QCOMPARE(shownIds(), QStringList());
    shoot("listpage-SafeBoxPage-password");
    // Key events sent to the window go to the item with active focus, so without this the digits
    // would miss the field.
    field->forceActiveFocus();
    for (const char digit : QByteArray("246810"))
        QTest::keyClick(window(), digit);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(hasRows(2), 20000);
    // The password view must be gone or hidden once the files show; the field pointer is not to be
    // used from here on.
    QVERIFY(!named("safePassword"));
    shoot("listpage-SafeBoxPage");
}

void TestListPages::picturesFollowTheViewer()
{
    QVERIFY(open("PicturePage"));
    QTRY_VERIFY_WITH_TIMEOUT(hasRows(2), 20000);
    BaseListModel* pictures = topList();
    // The preview model is no visual item, so it is reached through the property that the host
    // window declares for it.
    QObject* preview = m_host.window->property("preview").value<QObject*>();
    QVERIFY(preview);
    // A viewer opened from another list moves nothing here.
    pictures->singleSelect(-1);
    preview->setProperty("currentSelected", 1);
    QCOMPARE(pictures->selectNum(), qint64(0));
    // Opened from this list: the shown picture becomes the selected row.
    preview->setProperty("zr", QVariant::fromValue<QObject*>(pictures));
    preview->setProperty("currentSelected", 1);
    QCOMPARE(pictures->selectNum(), qint64(1));
    QCOMPARE(pictures->currentSelected(), qint64(1));
    // Moving on to the first picture replaces the selection: the count stays at 1 instead of
    // growing to 2.
    preview->setProperty("currentSelected", 0);
    QCOMPARE(pictures->currentSelected(), qint64(0));
    QCOMPARE(pictures->selectNum(), qint64(1));
}

void TestListPages::storagePageOpensFolders()
{
    QVERIFY(open("UsbPage"));
    QTRY_VERIFY_WITH_TIMEOUT(hasRows(3), 20000);
    BaseListModel* root = topList();
    // The order of the rows is not relied on: the folder is found by name, and -1 remains if it is
    // not listed.
    int dcim = -1;
    for (int i = 0; i < root->rowCount(); ++i) {
        if (root->data(root->index(i, 0), BaseListModel::FileNameRole).toString() == QLatin1String("DCIM"))
            dcim = i;
    }
    QVERIFY(dcim >= 0);
    // fileOpen takes no argument and works on the selection, so the folder's row has to be
    // selected first.
    root->singleSelect(dcim, true);
    QObject* page = m_host.page();
    QObject* panel = page->property("dataPanel").value<QObject*>();
    QVERIFY(QMetaObject::invokeMethod(panel, "fileOpen"));
    // The root list with its three rows already satisfies hasRows(1), so the wait also asks for a
    // different model; without that it would pass before the folder opened.
    QTRY_VERIFY_WITH_TIMEOUT(topList() != root && hasRows(1), 20000);
    QCOMPARE(topList()->data(topList()->index(0, 0), BaseListModel::FileNameRole).toString(),
             QStringLiteral("IMG_0001.jpg"));
    // One crumb for the disk and one for DCIM.
    QCOMPARE(page->property("crumbs").value<QObject*>()->property("count").toInt(), 2);
    QCOMPARE(shownIds(), QStringList());
    shoot("listpage-UsbPage-folder");
}

void TestListPages::dateGroupedView()
{
    // No page of the client hosts the date-grouped view: this host does.
    QTemporaryDir dir;
    const QString host = dir.path() + "/GroupHost.qml";
    QFile file(host);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The Loader creates this page inside the host window's context, which is why zrTab resolves
    // here without being declared.
    file.write(R"(
import QtQuick 2.15
import Zandoril.Core 1.0
import Zandoril.Model 1.0
import "qrc:/compoments/file/Page/Cell"
Rectangle {
    color: "white"
    GroupListModel { id: group; objectName: "group"; modelType: Common.FT_Image; zr: zrTab.zrDevice; thumb: zrTab.zrThumb }
    CellGroupView { objectName: "groupView"; anchors.fill: parent; model: group; table_view: true }
    Component.onCompleted: group.fetchGroup()
}
)");
    // Closing flushes the text to disk before the QML engine reads it.
    file.close();
    QFile old(m_kit.root() + "/Photos/beach.jpg");
    QVERIFY(old.open(QIODevice::ReadWrite));
    // Three days back puts beach.jpg in another group than lake.jpg, written just now. It must
    // precede open(), since the page fetches its groups as soon as it completes. Qt sets the time
    // only on an open file.
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    old.close();
    QVERIFY(open(QUrl::fromLocalFile(host).toString()));
    QObject* page = m_host.page();
    // topList() cannot serve here, as the view's type name has no "DataView" in it; the model is
    // found by its object name.
    auto* group = page->findChild<BaseListModel*>("group");
    QVERIFY(group);
    QTRY_COMPARE_WITH_TIMEOUT(group->rowCount(), 2, 20000);
    QTRY_VERIFY(named("groupHeaderCheck") != nullptr);
    // A day's header box selects the whole day.
    QQuickItem* box = named("groupHeaderCheck");
    // The click lands on the centre of the first header's box, in window coordinates. Each day
    // holds one picture, so one of the two rows ends up selected; 2 would mean the box had
    // selected across days.
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
    QTRY_COMPARE(group->selectNum(), qint64(1));
    QCOMPARE(shownIds(), QStringList());
    shoot("listpage-DateGroupedView");
}

QTEST_MAIN(TestListPages)
#include "tst_listpages.moc"
