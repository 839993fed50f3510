// The link list, the link contents and the file-role link list, driven as the
// pages drive them, against the real services and the test device server.
#include "linkworld.h"

#include "models/extlink/extlinkfilelistmodel.h"
#include "models/extlink/extlinklistmodel.h"
#include "models/extlink/myextlinklistmodel.h"
#include "storages/thumb/zandorilthumb.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

namespace {

// Addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The toasts and empty states a page would show.
struct Feedback {
    explicit Feedback(BaseModel* model)
        : toasts(model, "sg_notifyStatus")
        , states(model, "sg_DefaultStateChange")
    {
    }
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().at(1).toString(); }
    QueuedSpy toasts;
    QueuedSpy states;
};

QStringList column(const QAbstractItemModel& model, const QByteArray& role)
{
    const int r = model.roleNames().key(role);
    QStringList values;
    for (int i = 0; i < model.rowCount(); ++i)
        values << model.data(model.index(i, 0), r).toString();
    return values;
}

} // namespace

class TstExtlinkModels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_w.end(); }
    void receivedListStartsEmpty();
    void addingReceivedLinks();
    void addedLinksComeBackAndGo();
    void linkCarryingItsCode_data();
    void linkCarryingItsCode();
    void shareActions_data();
    void shareActions();
    void shareActsOnTheLinkItWasOpenedFor();
    void ownLinksOnTheDevice();
    void ownLinksWhileTheDeviceIsOffline();
    void ownLinksReloadedWhileAPageIsOnItsWay();
    void contentsLevels();
    void contentsPages();
    void contentsSelectionAndDownload();
    void contentsEveryFileOnceUnderAChange_data();
    void contentsEveryFileOnceUnderAChange();
    void contentsFailedPageSaysAllStopped();
    void contentsStayWhileReadAgain_data();
    void contentsStayWhileReadAgain();
    void unreachableContentsCanBeRetried();
    void contentsSayWhatHappened_data();
    void contentsSayWhatHappened();
    void refreshUnticksWhatWasTicked();
    void reportFromContents();
    void thumbTypes_data();
    void thumbTypes();
    void fileRoleLinkList();
    void fileRoleLinkListSelectAll();
    void codeAskedAgainWithoutKeychain();
    void addedLinkTheTableRefuses_data();
    void addedLinkTheTableRefuses();

private:
    std::unique_ptr<ExtlinkListModel> receivedList();
    std::unique_ptr<ExtlinkFileListModel> contents(const Extlink& link, const QVariantMap& folder = QVariantMap(),
                                                   bool deviceMode = false);
    static bool fetch(QAbstractItemModel& model, int rows);
    // The titles of the links a new list reads from the table, as the next
    // start would show them. Its page is answered after everything the link
    // service's thread was asked before.
    QStringList storedTitles();
    // The contents of the one folder a link shares, opened from its top level.
    std::unique_ptr<ExtlinkFileListModel> sharedFolder(const Extlink& link);

    LinkWorld m_w;
    Extlink m_open;       // no code: "Open folder" with "trip" and "notes.txt"
    Extlink m_locked;     // code k7Q2: "Locked" with "notes.txt"
    UrlCatcher m_catcher;
};

void TstExtlinkModels::initTestCase()
{
    QVERIFY2(m_w.start(), qPrintable(m_w.sim.errorString()));
    QVERIFY(m_w.sim.writeDeviceFile(0, "trip/beach.jpg", QByteArray(3000, 'b')));
    QVERIFY(m_w.sim.writeDeviceFile(0, "trip/day2/map.pdf", "map"));
    QVERIFY(m_w.sim.writeDeviceFile(0, "notes.txt", "hello from the device"));
    m_open = m_w.createLink("Open folder", "", {"trip", "notes.txt"});
    m_locked = m_w.createLink("Locked", "k7Q2", {"notes.txt"});
    QVERIFY(!m_open.shareId.isEmpty() && !m_locked.shareId.isEmpty());
    QDesktopServices::setUrlHandler("http", &m_catcher, "open");
    QDesktopServices::setUrlHandler("https", &m_catcher, "open");
}

void TstExtlinkModels::init()
{
    QVERIFY(m_w.sim.clearFaults());
    QVERIFY(m_w.sim.clearRequests());
    m_catcher.urls.clear();
}

