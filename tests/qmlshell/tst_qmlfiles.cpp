// Every QML file the client ships: each one compiles without an error or a
// warning from the QML engine, and the main window comes up, with the
// application object published as the client publishes it, without one. The
// pages and widgets other parts of the client and its users know by name are
// each at their place, under their name.
//
// Files that use types later work builds are listed in kNotBuiltYet; the test
// fails when a listed file compiles, so the list only ever shrinks.

#include "clientenv.h"
#include "devicesimfixture.h"

#include "storages/dbhelp.h"
#include "storages/qmlregistration.h"
#include "storages/zandorilsdk.h"
#include "zrresources.h"

#include <QtCore/QDirIterator>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

// Qt's record of which metatypes are QML value types (exported private API).
// It keeps its answer per type id, also after the type is unregistered.
class QQmlValueTypeFactory {
public:
    static bool isValueType(int);
};

namespace {

// Pages whose types are not built yet: "file" -> the type they wait for.
const QMap<QString, QString> kNotBuiltYet{};

// The pages and widgets known by name, by resource folder: the name is the
// file's, the folder is where the pages of its area live.
const QList<QPair<QString, QStringList>> kNamedPieces{
    {"compoments/base", {"AppUpgrade", "BaseField", "BaseInput", "BaseText", "RoundBorder", "SKAlertView",
        "SKBaseAlertView", "SKBreadCrumbs2", "SKButton", "SKCircleIndicator", "SKCircularProgress", "SKCrumbsView",
        "SKDefaultView", "SKDelayTimer", "SKDotNumView", "SKDownFolderView", "SKDragDrop", "SKFolderView",
        "SKHeadImgView", "SKIconButton", "SKIconCheckBox", "SKIconLink", "SKIconMenu", "SKImgButton",
        "SKImgCheckBox", "SKInfoTip", "SKInputTextButton", "SKLabelButton", "SKLineTextEdit", "SKLinkButton",
        "SKLoadView", "SKMessage", "SKPasswordEdit", "SKPhotoPreview", "SKProgress", "SKRadiusImg", "SKRadiusRect",
        "SKRotationView", "SKSearch", "SKSlider", "SKTextAreaButton", "SKTextButton", "ZrToolTip"}},
    {"compoments/base/Cell", {"SKFDiskCell", "SKFFolderCell"}},
    {"compoments/base/CodeView", {"SKCodeNumView", "SKCodeView"}},
    {"compoments/base/Dialog", {"AlertFootView", "AlertHeadView", "DialogButton", "DialogTitle", "HeadBackButton",
        "SKDialog"}},
    {"compoments/base/TabView", {"SKTabItemView", "SKTabView"}},
    {"compoments/device", {"CellLineText", "CellUserItemView", "DataLineSwitchView", "DataLineText",
        "DeviceBaseView", "DeviceDelegate", "DeviceGrid", "DeviceInfoPanel", "DevicePage", "DeviceProgress",
        "DeviceUserView", "GroupUserAlertView", "GroupUserListCellView", "GroupUserListTitleView",
        "RenameUserAlertView", "SafeCodeAlertView", "TabButtonView", "TabMenuView", "UserDataView",
        "UserGroupCellView", "UserGroupHeadView", "UserGroupListView", "UserGroupPanel", "UserGroupSubCellView",
        "UserGroupSubListView", "UserInfoPanel", "UserInfoView", "UserListDataView", "UserManagerPanel"}},
    {"compoments/extlink/Alert", {"AddExtlinkAlert", "CheckExtlinkAlert", "CreateExtlinkAlert", "ShareExtlinkAlert"}},
    {"compoments/extlink", {"ExtlinkPage"}},
    {"compoments/extlink/Page", {"ExtDownloadPage", "ExtExtlinkPage", "ExtFinishPage"}},
    {"compoments/extlink/View", {"ExtBodyPanel", "ExtNavView", "ExtToolView", "ExtlinkFileListPage",
        "ExtlinkListPage"}},
    {"compoments/file", {"AllPage", "DocPage", "LabelPage", "RecyclePage", "SafeBoxPage", "SambaPage", "UsbPage"}},
    {"compoments/file/Page/Cell", {"CellGroupView"}},
    {"compoments/file/Page", {"CellComposeView", "CellGridItem", "CellGridView", "CellHeadBar", "CellListItem",
        "CellListView", "CellSortText", "CellStatusBar", "CopyDiskLabel", "CopyDiskList", "CopyToDialog",
        "DefaultLabel", "DeleteDialog", "DiskButton", "DiskLabel", "DiskList", "ExtlinkPage", "LabelCell",
        "LabelList", "NewFolderDialog", "NewLabelDialog", "PG_BreadCAndDiskPanel", "PG_BreadCPanel", "PG_DataPanel",
        "PG_MenuPanel", "PG_TabPanel", "RenameDialog", "SafeBoxSettingPassword", "SelectLabelDialog"}},
    {"compoments/file/Page/View", {"AllDataView", "CollectDataView", "DefaultView", "DocDataView", "LabelDataView",
        "MusicDataView", "PictureDataView", "RecycleDataView", "SafeBoxAuth", "SafeBoxDataView", "SambaDataView",
        "SearchDataView", "StartupSafeBox", "UsbDataView", "VideoDataView"}},
    {"compoments/home", {"HPMenuPop", "HP_MenuPanel", "HomePage"}},
    {"compoments/local_login", {"DeviceLocalPage", "GuideImage", "GuideText", "LocalAcountInfoView",
        "LocalAcountPage", "LocalDeviceListPage", "LocalLoginAerltView", "LocalLoginPage", "LocalPwdInfoPage"}},
    {"compoments/login", {"Account", "AppQRCode", "DotView", "ImgCodeAlertView", "LoginPage", "LoginPanel",
        "PlayPicture", "QRCode", "ScanOKView", "ScanTimeoutView", "VerifyCodeView", "VerifyImgView"}},
    {"compoments/main", {"MainPage", "NoDevicePage"}},
    {"compoments/main/View", {"DeviceRightMenuView", "DeviceSizeView", "DocDownView", "NetworkStateView",
        "SettingsDialog", "TabMenu", "UserButton"}},
    {"compoments/media/Picture", {"PicButton", "PicturePreview", "PictureTool"}},
    {"compoments/media/Video", {"VideoPlayer", "ZrControl", "ZrControlProgress", "ZrMedia", "ZrPlayList",
        "ZrPlayMultiple"}},
    {"compoments/menu", {"AllPopupMenu", "AllRightMenu", "ExtlinkFilePopupMenu", "ExtlinkFileRightMenu",
        "LabelPopupMenu", "LabelRightMenu", "MenuBase", "MenuLine", "PubFilePopupMenu", "PubFileRightMenu",
        "PubGroup2RightMenu", "PubGroupRightMenu", "PubUserAuthRightMenu", "RecyclePopupMenu", "RecycleRightMenu",
        "SKBgButton", "SafePopupMenu", "SafeRightMenu", "ShareRightMenu", "ShareToolMenu", "TextRightMenu",
        "ToolViewBase", "UpRightMenuView", "UploadMenu", "UsbPopupMenu", "UsbRightMenu", "UserGroupDetailRightMenu",
        "UserGroupDetailToolMenu", "UserGroupRightMenu"}},
    {"compoments/navigation", {"LeftPanel"}},
    {"compoments/pubgroup", {"AddGroupAlert", "AddGroupUserAlert", "EditerGroupUserAlert", "PBNavView",
        "PBStatusView", "PBToolView", "PBUserToolView", "PubGroupFileListPage", "PubGroupListPage", "PubGroupPage",
        "PubSearchFileListPage"}},
    {"compoments/share", {"PG_StatusPanl", "SH_AllDataView", "SH_DataView", "SH_DirDataView", "SH_MenuPanel",
        "SH_NavView", "SH_SearchDataView", "SH_ToolBarView", "ShareFileAlertView", "SharePage",
        "ShareUserAllFilePage", "ShareUserFilePage"}},
    {"compoments/tabbar", {"MainLayout", "SKTabButton2", "WelcomePage"}},
    {"compoments/transfer", {"CopyFileFailListAlert", "FileCopyView", "SmartDownPage", "TSFailTaskAlert",
        "TransferPage"}},
    {"imports/Zandoril/Theme", {"Theme"}},
};

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

class WarningCollector {
public:
    WarningCollector()
    {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
    }
    ~WarningCollector() { qInstallMessageHandler(g_previous); }
    QString all() const { return g_warnings.join(QLatin1Char('\n')); }
};

QStringList shippedQmlFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QStringList{QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own resources (its controls' styles) are not ours to check.
        if (!path.startsWith(QLatin1String(":/qt-project.org")))
            files << path.mid(2);
    }
    files.sort();
    return files;
}

// Takes count fresh metatype ids, has QML record each as no value type, and
// frees them again: types registered later reuse these ids. That is what a
// process meets after engines whose components came and went.
bool leaveFreedTypeIdsBehind(int count)
{
    QVector<int> ids;
    for (int i = 0; i < count; ++i) {
        const int id = QMetaType::registerNormalizedType(
            "ZrFreedType" + QByteArray::number(i) + '*', QtMetaTypePrivate::QMetaTypeFunctionHelper<void*>::Destruct,
            QtMetaTypePrivate::QMetaTypeFunctionHelper<void*>::Construct, int(sizeof(void*)),
            QMetaType::MovableType, nullptr);
        if (id == QMetaType::UnknownType || QQmlValueTypeFactory::isValueType(id))
            return false;
        ids << id;
    }
    for (int id : ids) {
        if (!QMetaType::unregisterType(id))
            return false;
    }
    return true;
}

// The client's main window as the client brings it up.
struct MainWindow {
    MainWindow()
    {
        // Quitting is observed, not performed.
        QObject::disconnect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
        sdk->init(&engine);
        engine.addImportPath(QStringLiteral(":/imports"));
        engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
        if (engine.rootObjects().size() == 1)
            window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }
    // Torn down as the client goes: window, application object, engine.
    ~MainWindow()
    {
        qDeleteAll(engine.rootObjects());
        sdk.reset();
    }
    QObject* tray() const
    {
        const auto children = window->findChildren<QObject*>();
        for (QObject* child : children) {
            if (qstrcmp(child->metaObject()->className(), "QQuickPlatformSystemTrayIcon") == 0)
                return child;
        }
        return nullptr;
    }

