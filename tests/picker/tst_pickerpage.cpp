// The folder picker dialog under Xvfb against the test device server: the
// "New Folder" button per operation, OK only with a destination, Cancel and
// the close button never accepting, OK on a group the user may only view
// refused in place, and a whole upload: files given to the device page go
// through the picker into a folder made in it, and land there.
// Pictures of the dialog are kept.

#include "devicesimfixture.h"
#include "pagehost.h"
#include "queuesession.h"
#include "threadlines.h"
#include "transferenv.h"

#include "manager/qvuploadmanager.h"
#include "storages/qmlregistration.h"
#include "storages/zandorildevice.h"
#include "utils/zrhandles.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QScopeGuard>
#include <QtCore/QTranslator>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 30000;

// A device page as the picker sees it: the tab's device service by id, and
// the page's upload entry, which asks for the destination first.
const char* const kPage = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
Window {
    id: page
    width: 1000; height: 650; visible: true
    property var accepted: []
    property int rejectedCount: 0
    signal chosen(var folder, var urls)
    QtObject {
        id: zrTab
        property QtObject zrDevice: device
    }
    function sg_uploadFiles(urls) {
        sg_folder.show(qsTr("Storage To:"), 0, [])
        sg_folder.accepted = function(folder) { page.chosen(folder, urls) }
    }
    function open(title, dataType) {
        sg_folder.show(title, dataType, [])
        sg_folder.accepted = function(folder) { page.accepted = page.accepted.concat([folder]) }
        sg_folder.rejected = function() { page.rejectedCount += 1 }
    }
    SKFolderView { id: sg_folder }
}
)";

} // namespace

class TestPickerPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newFolderButtonPerOperation_data();
    void newFolderButtonPerOperation();
    void closingNeverAccepts_data();
    void closingNeverAccepts();
    void uploadIntoANewFolder();
    void groupOnlyViewedIsRefusedInPlace_data();
    void groupOnlyViewedIsRefusedInPlace();

private:
    bool loadPage();
    QObject* root() const { return m_host.window.get(); }
    QObject* picker() const { return root()->findChild<QObject*>(QStringLiteral("folderPicker")); }
    QObject* tree() const { return picker()->property("tree").value<QObject*>(); }
    QQuickItem* item(const char* name) const;
    void click(QQuickItem* item);
    // The delegate of row in the picker's list named listName.
    QQuickItem* row(const char* listName, int row) const;
    // The name a cell shows: its visible text, when it has room to show it.
    static QString shownName(QQuickItem* cell);
    // The name the model of the picker's list listName gives its row.
    QString modelName(const char* listName, int row) const;
    bool waitTree();
    void save(const QString& name) { m_host.shoot(name, 0); }
    void endServices();

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    std::unique_ptr<ZandorilDevice> m_device;
    std::unique_ptr<QVUploadManager> m_up;
    QTranslator m_translator;
    PageHost m_host;
};

void TestPickerPage::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_session.setNetState(1);
    m_device.reset(new ZandorilDevice());
    m_device->setWakeupWaitMs(0);
    QVERIFY(m_device->init(&m_session, nullptr));
    m_up.reset(new QVUploadManager(nullptr));
    QVERIFY(m_up->init(&m_session));
    m_up->start();
    zrInitResources();
    registerZandorilQmlTypes();
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&m_translator);
}

void TestPickerPage::init()
{
    m_host.close();
    QDir(m_sim.deviceRoot(0)).removeRecursively();
    for (const char* dir : {"Documents/Letters", "Music", "Photos/2023", "Photos/2024"})
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + dir));
    QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/storage/usb/Camera"));
    QVERIFY(m_sim.clearFaults());
    QVERIFY(loadPage());
}

// The page's listings run as the device's jobs on the shared pool and log
// from there; the last test may leave one under way. The test logger closes
// as soon as this returns and frees its writers while such a line may still
// be going through them: everything that can log from another thread ends
// here, each owner waiting for its threads, not after the test has run.
void TestPickerPage::cleanupTestCase()
{
    {
        const auto end = qScopeGuard([this] { endServices(); });
        // A listing the device answers late is under way as the last test ends.
        DeviceSimFixture::Fault late;
        late.command = QStringLiteral("getFileDirPath");
        late.delayMs = 1500;
        QVERIFY(m_sim.clearFaults() && m_sim.clearRequests() && m_sim.scriptFault(late));
        QVERIFY(m_device->getFileDirPath(ZrHandles::issue(), QString(), 0, false, false));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests(QStringLiteral("getFileDirPath")).isEmpty(), kWaitMs);
    }
    // Nothing of theirs is left to log: anything still on the pool would have
    // logged the late answer by the time it is done.
    OtherThreadLines after;
    QVERIFY(Utils::gThreadPool()->waitForDone(kWaitMs));
    const QStringList late = after.lines();
    QVERIFY2(late.isEmpty(), qPrintable(QStringLiteral("logged after the end: ") + late.join(QLatin1Char('\n'))));
}

void TestPickerPage::endServices()
{
    m_host.close();
    m_up.reset();
    m_device.reset();
}