bool TstExtlinkModels::fetch(QAbstractItemModel& model, int rows)
{
    if (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    return QTest::qWaitFor([&] { return model.rowCount() == rows; }, LinkWorld::kWaitMs);
}

QStringList TstExtlinkModels::storedTitles()
{
    auto model = receivedList();
    Feedback fb(model.get());
    model->fetchMore(QModelIndex());
    if (!fb.states.wait(LinkWorld::kWaitMs))
        return {QStringLiteral("(no page came)")};
    return column(*model, "$Name");
}

std::unique_ptr<ExtlinkListModel> TstExtlinkModels::receivedList()
{
    auto model = std::make_unique<ExtlinkListModel>();
    model->setDeviceMode(false);
    model->setZr(m_w.links());
    return model;
}

std::unique_ptr<ExtlinkFileListModel> TstExtlinkModels::contents(const Extlink& link, const QVariantMap& folder,
                                                                 bool deviceMode)
{
    auto model = std::make_unique<ExtlinkFileListModel>();
    model->setDeviceMode(deviceMode);
    model->setZr(deviceMode ? static_cast<QObject*>(m_w.device.get()) : m_w.links());
    model->setThumb(m_w.sdk->thumbService());
    QVariantMap map = link.toJsonValue();
    model->setExtlinkInfo(map);
    model->setMy(folder);
    return model;
}

void TstExtlinkModels::receivedListStartsEmpty()
{
    auto model = receivedList();
    QAbstractItemModelTester tester(model.get());
    Feedback fb(model.get());
    model->fetchMore(QModelIndex());
    QVERIFY(fb.states.wait(LinkWorld::kWaitMs));
    QCOMPARE(fb.states.last(), (QVariantList{1, "No Extlink Can Add"}));
    QVERIFY(!model->canFetchMore(QModelIndex()));
    // A reload asks again and ends the same way.
    model->resetData();
    QVERIFY(model->canFetchMore(QModelIndex()));
    model->fetchMore(QModelIndex());
    QVERIFY(fb.states.wait(LinkWorld::kWaitMs));
    QCOMPARE(model->rowCount(), 0);
}

void TstExtlinkModels::addingReceivedLinks()
{
    auto model = receivedList();
    QAbstractItemModelTester tester(model.get());
    Feedback fb(model.get());
    QueuedSpy ask(model.get(), "extractedCodeExtlink");

    model->addExtlink("https://s.quorvella.net/share?id=" + m_open.shareId);
    QTRY_COMPARE(fb.lastToast(), QString("input extlink"));
    QCOMPARE(fb.toasts.last().at(0).toInt(), 2054);
    QCOMPARE(m_w.sim.requests("deviceShareGetInfo").size(), 0);

    // Without a code: shown at the top as soon as the cloud confirms it, no toast.
    const int toastsBefore = fb.toasts.size();
    model->addExtlink(m_open.url);
    QTRY_COMPARE(model->rowCount(), 1);
    QCOMPARE(column(*model, "$Name"), QStringList{"Open folder"});
    QCOMPARE(column(*model, "$Owner"), QStringList{"Demo"});
    QCOMPARE(fb.toasts.size(), toastsBefore);
    QTRY_VERIFY(m_w.links()->existExtlink(m_open.url));
    model->addExtlink(m_open.url);
    QTRY_COMPARE(fb.lastToast(), QString("Existed extlink."));

    // With a code: asked for, refused when wrong, shown once accepted.
    model->addExtlink(m_locked.url);
    QVERIFY(ask.wait(LinkWorld::kWaitMs));
    QCOMPARE(ask.first().at(0).toMap().value("title").toString(), QString("Locked"));
    model->checkExtlink(m_locked.url, "");
    QTRY_COMPARE(fb.lastToast(), QString("shareId or Code is null"));
    model->checkExtlink(m_open.url, "k7Q2");
    QTRY_COMPARE(fb.toasts.size(), toastsBefore + 3);
    QCOMPARE(fb.lastToast(), QString("shareId or Code is null"));
    model->checkExtlink(m_locked.url, "zzzz");
    QTRY_COMPARE(fb.toasts.size(), toastsBefore + 4);
    QCOMPARE(fb.toasts.last().at(0).toInt(), 2202);
    QCOMPARE(model->rowCount(), 1);
    model->checkExtlink(m_locked.url, "k7Q2");
    QTRY_COMPARE(fb.lastToast(), QString("Add extlink url ok."));
    QCOMPARE(column(*model, "$Name"), (QStringList{"Locked", "Open folder"}));
    model->singleSelect(0);
    QCOMPARE(model->get().value("code").toString(), QString("k7Q2"));
}

void TstExtlinkModels::addedLinksComeBackAndGo()
{
    auto model = receivedList();
    QAbstractItemModelTester tester(model.get());
    QVERIFY(fetch(*model, 2));
    QCOMPARE(column(*model, "$Url"), (QStringList{m_locked.url, m_open.url}));

    // Removed at once, and still gone when read again.
    model->singleSelect(1);
    model->operateRemove(0);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->get().value("shareId").toString(), m_open.shareId);   // the selection kept its link
    auto again = receivedList();
    QVERIFY(fetch(*again, 1));
    QCOMPARE(column(*again, "$Name"), QStringList{"Open folder"});

    // Re-adding the removed one asks for its code again.
    QueuedSpy ask(again.get(), "extractedCodeExtlink");
    again->addExtlink(m_locked.url);
    QVERIFY(ask.wait(LinkWorld::kWaitMs));
}

void TstExtlinkModels::linkCarryingItsCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("asked");
    QTest::newRow("wrong code: asked after the refusal") << "zzzz" << true;
    QTest::newRow("right code: opened without asking") << "k7Q2" << false;
}

// A pasted or started link that holds its extraction code is opened with it.
void TstExtlinkModels::linkCarryingItsCode()
{
    QFETCH(QString, code);
    QFETCH(bool, asked);
    auto model = receivedList();
    QVERIFY(fetch(*model, 1));
    Feedback fb(model.get());
    QueuedSpy ask(model.get(), "extractedCodeExtlink");
    const QString url = m_locked.url + (m_locked.url.contains('?') ? "&code=" : "?code=") + code;
    model->addExtlink(url);
    QTRY_COMPARE_WITH_TIMEOUT(m_w.sim.requests("deviceShareGetToken").size(), 1, LinkWorld::kWaitMs);
    QVERIFY(m_w.sim.requests("deviceShareGetToken").first().toObject().value("body").toString().contains(code));
    if (asked) {
        // The question may have come while the wait above ran the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!ask.isEmpty(), LinkWorld::kWaitMs);
        QCOMPARE(ask.first().at(0).toMap().value("title").toString(), QString("Locked"));
        QCOMPARE(model->rowCount(), 1);
        return;
    }
    QTRY_COMPARE(fb.lastToast(), QString("Add extlink url ok."));
    QCOMPARE(column(*model, "$Name"), (QStringList{"Locked", "Open folder"}));
    QCOMPARE(ask.size(), 0);
    model->singleSelect(0);
    model->operateRemove(0);
    QCOMPARE(model->rowCount(), 1);
}