    QQmlApplicationEngine engine;
    std::unique_ptr<ZandorilSdk> sdk{new ZandorilSdk(nullptr)};
    QQuickWindow* window = nullptr;
};

} // namespace

class TstQmlFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void trayShowsWithItsIconAfterTypesCameAndWent();
    void everyFileCompiles_data();
    void everyFileCompiles();
    void everyNamedPieceIsInItsPlace_data();
    void everyNamedPieceIsInItsPlace();
    void mainWindowComesUpWithoutWarnings();

private:
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
};

void TstQmlFiles::initTestCase()
{
    zrInitResources();
    // The types every page may use, as the application object registers them.
    registerZandorilQmlTypes();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/App", 1);
    // Discovery replies on a free port: other tests bring up clients at the same time.
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.sync();
    // The listed pages must still exist: a page that went away leaves the list.
    const QStringList files = shippedQmlFiles();
    for (auto it = kNotBuiltYet.cbegin(); it != kNotBuiltYet.cend(); ++it)
        QVERIFY2(files.contains(it.key()), qPrintable(it.key() + " is listed but not shipped"));
}

void TstQmlFiles::everyFileCompiles_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = shippedQmlFiles();
    QVERIFY(files.contains(QStringLiteral("main.qml")));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TstQmlFiles::everyFileCompiles()
{
    QFETCH(QString, file);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));

    WarningCollector warnings;
    QQmlComponent component(&engine);
    QFile source(QStringLiteral(":/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QStringList parts = file.split(QLatin1Char('/'));
    if (source.readAll().contains("pragma Singleton") && parts.first() == QLatin1String("imports")) {
        // A singleton is reached through its module, as the pages reach it.
        const QString module = parts.mid(1, parts.size() - 2).join(QLatin1Char('.'));
        const QString type = QFileInfo(file).baseName();
        component.setData(QStringLiteral("import QtQml 2.15\nimport %1 1.0\nQtObject { property var probe: %2 }\n")
                              .arg(module, type)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/probe/Singleton.qml")));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe && probe->property("probe").value<QObject*>(), qPrintable(component.errorString()));
    } else {
        component.loadUrl(QUrl(QStringLiteral("qrc:/") + file));
    }
    const QString errors = component.errorString();
    const bool clean = component.isReady() && g_warnings.isEmpty();
    if (kNotBuiltYet.contains(file)) {
        QVERIFY2(!clean, qPrintable(file + " compiles now: take it off the list of pages not built yet"));
        return;
    }
    QVERIFY2(component.isReady(), qPrintable(errors));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

void TstQmlFiles::everyNamedPieceIsInItsPlace_data()
{
    QTest::addColumn<QString>("file");
    for (const auto& folder : kNamedPieces)
        for (const QString& name : folder.second)
            QTest::newRow(qPrintable(folder.first + "/" + name)) << folder.first + "/" + name + ".qml";
}

void TstQmlFiles::everyNamedPieceIsInItsPlace()
{
    QFETCH(QString, file);
    QFile source(QStringLiteral(":/") + file);
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file + " is not shipped"));
    if (source.readAll().contains("pragma Singleton"))
        return; // reached through its module, as everyFileCompiles loads it
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));
    WarningCollector warnings;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/") + file));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