bool TestPickerPage::loadPage()
{
    m_host.prepare()->setContextProperty("device", m_device.get());
    return m_host.create(kPage, QUrl("qrc:/compoments/main/PickerHost.qml")) && m_host.exposed();
}

// Walks the visual tree: the dialog lives in the window's overlay.
QQuickItem* TestPickerPage::item(const char* name) const
{
    const QList<QQuickItem*> found = PageHost::itemsNamed(m_host.quickWindow()->contentItem(), QLatin1String(name));
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem* TestPickerPage::row(const char* listName, int index) const
{
    QQuickItem* list = item(listName);
    QQuickItem* cell = nullptr;
    if (list)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, index));
    return cell;
}

QString TestPickerPage::shownName(QQuickItem* cell)
{
    if (!cell || !cell->isVisible())
        return QString();
    if (cell->inherits("QQuickText") && cell->width() >= 1 && !cell->property("truncated").toBool()
        && !cell->property("text").toString().isEmpty())
        return cell->property("text").toString();
    for (QQuickItem* child : cell->childItems()) {
        const QString text = shownName(child);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

QString TestPickerPage::modelName(const char* listName, int index) const
{
    QQuickItem* list = item(listName);
    auto* model = list ? qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>()) : nullptr;
    if (!model)
        return QString();
    return model->data(model->index(index, 0), model->roleNames().key("$FileName")).toString();
}

void TestPickerPage::click(QQuickItem* item)
{
    QVERIFY(item);
    QVERIFY(item->isVisible());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The roots are in and the first root's folders listed.
bool TestPickerPage::waitTree()
{
    return QTest::qWaitFor([&] { return tree() && tree()->property("hasSelect").toBool()
                                        && row("pickerTree", 0) != nullptr; }, kWaitMs)
        && QTest::qWaitFor([&] { return m_device->runningJobs() == 0; }, kWaitMs);
}

void TestPickerPage::newFolderButtonPerOperation_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<bool>("shown");
    QTest::newRow("upload") << "Storage To:" << 0 << true;
    QTest::newRow("move") << "Move To" << 1 << true;
    QTest::newRow("copy") << "Copy To" << 3 << false;
    QTest::newRow("copy to the device") << "Copy To" << 5 << false;
    QTest::newRow("device download") << "Storage To:" << 6 << false;
}

void TestPickerPage::newFolderButtonPerOperation()
{
    QFETCH(QString, title);
    QFETCH(int, dataType);
    QFETCH(bool, shown);
    QMetaObject::invokeMethod(root(), "open", Q_ARG(QVariant, title), Q_ARG(QVariant, dataType));
    QVERIFY(waitTree());
    QCOMPARE(picker()->property("title").toString(), title);
    QCOMPARE(item("pickerNewFolder")->isVisible(), shown);
    // Roots and folders show their names, not only their icons.
    QVERIFY(!modelName("pickerRoots", 0).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(shownName(row("pickerRoots", 0)), modelName("pickerRoots", 0), kWaitMs);
    QVERIFY(!modelName("pickerTree", 0).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(shownName(row("pickerTree", 0)), modelName("pickerTree", 0), kWaitMs);
    // A device root is a destination itself: OK is on before any folder is chosen.
    QVERIFY(item("pickerOk")->isEnabled());
    if (dataType == 0)
        save(QStringLiteral("folder_picker_upload"));
}

void TestPickerPage::closingNeverAccepts_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "pickerCancel";
    QTest::newRow("close button") << "pickerClose";
}

void TestPickerPage::closingNeverAccepts()
{
    QFETCH(QString, button);
    QMetaObject::invokeMethod(root(), "open", Q_ARG(QVariant, QStringLiteral("Copy To")),
                              Q_ARG(QVariant, 3));
    QVERIFY(waitTree());
    click(item(qPrintable(button)));
    QTRY_VERIFY_WITH_TIMEOUT(!picker()->property("visible").toBool(), kWaitMs);
    QCOMPARE(root()->property("rejectedCount").toInt(), 1);
    QCOMPARE(root()->property("accepted").toList().size(), 0);
}

// Files handed to the device page go where the user points: a folder made in
// the picker, under an opened one.
void TestPickerPage::uploadIntoANewFolder()
{
    const QString localFile = m_env->root() + "/holiday.txt";
    {
        QFile f(localFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sand and sea");
    }
    const QVariantList urls {QUrl::fromLocalFile(localFile)};
    QSignalSpy chosenSpy(root(), SIGNAL(chosen(QVariant, QVariant)));

    QMetaObject::invokeMethod(root(), "sg_uploadFiles", Q_ARG(QVariant, QVariant(urls)));
    QVERIFY(waitTree());
    // Open "Photos" (the third folder), then make a folder in it.
    QTRY_VERIFY_WITH_TIMEOUT(row("pickerTree", 2), kWaitMs);
    click(row("pickerTree", 2));
    QTRY_VERIFY_WITH_TIMEOUT(row("pickerTree", 4), kWaitMs);
    click(item("pickerNewFolder"));
    QTRY_COMPARE_WITH_TIMEOUT(tree()->property("isEdit").toBool(), true, kWaitMs);
    // The row's name field is made on the view's next layout and takes the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(m_host.quickWindow()->activeFocusItem()
                                 && m_host.quickWindow()->activeFocusItem()->inherits("QQuickTextInput"),
                             kWaitMs);
    for (const char c : QByteArray("Holiday"))
        QTest::keyClick(m_host.quickWindow(), c);
    save(QStringLiteral("folder_picker_new_folder"));
    QTest::keyClick(m_host.quickWindow(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!tree()->property("isEdit").toBool(), kWaitMs);
    QVERIFY(QFileInfo(m_sim.deviceRoot(0) + "/Photos/Holiday").isDir());

    click(row("pickerTree", 3)); // the new folder, first under Photos
    QTRY_VERIFY_WITH_TIMEOUT(item("pickerOk")->isEnabled(), kWaitMs);
    save(QStringLiteral("folder_picker_chosen"));
    click(item("pickerOk"));
    QTRY_COMPARE_WITH_TIMEOUT(chosenSpy.size(), 1, kWaitMs);
    QVERIFY(!picker()->property("visible").toBool());

    const QVariantMap folder = chosenSpy.first().at(0).toMap();
    QCOMPARE(folder.value("name").toString(), QStringLiteral("Holiday"));
    QCOMPARE(folder.value("upPath").toString(), QStringLiteral("/Photos/Holiday"));
    ZrFolderInfo dest;
    dest.fromJsonValue(folder);
    QCOMPARE(dest.fid, m_sim.fileId(0, QStringLiteral("Photos/Holiday")));
    QList<QUrl> files;
    for (const QVariant& u : chosenSpy.first().at(1).toList())
        files << u.toUrl();
    QVERIFY(m_up->addUpFiles(dest, files, false));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, QStringLiteral("Photos/Holiday/holiday.txt")),
                              QByteArray("sand and sea"), kWaitMs);
}

void TestPickerPage::groupOnlyViewedIsRefusedInPlace_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("said");
    const QString upload = QStringLiteral("You can only view this group, not upload to it.");
    const QString add = QStringLiteral("You can only view this group, not add files to it.");
    QTest::newRow("upload") << 0 << upload;
    QTest::newRow("move") << 1 << add;
    QTest::newRow("copy") << 3 << add;
}