void TstExtlinkModels::shareActions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("sharedText");   // the decoded "url" item; "" for clipboard rows
    QTest::addColumn<QString>("clipboard");    // "" for opened rows
    const QString url = "https://s.quorvella.net/share?shareId=S1";
    QTest::newRow("qq keeps the code in the address") << "qq" << "connect.qq.com" << url + "&code=a%2B&" << "";
    QTest::newRow("weibo shares four lines") << "weibo" << "service.weibo.com"
                                           << "T & co\n" + url + "\nCode:\na%2B&" << "";
    QTest::newRow("url") << "url" << "" << "" << url;
    QTest::newRow("code") << "code" << "" << "" << "a%2B&";
    QTest::newRow("all") << "all" << "" << "" << "T & co\n" + url + "\nCode:\na%2B&";
}

void TstExtlinkModels::shareActions()
{
    QFETCH(QString, type);
    QFETCH(QString, host);
    QFETCH(QString, sharedText);
    QFETCH(QString, clipboard);
    // A list holding one link whose title and code need encoding.
    Extlink link;
    link.title = "T & co";
    link.url = "https://s.quorvella.net/share?shareId=S1";
    link.code = "a%2B&";
    ExtlinkListModel model;
    Extlinks page;
    page.list << link;
    model.rGetExtlinkList(model.pageHandle(), page);
    model.singleSelect(0);
    QGuiApplication::clipboard()->clear();
    model.shareExtlink(type);
    if (host.isEmpty()) {
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QVERIFY(m_catcher.urls.isEmpty());
        return;
    }
    QCOMPARE(m_catcher.urls.size(), 1);
    const QUrl opened = m_catcher.urls.first();
    QCOMPARE(opened.host(), host);
    QCOMPARE(QUrlQuery(opened).queryItemValue("url", QUrl::FullyDecoded), sharedText);
    QCOMPARE(QUrlQuery(opened).queryItems().first().first, QString("url"));
}

// The share dialog opened from a row's button acts on that row's link, not
// on the row selected, and still after the list reloaded in another order.
void TstExtlinkModels::shareActsOnTheLinkItWasOpenedFor()
{
    Extlinks page;
    for (const char* id : {"S1", "S2"}) {
        Extlink link;
        link.title = QString::fromLatin1(id);
        link.url = QStringLiteral("https://s.quorvella.net/share?shareId=%1").arg(QLatin1String(id));
        link.code = QStringLiteral("c-%1").arg(QLatin1String(id));
        page.list << link;
    }
    ExtlinkListModel model;
    model.rGetExtlinkList(model.pageHandle(), page);
    model.singleSelect(0);
    QSignalSpy shown(&model, &ExtlinkListModel::showShareAlert);
    model.operateShare(1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toMap().value("title").toString(), QStringLiteral("S2"));

    std::swap(page.list[0], page.list[1]);
    model.rGetExtlinkList(model.pageHandle(), page);
    model.singleSelect(1);
    model.shareExtlink("code");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("c-S2"));
    model.shareExtlink("url");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://s.quorvella.net/share?shareId=S2"));
}

void TstExtlinkModels::ownLinksOnTheDevice()
{
    ExtlinkListModel model;
    QAbstractItemModelTester tester(&model);
    Feedback fb(&model);
    model.setDeviceMode(true);
    model.setZr(m_w.device.get());
    QVERIFY(fetch(model, 2));
    QCOMPARE(column(model, "$Name"), (QStringList{"Locked", "Open folder"}));
    QCOMPARE(column(model, "$Owner").first(), m_w.device->getCurDeviceInfo().deviceOwnerName);
    QVERIFY(column(model, "$UserVisitTime").first().startsWith("Visit Time: "));
    QCOMPARE(m_w.sim.requests("getExternalLinkList").size(), 1);
    // The page reloads on a sort change: a binding that gives the same value again
    // (as a retranslation does) is no change.
    QSignalSpy sortChanges(&model, &ExtlinkListModel::sortTypeChanged);
    QSignalSpy orderChanges(&model, &ExtlinkListModel::isSortChanged);
    model.setSortType(model.sortType());
    model.setIsSort(model.isSort());
    QCOMPARE(sortChanges.count() + orderChanges.count(), 0);
    model.setSortType(model.sortType() + 1);
    QCOMPARE(sortChanges.count(), 1);

    // A delete the device refuses shows its message; the row is gone anyway.
    QVERIFY(m_w.sim.scriptFault(DeviceSimFixture::Fault::replyCode("delExternalLink", 1007, 1, "refused here")));
    model.operateRemove(1);
    QCOMPARE(model.rowCount(), 1);
    QTRY_COMPARE(fb.lastToast(), QString("refused here"));
    QCOMPARE(m_w.sim.requests("getExternalLinkList").size(), 1);
}

// Offline the device service sends nothing: the list's wait (and its
// contents') ends with the network toast instead of lasting, a reload asks
// again, and a delete keeps its row, as the device keeps the link.
void TstExtlinkModels::ownLinksWhileTheDeviceIsOffline()
{
    ExtlinkListModel model;
    QAbstractItemModelTester tester(&model);
    Feedback fb(&model);
    QSignalSpy shown(&model, &BaseModel::sg_showLoading);
    QSignalSpy hidden(&model, &BaseModel::sg_cancelLading);
    model.setDeviceMode(true);
    model.setZr(m_w.device.get());
    m_w.owner.setOnline(false);
    model.fetchMore(QModelIndex());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(hidden.count(), 1);
    fb.toasts.settle();
    QCOMPARE(fb.toasts.size(), 1);
    QCOMPARE(fb.toasts.last().at(0).toInt(), 100101);
    QCOMPARE(fb.toasts.last().at(2).toInt(), int(ToastError));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QCOMPARE(m_w.sim.requests("getExternalLinkList").size(), 0);
    // So does the wait of an own link's contents.
    auto top = contents(m_open, QVariantMap(), true);
    Feedback topFb(top.get());
    QSignalSpy topHidden(top.get(), &BaseModel::sg_cancelLading);
    top->fetchMore(QModelIndex());
    QCOMPARE(topHidden.count(), 1);
    topFb.states.settle();
    QCOMPARE(topFb.states.last().at(0).toInt(), int(BaseModel::DS_Error));
    QVERIFY(!top->canFetchMore(QModelIndex()));

    m_w.owner.setOnline(true);
    model.resetData();
    QVERIFY(fetch(model, 2));
    m_w.owner.setOnline(false);
    model.operateRemove(0);
    QCOMPARE(model.rowCount(), 2);
    QTRY_COMPARE(fb.toasts.last().at(0).toInt(), 100101);
    m_w.owner.setOnline(true);
    QCOMPARE(m_w.sim.requests("delExternalLink").size(), 0);
}