void TstQmlFiles::mainWindowComesUpWithoutWarnings()
{
    WarningCollector warnings;
    {
        MainWindow main;
        QVERIFY(main.window);
        QVERIFY(QTest::qWaitForWindowExposed(main.window));
        // Signed in: the main layout with its home tab and navigation.
        QMetaObject::invokeMethod(main.window, "login");
        QTRY_VERIFY_WITH_TIMEOUT(main.window->findChild<QObject*>(QStringLiteral("tabBar")), 10000);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

// The tray's picture reaches it whatever ids its types were given: this must
// run before anything loads the platform module, which registers its types
// once a process. Everything else the window imports is loaded first, so that
// only the platform module's types take the freed ids.
void TstQmlFiles::trayShowsWithItsIconAfterTypesCameAndWent()
{
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(":/imports"));
        QQmlComponent imports(&engine);
        imports.setData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\nimport QtQuick.Window 2.15\n"
                        "import Zandoril.Core 1.0\nimport Zandoril.Theme 1.0\n"
                        "Item { Button {} Menu { MenuItem {} } }\n",
                        QUrl(QStringLiteral("qrc:/probe/Imports.qml")));
        std::unique_ptr<QObject> loaded(imports.create());
        QVERIFY2(loaded, qPrintable(imports.errorString()));
    }
    QVERIFY(leaveFreedTypeIdsBehind(400));

    WarningCollector warnings;
    {
        MainWindow main;
        QVERIFY(main.window);
        QObject* tray = main.tray();
        QVERIFY(tray);
        // The picture the client ships for this system.
        const QUrl icon = tray->property("iconSource").toUrl();
        QVERIFY2(icon.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + icon.path()),
                 qPrintable(icon.toString()));
        QVERIFY(tray->property("visible").toBool());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

QTEST_MAIN(TstQmlFiles)
#include "tst_qmlfiles.moc"