// OK on a public group the user may only view: the picker says so, in the
// words of its operation, stays open and accepts nothing; another root then
// chosen is accepted.
void TestPickerPage::groupOnlyViewedIsRefusedInPlace()
{
    QFETCH(int, dataType);
    QFETCH(QString, said);
    const QString name = QStringLiteral("Viewed %1").arg(dataType);
    const QJsonObject made = m_sim.deviceCommand(0, "createPubGroup", {{"name", name}});
    const int gId = made.value("data").toObject().value("groupId").toInt();
    QCOMPARE(made.value("code").toInt(), 1);
    QVERIFY2(m_sim.setOwnGroupRight(0, gId, 2), qPrintable(m_sim.errorString()));

    QMetaObject::invokeMethod(root(), "open", Q_ARG(QVariant, QStringLiteral("To")), Q_ARG(QVariant, dataType));
    QVERIFY(waitTree());
    QAbstractItemModel* roots = picker()->property("roots").value<QAbstractItemModel*>();
    QVERIFY(roots);
    int group = -1;
    for (int i = 0; i < roots->rowCount(); ++i) {
        if (modelName("pickerRoots", i) == name)
            group = i;
    }
    QVERIFY(group > 0);
    QTRY_VERIFY_WITH_TIMEOUT(row("pickerRoots", group), kWaitMs);
    click(row("pickerRoots", group));
    QTRY_VERIFY_WITH_TIMEOUT(tree()->property("diskInfo").toMap().value("groupId").toInt() == gId, kWaitMs);
    QVERIFY(item("pickerOk")->isEnabled());
    click(item("pickerOk"));
    QCOMPARE(root()->property("accepted").toList().size(), 0);
    QVERIFY(picker()->property("visible").toBool());
    QQuickItem* toast = item("pickerToast");
    QVERIFY(toast);
    QTRY_VERIFY_WITH_TIMEOUT(toast->property("show").toBool(), kWaitMs);
    QCOMPARE(toast->property("text").toString(), said);
    save(QStringLiteral("folder_picker_view_only_%1").arg(dataType));
    QCOMPARE(root()->property("rejectedCount").toInt(), 0);
    // Nor is a folder made there.
    QVERIFY(!item("pickerNewFolder")->isEnabled());

    click(row("pickerRoots", 0));
    QTRY_COMPARE_WITH_TIMEOUT(tree()->property("diskInfo").toMap().value("diskType").toInt(), 0, kWaitMs);
    QVERIFY(item("pickerNewFolder")->isEnabled());
    click(item("pickerOk"));
    QTRY_COMPARE_WITH_TIMEOUT(root()->property("accepted").toList().size(), 1, kWaitMs);
    QCOMPARE(root()->property("accepted").toList().first().toMap().value("diskType").toInt(), 0);
    QVERIFY(!picker()->property("visible").toBool());
}

QTEST_MAIN(TestPickerPage)
#include "tst_pickerpage.moc"