// A reload while a page is on its way: that page is not added to the new rows.
void TstExtlinkModels::ownLinksReloadedWhileAPageIsOnItsWay()
{
    ExtlinkListModel model;
    QAbstractItemModelTester tester(&model);
    model.setDeviceMode(true);
    model.setZr(m_w.device.get());
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getExternalLinkList");
    held.holdName = QStringLiteral("first page");
    QVERIFY(m_w.sim.scriptFault(held));
    model.fetchMore(QModelIndex());
    QTRY_COMPARE(m_w.sim.requests("getExternalLinkList").size(), 1);
    model.resetData();
    QVERIFY(fetch(model, 2));
    QVERIFY(m_w.sim.releaseHeldReplies(QStringLiteral("first page")));
    QTRY_COMPARE(m_w.device->runningJobs(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(column(model, "$Name"), (QStringList{"Locked", "Open folder"}));
}

std::unique_ptr<ExtlinkFileListModel> TstExtlinkModels::sharedFolder(const Extlink& link)
{
    auto top = contents(link);
    if (!fetch(*top, 1))
        return nullptr;
    QueuedSpy opened(top.get(), "openFolder");
    top->openFileItem(0);
    if (!opened.wait(1000))
        return nullptr;
    return contents(link, opened.first().at(0).toMap());
}

void TstExtlinkModels::contentsLevels()
{
    auto top = contents(m_open);
    QAbstractItemModelTester tester(top.get());
    QVERIFY(fetch(*top, 2));
    QCOMPARE(column(*top, "$FileName"), (QStringList{"trip", "notes.txt"}));
    QCOMPARE(column(*top, "$FileSize").first(), QString("--"));
    QCOMPARE(top->parentModel().value("upPath").toString(), QString("/Open folder"));
    QSignalSpy sortChanges(top.get(), &ExtlinkFileBaseModel::sortTypeChanged);
    QSignalSpy orderChanges(top.get(), &ExtlinkFileBaseModel::isSortChanged);
    top->setSortType(top->sortType());
    top->setIsSort(top->isSort());
    QCOMPARE(sortChanges.count() + orderChanges.count(), 0);
    // The media windows tell a received link's files by these two answers.
    bool linkFiles = false;
    bool onDevice = true;
    QVERIFY(QMetaObject::invokeMethod(top.get(), "modeExtlink", Q_RETURN_ARG(bool, linkFiles)));
    QVERIFY(QMetaObject::invokeMethod(top.get(), "deviceMode", Q_RETURN_ARG(bool, onDevice)));
    QVERIFY(linkFiles && !onDevice);

    QueuedSpy opened(top.get(), "openFolder");
    top->openFileItem(0);
    QVERIFY(opened.wait(1000));
    const QVariantMap trip = opened.first().at(0).toMap();
    QCOMPARE(trip.value("upPath").toString(), QString());

    auto inTrip = contents(m_open, trip);
    QVERIFY(fetch(*inTrip, 2));
    QCOMPARE(inTrip->parentModel().value("upPath").toString(), QString("/Open folder/trip"));
    QCOMPARE(inTrip->parentModel().value("name").toString(), QString("trip"));
    QueuedSpy deeper(inTrip.get(), "openFolder");
    inTrip->openFileItem(0); // folders list first
    QVERIFY(deeper.wait(1000));
    QCOMPARE(deeper.first().at(0).toMap().value("upPath").toString(), QString("/trip"));
    QCOMPARE(deeper.first().at(0).toMap().value("name").toString(), QString("day2"));

    // The own link's contents come through the device service.
    QVERIFY(m_w.sim.clearRequests());
    auto own = contents(m_open, QVariantMap(), true);
    QVERIFY(fetch(*own, 2));
    QVERIFY(m_w.sim.requests(QString(), "/api/v2/netsdk/extlink/open").isEmpty());
}

void TstExtlinkModels::contentsPages()
{
    for (int i = 0; i < 61; ++i)
        QVERIFY(m_w.sim.writeDeviceFile(0, QString("many/f%1.txt").arg(i, 2, 10, QChar('0')), "x"));
    auto folder = sharedFolder(m_w.createLink("Many", "", {"many"}));
    QVERIFY(folder);
    QAbstractItemModelTester tester(folder.get());
    QVERIFY(fetch(*folder, 60));
    QVERIFY(folder->canFetchMore(QModelIndex()));
    QVERIFY(fetch(*folder, 61));
    QVERIFY(!folder->canFetchMore(QModelIndex()));
    QCOMPARE(folder->fileNum(), 61);
}

void TstExtlinkModels::contentsSelectionAndDownload()
{
    auto top = contents(m_open);
    QAbstractItemModelTester tester(top.get());
    Feedback fb(top.get());
    QVERIFY(fetch(*top, 2));

    top->fileDownload(m_w.dataDir());
    QTRY_COMPARE(fb.lastToast(), QString("not selected item."));

    top->multiSelect(1);
    top->multiSelect(0);
    // Taken as any file list is: the base's operations answer for the link.
    BaseListModel* list = top.get();
    QCOMPARE(list->get(-1).value("name").toString(), QString("trip"));
    QCOMPARE(list->getSelectFolderIds(), QVariantList{m_w.sim.fileId(0, "trip")});
    QCOMPARE(list->selectNum(), qint64(2));
    QCOMPARE(list->currentSelected(), qint64(0));
    QVERIFY(list->modeExtlink());
    QVERIFY(!list->deviceMode());
    top->allSelect();
    QVERIFY(!top->isCheck());
    top->singleSelect(1);
    QTemporaryDir save;
    top->fileDownload(save.path());
    QTRY_COMPARE_WITH_TIMEOUT(fb.lastToast(), QString("Already added to download"), LinkWorld::kWaitMs);
    QCOMPARE(top->selectNum(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(save.filePath("notes.txt")).size(), qint64(21), 30000);

    // The own link's files are not downloaded from the link pages.
    auto own = contents(m_open, QVariantMap(), true);
    QVERIFY(fetch(*own, 2));
    own->singleSelect(1);
    Feedback ownFb(own.get());
    own->fileDownload(save.path());
    QTest::qWait(100);
    ownFb.toasts.settle();
    QVERIFY(ownFb.toasts.isEmpty());
}

void TstExtlinkModels::contentsEveryFileOnceUnderAChange_data()
{
    QTest::addColumn<bool>("added");
    QTest::newRow("a file added on top") << true;
    QTest::newRow("a listed file deleted") << false;
}

// A link's folder of 130 files, its first page shown; select all, and the
// owner's device changes the folder while page 2 is on its way (the server
// holds the page until then). Every file the folder holds now is selected,
// once, and the download takes exactly those.
void TstExtlinkModels::contentsEveryFileOnceUnderAChange()
{
    QFETCH(bool, added);
    const QString dir = added ? QStringLiteral("grows") : QStringLiteral("shrinks");
    const QString path = m_w.sim.deviceRoot(0) + "/" + dir;
    // Each file a second older than the one before: the folder lists them in name order.
    auto put = [&](const QString& name, const QDateTime& when) {
        QFile file(path + "/" + name);
        return m_w.sim.writeDeviceFile(0, dir + "/" + name, "x") && file.open(QIODevice::ReadWrite)
            && file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QDateTime newest = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 130; ++i)
        QVERIFY(put(QStringLiteral("n%1.txt").arg(i, 3, 10, QChar('0')), newest.addSecs(-i)));
    auto folder = sharedFolder(m_w.createLink(dir, "", {dir}));
    QVERIFY(folder);
    QVERIFY(fetch(*folder, 60));
    Feedback fb(folder.get());

    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("getLinkDirPath");
    hold.holdBefore = true;
    hold.holdName = QStringLiteral("next");
    QVERIFY(m_w.sim.scriptFault(hold));
    folder->allSelect();
    QVERIFY(QTest::qWaitFor([&] { return m_w.sim.heldReplies("next") == 1; }, LinkWorld::kWaitMs));
    QVERIFY(added ? put(QStringLiteral("n-new.txt"), newest.addSecs(60)) : QFile::remove(path + "/n010.txt"));
    QVERIFY(m_w.sim.releaseHeldReplies("next"));
    QTRY_VERIFY_WITH_TIMEOUT(!folder->fetchingAll() && !folder->isLoading(), LinkWorld::kWaitMs);

    const QStringList onDevice = QDir(path).entryList(QDir::Files);
    const QSet<QString> there(onDevice.cbegin(), onDevice.cend());
    QCOMPARE(there.size(), added ? 131 : 129);
    const QStringList names = column(*folder, "$FileName");
    const QSet<QString> listed(names.cbegin(), names.cend());
    QVERIFY2(listed == there && names.size() == there.size(),
             qPrintable(QStringLiteral("%1 rows: %2 listed twice, %3 on the device never listed, %4 listed but gone")
                            .arg(names.size())
                            .arg(names.size() - listed.size())
                            .arg((there - listed).size())
                            .arg((listed - there).size())));
    QCOMPARE(folder->selectNum(), qint64(there.size()));
    QVERIFY2(folder->isAll(), qPrintable(fb.lastToast()));

    const QVariant held = folder->selectionSnapshot();
    QSet<qint64> want;
    for (const QString& name : there)
        want.insert(m_w.sim.fileId(0, dir + "/" + name));
    QList<qint64> heldIds;
    for (const QVariant& id : BaseModel::heldOf(held).ids())
        heldIds << id.toLongLong();
    QCOMPARE(heldIds.size(), there.size());
    QCOMPARE(QSet<qint64>(heldIds.cbegin(), heldIds.cend()), want);
    QTemporaryDir save;
    folder->actOn(BaseModel::heldOf(held), [&] { folder->fileDownload(save.path()); });
    QTRY_COMPARE_WITH_TIMEOUT(fb.lastToast(), QString("Already added to download"), LinkWorld::kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(QDir(save.path()).entryList(QDir::Files).size() == there.size(), 60000);
    const QStringList saved = QDir(save.path()).entryList(QDir::Files);
    QCOMPARE(QSet<QString>(saved.cbegin(), saved.cend()), there);
}

// Page 2 of a link's folder fails under select all: "all" ends with words
// that say so, with the device's reason and what is selected, and the head
// box is not ticked over a folder listed short.
void TstExtlinkModels::contentsFailedPageSaysAllStopped()
{
    for (int i = 0; i < 70; ++i)
        QVERIFY(m_w.sim.writeDeviceFile(0, QString("stops/f%1.txt").arg(i, 2, 10, QChar('0')), "x"));
    auto folder = sharedFolder(m_w.createLink("Stops", "", {"stops"}));
    QVERIFY(folder);
    QVERIFY(fetch(*folder, 60));
    Feedback fb(folder.get());
    QVERIFY(m_w.sim.scriptFault(DeviceSimFixture::Fault::replyCode("getLinkDirPath", 2001, 1, "disk asleep")));
    folder->allSelect();
    QTRY_COMPARE_WITH_TIMEOUT(fb.lastToast(), QString("Select all stopped: 60 items are selected. Disk asleep."),
                              LinkWorld::kWaitMs);
    QVERIFY(!folder->fetchingAll());
    QCOMPARE(folder->selectNum(), qint64(60));
    QVERIFY(!folder->isAll());
    QCOMPARE(fb.toasts.last().at(2).toInt(), int(ToastError));
}

void TstExtlinkModels::contentsStayWhileReadAgain_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unchanged") << false;
    QTest::newRow("a listed file deleted meanwhile") << true;
}

// Select all on a link's folder of 70 files: the level gives no total, so
// once gathered it is read again from its first page. The rows shown stay
// while that reading is out; it lays its files over them in place (a file
// the owner deleted meanwhile goes alone), never an emptied list.
void TstExtlinkModels::contentsStayWhileReadAgain()
{
    QFETCH(bool, deleted);
    const QString dir = deleted ? QStringLiteral("again-shrinks") : QStringLiteral("again-stays");
    for (int i = 0; i < 70; ++i)
        QVERIFY(m_w.sim.writeDeviceFile(0, QString("%1/f%2.txt").arg(dir).arg(i, 2, 10, QChar('0')), "x"));
    auto folder = sharedFolder(m_w.createLink(dir, "", {dir}));
    QVERIFY(folder);
    QVERIFY(fetch(*folder, 60));
    // Both pages are in before the checker comes, which reads on by itself:
    // the first request of select all is then the reading again, held here.
    QVERIFY(fetch(*folder, 70));
    QAbstractItemModelTester tester(folder.get());
    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("getLinkDirPath");
    hold.holdBefore = true;
    hold.holdName = QStringLiteral("read");
    QVERIFY(m_w.sim.scriptFault(hold));
    folder->allSelect();
    QVERIFY(QTest::qWaitFor([&] { return m_w.sim.heldReplies("read") == 1; }, LinkWorld::kWaitMs));
    QCOMPARE(folder->rowCount(), 70);
    QCOMPARE(folder->selectNum(), qint64(70));

    int fewest = folder->rowCount();
    int resets = 0;
    connect(folder.get(), &QAbstractItemModel::rowsRemoved, this, [&] { fewest = qMin(fewest, folder->rowCount()); });
    connect(folder.get(), &QAbstractItemModel::modelReset, this, [&] {
        ++resets;
        fewest = qMin(fewest, folder->rowCount());
    });
    if (deleted)
        QVERIFY(QFile::remove(m_w.sim.deviceRoot(0) + "/" + dir + "/f10.txt"));
    QVERIFY(m_w.sim.releaseHeldReplies("read"));
    QTRY_VERIFY_WITH_TIMEOUT(!folder->fetchingAll() && !folder->isLoading(), LinkWorld::kWaitMs);

    const int files = deleted ? 69 : 70;
    QCOMPARE(resets, 0);
    QCOMPARE(fewest, files);
    QCOMPARE(folder->rowCount(), files);
    QCOMPARE(column(*folder, "$FileName").contains("f10.txt"), !deleted);
    QCOMPARE(folder->selectNum(), qint64(files));
    QVERIFY(folder->isAll());
}

void TstExtlinkModels::unreachableContentsCanBeRetried()
{
    Extlink wrong = m_locked;
    wrong.code = "nope";
    auto top = contents(wrong);
    Feedback fb(top.get());
    top->fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(!fb.states.isEmpty() && fb.states.last().at(0).toInt() == 2, LinkWorld::kWaitMs);
    QCOMPARE(fb.states.last().at(1).toString(), QString("Wrong extraction code. Click Refresh to try again."));
    QVERIFY(!top->canFetchMore(QModelIndex()));
    // The code is put right on the device's side of things: a refresh opens it.
    top->setExtlinkInfo(m_locked.toJsonValue());
    top->refreshData();
    QVERIFY(fetch(*top, 1));
}

void TstExtlinkModels::contentsSayWhatHappened_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("said");
    QTest::newRow("an empty folder") << "empty" << "" << int(BaseModel::DS_Empty) << "No File";
    QTest::newRow("a listing the network dropped")
        << "open" << "getExterLinkResList" << int(BaseModel::DS_Error)
        << "Network error. Check the network, then click Refresh.";
    QTest::newRow("the device's own words")
        << "open" << "refused" << int(BaseModel::DS_Error) << "Not today. Click Refresh to try again.";
}

// A level without rows says what its listing found: empty, the network or the
// device's own words (a link that does not open: unreachableContentsCanBeRetried);
// a level with rows says nothing.
void TstExtlinkModels::contentsSayWhatHappened()
{
    QFETCH(QString, link);
    QFETCH(QString, fault);
    QFETCH(int, state);
    QFETCH(QString, said);
    Extlink which = m_open;
    QVariantMap folder;
    if (link == QLatin1String("empty")) {
        // The link's one folder, opened.
        QVERIFY(QDir(m_w.sim.deviceRoot(0)).mkpath("void"));
        which = m_w.createLink("Void", "", {"void"});
        auto top = contents(which);
        QVERIFY(fetch(*top, 1));
        QueuedSpy opened(top.get(), "openFolder");
        top->openFileItem(0);
        QVERIFY(opened.wait(1000));
        folder = opened.first().at(0).toMap();
    }
    if (fault == QLatin1String("refused")) {
        QVERIFY(m_w.sim.scriptFault(DeviceSimFixture::Fault::replyCode("getExterLinkResList", 7333, 1, "Not today.")));
    } else if (!fault.isEmpty()) {
        DeviceSimFixture::Fault drop;
        drop.command = fault;
        drop.drop = true;
        drop.count = -1;
        QVERIFY(m_w.sim.scriptFault(drop));
    }
    auto top = contents(which, folder);
    Feedback fb(top.get());
    top->fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(!fb.states.isEmpty() && fb.states.last().at(0).toInt() == state, LinkWorld::kWaitMs);
    QCOMPARE(fb.states.last().at(1).toString(), said);

    // Listed again once the fault has gone, the folder's rows hide it.
    if (link == QLatin1String("open")) {
        QVERIFY(m_w.sim.clearFaults());
        top->refreshData();
        QVERIFY(fetch(*top, 2));
        QTRY_COMPARE_WITH_TIMEOUT(fb.states.last().at(0).toInt(), int(BaseModel::DS_Normal), LinkWorld::kWaitMs);
    }
}

// Rows ticked one by one (the head box ticked), then a refresh whose listing
// the network drops: the head box and the Download bar learn at once that
// nothing is ticked, and the level says nothing until the listing answers.
void TstExtlinkModels::refreshUnticksWhatWasTicked()
{
    auto top = contents(m_open);
    Feedback fb(top.get());
    QVERIFY(fetch(*top, 2));
    top->multiSelect(0);
    top->multiSelect(1);
    QVERIFY(top->isAll() && top->isCheck());
    QSignalSpy all(top.get(), &BaseListModel::isAllChanged);
    QSignalSpy check(top.get(), &BaseListModel::isCheckChanged);
    QSignalSpy count(top.get(), &BaseListModel::selectNumChanged);
    DeviceSimFixture::Fault drop;
    drop.command = "getExterLinkResList";
    drop.drop = true;
    drop.count = -1;
    QVERIFY(m_w.sim.scriptFault(drop));
    fb.states.clear();
    top->refreshData();
    QVERIFY(!all.isEmpty());
    QVERIFY(!check.isEmpty());
    QVERIFY(!count.isEmpty());
    QVERIFY(!top->isAll() && !top->isCheck());
    fb.states.settle();
    QCOMPARE(fb.states.last().at(0).toInt(), int(BaseModel::DS_Normal));
    top->fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(fb.states.last().at(0).toInt(), int(BaseModel::DS_Error), LinkWorld::kWaitMs);
    QVERIFY(!top->isAll() && !top->isCheck());
}

void TstExtlinkModels::reportFromContents()
{
    auto top = contents(m_open);
    Feedback fb(top.get());
    top->reportExtlink("13912345678", 4, "not mine");
    QTRY_COMPARE_WITH_TIMEOUT(fb.lastToast(), QString("Report Extlink Successful."), LinkWorld::kWaitMs);
    top->reportExtlink("12345", 4, "not mine");
    QTRY_COMPARE_WITH_TIMEOUT(fb.toasts.size(), 2, LinkWorld::kWaitMs);
    QCOMPARE(fb.toasts.last().at(2).toInt(), 0);
}

void TstExtlinkModels::thumbTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<int>("type");
    QTest::newRow("no dot") << "README" << true << 22;
    QTest::newRow("ends with a dot") << "photo." << true << 22;
    QTest::newRow("starts with a dot") << ".jpg" << true << 6;
    QTest::newRow("video") << "clip.mp4" << true << 7;
    QTest::newRow("folder") << "trip.jpg" << false << 5;
}

void TstExtlinkModels::thumbTypes()
{
    QFETCH(QString, name);
    QFETCH(bool, isFile);
    QFETCH(int, type);
    ZrFileInfo f;
    f.name = name;
    f.isFile = isFile;
    QCOMPARE(int(ExtlinkFileBaseModel::thumbType(f)), type);
}

void TstExtlinkModels::fileRoleLinkList()
{
    MyExtlinkListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 0);
    model.setLinks({m_open});
    const QModelIndex first = model.index(0, 0);
    QCOMPARE(model.data(first, model.roleNames().key("$FileName")).toString(), QString("Open folder"));
    QVERIFY(!model.data(first, model.roleNames().key("$FileIsLove")).isValid());
    QCOMPARE(model.data(first, model.roleNames().key("$FileType")).toInt(), 0);
    // On the folder list, without its rows or its role names; a view never
    // pages a device folder into it.
    QVERIFY(qobject_cast<FileListModel*>(&model));
    QVERIFY(!model.isFileModel());
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QVERIFY(!model.roleNames().values().contains("$EditType"));
}

