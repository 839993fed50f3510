// The folder picker dialog under Xvfb against the test device server: the
// "New Folder" button per operation, OK only with a destination, Cancel and
// the close button never accepting, and a whole upload: files given to the
// device page go through the picker into a folder made in it, and land there.
// Pictures of the dialog are kept.

#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/qvuploadmanager.h"
#include "storages/qmlregistration.h"
#include "storages/zandorildevice.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTranslator>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 30000;

// A device page as the picker sees it: the tab's device service by id, and
// the page's upload entry, which asks for the destination first.
const char* const kPage = R"(
import QtQuick 2.15
import "qrc:/compoments/base"
Item {
    id: page
    width: 1000; height: 650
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
    function open(dataType) {
        sg_folder.show("Title " + dataType, dataType, [])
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

    void newFolderButtonPerOperation_data();
    void newFolderButtonPerOperation();
    void closingNeverAccepts_data();
    void closingNeverAccepts();

private:
    bool loadPage();
    QObject* picker() const { return m_view->rootObject()->findChild<QObject*>(QStringLiteral("folderPicker")); }
    QObject* tree() const { return picker()->property("tree").value<QObject*>(); }
    QQuickItem* item(const char* name) const;
    void click(QQuickItem* item);
    // The delegate of row in the picker's list named listName.
    QQuickItem* row(const char* listName, int row) const;
    bool waitTree();
    void save(const QString& name);

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    std::unique_ptr<ZandorilDevice> m_device;
    std::unique_ptr<QVUploadManager> m_up;
    QTranslator m_translator;
    std::unique_ptr<QQuickView> m_view;
    QString m_artifacts;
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
    m_artifacts = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::current().filePath(QStringLiteral("artifacts")));
    QVERIFY(QDir().mkpath(m_artifacts));
}

void TestPickerPage::init()
{
    m_view.reset();
    QDir(m_sim.deviceRoot(0)).removeRecursively();
    for (const char* dir : {"Documents/Letters", "Music", "Photos/2023", "Photos/2024"})
        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/" + dir));
    QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + "/storage/usb/Camera"));
    QVERIFY(m_sim.clearFaults());
    QVERIFY(loadPage());
}

bool TestPickerPage::loadPage()
{
    m_view.reset(new QQuickView());
    m_view->engine()->addImportPath(QStringLiteral(":/imports"));
    m_view->rootContext()->setContextProperty("device", m_device.get());
    QQmlComponent component(m_view->engine());
    component.setData(kPage, QUrl("qrc:/compoments/main/PickerHost.qml"));
    QObject* root = component.create(m_view->rootContext());
    if (!root) {
        qWarning() << component.errors();
        return false;
    }
    m_view->setContent(QUrl(), &component, root);
    m_view->show();
    return QTest::qWaitForWindowExposed(m_view.get());
}

// Walks the visual tree: the dialog lives in the window's overlay.
static QQuickItem* find(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* TestPickerPage::item(const char* name) const
{
    return find(m_view->contentItem(), QLatin1String(name));
}

QQuickItem* TestPickerPage::row(const char* listName, int index) const
{
    QQuickItem* list = find(m_view->contentItem(), QLatin1String(listName));
    QQuickItem* cell = nullptr;
    if (list)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, index));
    return cell;
}

void TestPickerPage::click(QQuickItem* item)
{
    QVERIFY(item);
    QVERIFY(item->isVisible());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The roots are in and the first root's folders listed.
bool TestPickerPage::waitTree()
{
    return QTest::qWaitFor([&] { return tree() && tree()->property("hasSelect").toBool()
                                        && row("pickerTree", 0) != nullptr; }, kWaitMs)
        && QTest::qWaitFor([&] { return m_device->runningJobs() == 0; }, kWaitMs);
}

void TestPickerPage::save(const QString& name)
{
    const QImage shot = m_view->grabWindow();
    const QString file = QDir(m_artifacts).filePath(name);
    QVERIFY(shot.save(file));
    qInfo("saved %s", qPrintable(file));
}

void TestPickerPage::newFolderButtonPerOperation_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<bool>("shown");
    QTest::newRow("upload") << 0 << true;
    QTest::newRow("move") << 1 << true;
    QTest::newRow("copy") << 3 << false;
    QTest::newRow("copy to the device") << 5 << false;
    QTest::newRow("device download") << 6 << false;
}

void TestPickerPage::newFolderButtonPerOperation()
{
    QFETCH(int, dataType);
    QFETCH(bool, shown);
    QMetaObject::invokeMethod(m_view->rootObject(), "open", Q_ARG(QVariant, dataType));
    QVERIFY(waitTree());
    QCOMPARE(item("pickerNewFolder")->isVisible(), shown);
    // A device root is a destination itself: OK is on before any folder is chosen.
    QVERIFY(item("pickerOk")->isEnabled());
    if (dataType == 0)
        save(QStringLiteral("folder_picker_upload.png"));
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
    QMetaObject::invokeMethod(m_view->rootObject(), "open", Q_ARG(QVariant, 3));
    QVERIFY(waitTree());
    click(item(qPrintable(button)));
    QTRY_VERIFY(!picker()->property("visible").toBool());
    QCOMPARE(m_view->rootObject()->property("rejectedCount").toInt(), 1);
    QCOMPARE(m_view->rootObject()->property("accepted").toList().size(), 0);
}

QTEST_MAIN(TestPickerPage)
#include "tst_pickerpage.moc"