// The file-role link list holds the links given to it: "select all" ticks
// them at once, by link id, and sends nothing. Links given again (its
// reload) leave a snapshot taken before on the links it held; a select all
// then takes the new links, each once.
void TstExtlinkModels::fileRoleLinkListSelectAll()
{
    MyExtlinkListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setZr(m_w.device.get());
    Feedback fb(&model);
    model.setLinks({m_open, m_locked});
    model.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll(), LinkWorld::kWaitMs);
    QCOMPARE(m_w.sim.requests("getDirPath").size(), 0);
    QCOMPARE(model.selectNum(), qint64(2));
    QVERIFY2(model.isAll(), qPrintable(fb.lastToast()));
    const QVariant held = model.selectionSnapshot();
    QCOMPARE(BaseModel::heldOf(held).ids(), (QVariantList{qlonglong(m_open.fileId), qlonglong(m_locked.fileId)}));

    Extlink extra = m_open;
    extra.fileId = m_open.fileId + 1000;
    extra.title = QStringLiteral("Extra");
    model.setLinks({extra, m_locked, m_open});
    QCOMPARE(model.selectNum(), qint64(0));
    QStringList titles;
    for (const QVariant& row : model.heldRows(held))
        titles << row.toMap().value("title").toString();
    QCOMPARE(titles, (QStringList{"Open folder", "Locked"}));
    QCOMPARE(model.showHeld(held), 2);
    QVERIFY(!model.isAll());
    model.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll(), LinkWorld::kWaitMs);
    QCOMPARE(BaseModel::heldOf(model.selectionSnapshot()).ids(),
             (QVariantList{qlonglong(extra.fileId), qlonglong(m_locked.fileId), qlonglong(m_open.fileId)}));
    QVERIFY(model.isAll());
    QCOMPARE(m_w.sim.requests("getDirPath").size(), 0);
    fb.toasts.settle();
    QVERIFY2(fb.toasts.isEmpty(), qPrintable(fb.lastToast()));
}

// No keychain answers: the code given when the link was added lasts for that
// run; in the next one opening the link asks for it again, and it opens with
// the code once that is right.
void TstExtlinkModels::codeAskedAgainWithoutKeychain()
{
    m_w.keychain.setAvailable(false);
    ExtlinkCodes::forgetMemory();
    {
        auto model = receivedList();
        Feedback fb(model.get());
        QueuedSpy ask(model.get(), "extractedCodeExtlink");
        model->addExtlink(m_locked.url);
        QVERIFY(ask.wait(LinkWorld::kWaitMs));
        model->checkExtlink(m_locked.url, "k7Q2");
        QTRY_COMPARE(fb.lastToast(), QString("Add extlink url ok."));
        // The toast comes as the add is sent; the service's thread stores
        // the link (and its code) after it.
        QTRY_VERIFY_WITH_TIMEOUT(m_w.links()->existExtlink(m_locked.url), LinkWorld::kWaitMs);
    }
    ExtlinkCodes::forgetMemory();   // the next run

    auto model = receivedList();
    QAbstractItemModelTester tester(model.get());
    model->fetchMore(QModelIndex());
    QTRY_VERIFY(column(*model, "$Name").contains("Locked"));
    const int row = column(*model, "$Name").indexOf("Locked");
    model->singleSelect(row, true);
    QCOMPARE(model->get().value("code").toString(), QString());
    QueuedSpy ask(model.get(), "extractedCodeExtlink");
    QueuedSpy checked(model.get(), "codeChecked");
    const int rows = model->rowCount();
    QVERIFY(model->askCode(row));
    QVERIFY(ask.wait(LinkWorld::kWaitMs));
    QCOMPARE(ask.first().at(0).toMap().value("shareId").toString(), m_locked.shareId);
    model->checkExtlink(m_locked.url, "k7Q2");
    QVERIFY(checked.wait(LinkWorld::kWaitMs));
    QCOMPARE(checked.first().at(0).toMap().value("code").toString(), QString("k7Q2"));
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->get().value("code").toString(), QString("k7Q2"));
    QVERIFY(!model->askCode(row));
    m_w.keychain.setAvailable(true);
}

void TstExtlinkModels::addedLinkTheTableRefuses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");
    QTest::newRow("open link, kept") << "" << false;
    QTest::newRow("open link, not kept") << "" << true;
    QTest::newRow("locked link, kept") << "r8T3" << false;
    QTest::newRow("locked link, not kept") << "r8T3" << true;
}

// A link the table cannot keep stays open in this run, and the user is told
// it will be gone at the next start; a kept one adds no word to the add's.
void TstExtlinkModels::addedLinkTheTableRefuses()
{
    QFETCH(QString, code);
    QFETCH(bool, refused);
    const QString title = QString::fromLatin1(QTest::currentDataTag());
    const Extlink link = m_w.createLink(title, code, {"notes.txt"});
    QVERIFY(!link.shareId.isEmpty());
    std::unique_ptr<LinkTableRefusal> refusal;
    if (refused) {
        refusal = std::make_unique<LinkTableRefusal>(m_w.dbPath());
        QVERIFY(refusal->isOn());
    }
    auto model = receivedList();
    Feedback fb(model.get());
    QAbstractItemModelTester tester(model.get());
    model->fetchMore(QModelIndex());   // the links kept so far, as a start shows them
    QVERIFY(fb.states.wait(LinkWorld::kWaitMs));
    const QStringList before = column(*model, "$Name");
    QueuedSpy ask(model.get(), "extractedCodeExtlink");
    model->addExtlink(link.url);
    QStringList said;
    if (!code.isEmpty()) {
        QVERIFY(ask.wait(LinkWorld::kWaitMs));
        model->checkExtlink(link.url, code);
        said << "Add extlink url ok.";
    }
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), before.size() + 1, LinkWorld::kWaitMs);
    QCOMPARE(column(*model, "$Name"), QStringList{title} + before);

    const QStringList stored = storedTitles();
    refusal.reset();
    if (refused) {
        said << "This share link is open now, but it could not be saved and will be gone the next time "
                "Quorvella starts. Add it again then.";
        QVERIFY2(!stored.contains(title), qPrintable(stored.join(", ")));
        QTRY_COMPARE(fb.toasts.size(), said.size());
        QCOMPARE(fb.toasts.last().at(0).toInt(), ZandorilExtlink::kAddFailed);
        QCOMPARE(fb.toasts.last().at(2).toInt(), int(ToastError));
    } else {
        QVERIFY2(stored.contains(title), qPrintable(stored.join(", ")));
    }
    QStringList toasts;
    for (const QVariantList& toast : qAsConst(fb.toasts))
        toasts << toast.at(1).toString();
    QCOMPARE(toasts, said);
    // Open all the same, and gone from the table again for the rows after.
    QCOMPARE(column(*model, "$Name"), QStringList{title} + before);
    model->operateRemove(0);
    QVERIFY(!storedTitles().contains(title));
}

QTEST_MAIN(TstExtlinkModels)
#include "tst_extlinkmodels.moc"
