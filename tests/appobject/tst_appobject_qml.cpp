// The application object as the pages see it: zrSdk in a QML engine, its
// properties read through bindings, written and called from QML, and a live
// translated text that follows a language switch.

#include "clientenv.h"
#include "devicesimfixture.h"

#include "models/file/newtipsmodel.h"
#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QMetaProperty>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Binds one QML property to each property of zrSdk, as the pages do.
const char kProbe[] = R"(
import QtQml 2.15
QtObject {
    property string title: zrSdk.title
    property string version: zrSdk.version
    property int versionCode: zrSdk.versionCode
    property bool isInitDB: zrSdk.isInitDB
    property string language: zrSdk.language
    property string savePath: zrSdk.savePath
    property string downloadPath: zrSdk.downloadPath
    property bool defaultPath: zrSdk.defaultPath
    property double cachedSize: zrSdk.cachedSize
    property int downTaskNum: zrSdk.downTaskNum
    property string bbsUrl: zrSdk.bbsUrl
    property var newTips: zrSdk.newTips
    property bool isLocalLogin: zrSdk.isLocalLogin
    property bool isReadLocalAcountInfo: zrSdk.isReadLocalAcountInfo
    property var extraExtlink: zrSdk.extraExtlink
}
)";

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TstAppObjectQml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readFromQml_data();
    void readFromQml();
    void writeFromQml_data();
    void writeFromQml();
    void callFromQml_data();
    void callFromQml();
    void versionReport_data();
    void versionReport();
    void languageSwitchRetranslatesLiveText();

private:
    // Evaluates a script with the probe as scope; fails the test on a script error.
    QVariant eval(const QString& script);
    QString substitute(QString text) const;

    QTemporaryDir m_data;
    QTemporaryDir m_folder; // a writable folder to offer
    DeviceSimFixture m_sim;
    QQmlApplicationEngine* m_engine = nullptr;
    ZandorilSdk* m_sdk = nullptr;
    std::unique_ptr<QObject> m_probe;
};

void TstAppObjectQml::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY(m_folder.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
}

void TstAppObjectQml::init()
{
    {
        // Every test starts from a fresh settings file in the test service mode.
        QSettings settings(CConfig::filePath(), QSettings::IniFormat);
        settings.clear();
        settings.setValue("Environment/App", 1);
        settings.sync();
    }
    QVERIFY(m_sim.clearRequests());
    m_engine = new QQmlApplicationEngine();
    m_sdk = new ZandorilSdk(nullptr);
    m_sdk->init(m_engine);
    QCOMPARE(m_engine->rootContext()->contextProperty("zrSdk").value<QObject*>(), m_sdk);

    QQmlComponent component(m_engine);
    component.setData(kProbe, QUrl("qrc:/appobject/Probe.qml"));
    m_probe.reset(component.create());
    QVERIFY2(m_probe, qPrintable(component.errorString()));
}

void TstAppObjectQml::cleanup()
{
    m_probe.reset();
    delete m_sdk; // before the engine, as at shutdown
    m_sdk = nullptr;
    delete m_engine;
    m_engine = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVariant TstAppObjectQml::eval(const QString& script)
{
    QQmlExpression expr(qmlContext(m_probe.get()), m_probe.get(), script);
    const QVariant value = expr.evaluate();
    if (expr.hasError())
        QTest::qFail(qPrintable(script + ": " + expr.error().toString()), __FILE__, __LINE__);
    return value;
}

// Placeholders in table rows for values only known at run time.
QString TstAppObjectQml::substitute(QString text) const
{
    text.replace("%FOLDERURL%", QUrl::fromLocalFile(m_folder.path()).toString());
    text.replace("%MISSINGURL%", QUrl::fromLocalFile(m_folder.filePath("no/such/folder")).toString());
    text.replace("%FOLDER%", m_folder.path());
    text.replace("%STANDARD%", Utils::getDownloadPath());
    return text;
}

void TstAppObjectQml::readFromQml_data()
{
    // read: a script over the probe's bindings; the same script is also run
    // straight on zrSdk. expected: its value on a fresh start in test mode.
    QTest::addColumn<QString>("read");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("title") << "title" << QVariant("Quorvella_test");
    QTest::newRow("version") << "version" << QVariant("3.1.3.19");
    QTest::newRow("versionCode") << "versionCode" << QVariant(31319);
    QTest::newRow("isInitDB") << "isInitDB" << QVariant(true);
    QTest::newRow("language before the start-up switch") << "language" << QVariant("");
    QTest::newRow("savePath") << "savePath" << QVariant("%STANDARD%");
    QTest::newRow("downloadPath") << "downloadPath" << QVariant("%STANDARD%");
    QTest::newRow("defaultPath") << "defaultPath" << QVariant(false);
    QTest::newRow("cachedSize") << "cachedSize" << QVariant(0.0);
    QTest::newRow("downTaskNum") << "downTaskNum" << QVariant(0);
    QTest::newRow("bbsUrl: test forum, no cookie over http")
        << "bbsUrl" << QVariant("http://bbs-test.quorvella.net:8089/?cookie=");
    QTest::newRow("newTips wMenuHome") << "newTips.wMenuHome" << QVariant(false);
    QTest::newRow("newTips wMenuDevice") << "newTips.wMenuDevice" << QVariant(false);
    QTest::newRow("newTips wMenuExtlink") << "newTips.wMenuExtlink" << QVariant(true);
    QTest::newRow("newTips dsMenuExtlink") << "newTips.dsMenuExtlink" << QVariant(true);
    QTest::newRow("isLocalLogin") << "isLocalLogin" << QVariant(false);
    QTest::newRow("isReadLocalAcountInfo") << "isReadLocalAcountInfo" << QVariant(false);
    QTest::newRow("extraExtlink shareId") << "extraExtlink.shareId" << QVariant("");
    QTest::newRow("extraExtlink code") << "extraExtlink.code" << QVariant("");
    QTest::newRow("extraExtlink url") << "extraExtlink.url" << QVariant("");
}

void TstAppObjectQml::readFromQml()
{
    QFETCH(QString, read);
    QFETCH(QVariant, expected);
    if (expected.type() == QVariant::String)
        expected = substitute(expected.toString());
    const QVariant bound = eval(read);
    const QVariant direct = eval("zrSdk." + read);
    QCOMPARE(bound, expected);
    QCOMPARE(direct, expected);
}

void TstAppObjectQml::writeFromQml_data()
{
    // property: written from QML with the script value; read: checked after
    // the write through the probe's binding and on zrSdk; emitted: emissions of
    // the property's notify signal; kept: a new application object reads the
    // same value from the settings.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<bool>("kept");
    QTest::newRow("defaultPath on") << "defaultPath" << "true" << "defaultPath" << QVariant(true) << 1 << true;
    QTest::newRow("defaultPath off") << "defaultPath" << "false" << "defaultPath" << QVariant(false) << 1 << true;
    QTest::newRow("isLocalLogin on") << "isLocalLogin" << "true" << "isLocalLogin" << QVariant(true) << 1 << false;
    QTest::newRow("isLocalLogin unchanged is still signalled")
        << "isLocalLogin" << "false" << "isLocalLogin" << QVariant(false) << 1 << false;
    QTest::newRow("isReadLocalAcountInfo on")
        << "isReadLocalAcountInfo" << "true" << "isReadLocalAcountInfo" << QVariant(true) << 1 << true;
    QTest::newRow("downloadPath writable folder URL")
        << "downloadPath" << "'%FOLDERURL%'" << "downloadPath" << QVariant("%FOLDER%") << 1 << true;
    QTest::newRow("downloadPath plain folder path")
        << "downloadPath" << "'%FOLDER%'" << "downloadPath" << QVariant("%FOLDER%") << 1 << true;
    QTest::newRow("downloadPath missing folder falls back")
        << "downloadPath" << "'%MISSINGURL%'" << "downloadPath" << QVariant("%STANDARD%") << 1 << true;
    QTest::newRow("extraExtlink any value clears, silently")
        << "extraExtlink" << "({shareId: 'S1', code: 'c', url: 'u'})" << "extraExtlink.shareId" << QVariant("") << 0
        << false;
}

void TstAppObjectQml::writeFromQml()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, read);
    QFETCH(QVariant, expected);
    QFETCH(int, emitted);
    QFETCH(bool, kept);
    if (expected.type() == QVariant::String)
        expected = substitute(expected.toString());

    const QMetaObject* meta = m_sdk->metaObject();
    const QMetaProperty prop = meta->property(meta->indexOfProperty(property.toLatin1()));
    QVERIFY(prop.isWritable());
    QVERIFY(prop.hasNotifySignal());
    QSignalSpy notify(m_sdk, QByteArray("2" + prop.notifySignal().methodSignature()).constData());
    QVERIFY(notify.isValid());

    eval("zrSdk." + property + " = " + substitute(value));
    QCOMPARE(notify.size(), emitted);
    QCOMPARE(eval(read), expected);
    QCOMPARE(eval("zrSdk." + read), expected);
    if (kept) {
        ZandorilSdk other;
        QCOMPARE(other.property(property.toLatin1()), expected);
    }
}

void TstAppObjectQml::callFromQml_data()
{
    // call: the script run from QML; signal and count: what zrSdk emits;
    // firstArg: the signal's first argument when given; read/expected: state
    // after the call, through the probe's bindings.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariant>("firstArg");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("clearNewTip WelcomeMenuExtlink")
        << "zrSdk.clearNewTip(3)" << QByteArray("newTipsChanged()") << 1 << QVariant() << "newTips.wMenuExtlink"
        << QVariant(false);
    QTest::newRow("clearNewTip DeviceSubMenuExtlink")
        << "zrSdk.clearNewTip(8)" << QByteArray("newTipsChanged()") << 1 << QVariant() << "newTips.dsMenuExtlink"
        << QVariant(false);
    QTest::newRow("setSavePath without default")
        << "zrSdk.setSavePath('%FOLDERURL%', false)" << QByteArray("savePathChanged()") << 1 << QVariant()
        << "savePath + '|' + downloadPath" << QVariant("%FOLDER%|%STANDARD%");
    QTest::newRow("setSavePath as default")
        << "zrSdk.setSavePath('%FOLDERURL%', true)" << QByteArray("downloadPathChanged()") << 1 << QVariant()
        << "savePath + '|' + downloadPath" << QVariant("%FOLDER%|%FOLDER%");
    QTest::newRow("setSavePath missing folder")
        << "zrSdk.setSavePath('%MISSINGURL%', true)" << QByteArray("sg_notifyStatus(int,QString,ToastLevel)") << 1
        << QVariant(1) << "savePath + '|' + downloadPath" << QVariant("%STANDARD%|%STANDARD%");
    QTest::newRow("calcCached on an empty cache") << "zrSdk.calcCached()" << QByteArray("cachedSizeChanged()") << 0
                                                  << QVariant() << "cachedSize" << QVariant(0.0);
    QTest::newRow("clearCached") << "zrSdk.clearCached()" << QByteArray("cachedSizeChanged()") << 0 << QVariant()
                                 << "cachedSize" << QVariant(0.0);
    QTest::newRow("loginDevice opens the local tab")
        << "zrSdk.loginDevice({deviceId: 'dev-1'}, 'me', 'secret')" << QByteArray("switchLocal(QVariantMap)") << 1
        << QVariant(QVariantMap{{"deviceId", "dev-1"}}) << "isLocalLogin" << QVariant(false);
    QTest::newRow("resetDeviceInfo") << "zrSdk.resetDeviceInfo()" << QByteArray("resetViewData()") << 1 << QVariant()
                                     << "" << QVariant();
    QTest::newRow("showLoading") << "zrSdk.showLoading()" << QByteArray("sg_showLoading()") << 1 << QVariant() << ""
                                 << QVariant();
    QTest::newRow("cancelLading") << "zrSdk.cancelLading()" << QByteArray("sg_cancelLading()") << 1 << QVariant()
                                  << "" << QVariant();
    QTest::newRow("wakupNotify") << "zrSdk.wakupNotify(true)" << QByteArray("sg_wakupNotify(bool)") << 1
                                 << QVariant(true) << "" << QVariant();
    QTest::newRow("notifyStatus with a level")
        << "zrSdk.notifyStatus(7, 'hello', 2)" << QByteArray("sg_notifyStatus(int,QString,ToastLevel)") << 1
        << QVariant(7) << "" << QVariant();
    QTest::newRow("addUploadFiles is accepted and does nothing")
        << "zrSdk.addUploadFiles({}, ['file:///tmp/a'])" << QByteArray("sg_showLoading()") << 0 << QVariant() << ""
        << QVariant();
    QTest::newRow("stopAllTask does nothing") << "zrSdk.stopAllTask()" << QByteArray("sg_showLoading()") << 0
                                              << QVariant() << "" << QVariant();
}

void TstAppObjectQml::callFromQml()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, signal);
    QFETCH(int, count);
    QFETCH(QVariant, firstArg);
    QFETCH(QString, read);
    QFETCH(QVariant, expected);
    if (expected.type() == QVariant::String)
        expected = substitute(expected.toString());

    QSignalSpy spy(m_sdk, QByteArray("2" + signal).constData());
    QVERIFY(spy.isValid());
    g_log.clear();
    g_previous = qInstallMessageHandler(captureLog);
    eval(substitute(call));
    qInstallMessageHandler(g_previous);
    QCOMPARE(spy.size(), count);
    // The password handed to the local login never reaches the log.
    QVERIFY(!g_log.join('\n').contains("secret"));
    if (firstArg.isValid())
        QCOMPARE(spy.at(0).at(0), firstArg);
    if (!read.isEmpty())
        QCOMPARE(eval(read), expected);
}

void TstAppObjectQml::versionReport_data()
{
    QTest::addColumn<bool>("localLogin");
    QTest::addColumn<int>("reports");
    QTest::newRow("cloud account reports its version") << false << 1;
    QTest::newRow("local login reports nothing") << true << 0;
}

void TstAppObjectQml::versionReport()
{
    QFETCH(bool, localLogin);
    QFETCH(int, reports);
    eval(QString("zrSdk.isLocalLogin = %1; zrSdk.appReport(); zrSdk.getLastVesion()")
             .arg(localLogin ? "true" : "false"));
    // The report and the version check run side by side on the worker pool,
    // so either may arrive first. A local login decides on the spot to send
    // no report: nothing is on its way once the check has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("latest").size(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("setVersion").size(), reports, 30000);
}

void TstAppObjectQml::languageSwitchRetranslatesLiveText()
{
    // A page text under the context of its file name, as qsTr gives it.
    QQmlComponent component(m_engine);
    component.setData("import QtQuick 2.15\nText { text: qsTr(\"m_devices\") }\n",
                      QUrl("qrc:/appobject/LeftPanel.qml"));
    std::unique_ptr<QObject> text(component.create());
    QVERIFY2(text, qPrintable(component.errorString()));
    QCOMPARE(text->property("text").toString(), QStringLiteral("m_devices")); // no catalogue loaded yet

    // Stored by a store of the client's own: it reaches the file by the data
    // folder's held descriptor, a name other stores see at once.
    CConfig().setAppLanguage("en");
    QTranslator translator;
    m_sdk->loadLanguage(&translator);
    QCOMPARE(m_sdk->language(), QStringLiteral("en"));
    QCOMPARE(text->property("text").toString(), QStringLiteral("Devices"));
    QCOMPARE(eval("language"), QVariant("en"));

    // The settings dialog writes the property; the text already shown follows.
    QSignalSpy changed(m_sdk, &ZandorilSdk::languageChanged);
    eval("zrSdk.language = 'zh_CN'");
    QCOMPARE(text->property("text").toString(), QStringLiteral("设备"));
    QCOMPARE(eval("language"), QVariant("zh_CN"));
    eval("zrSdk.language = 'en'");
    QCOMPARE(text->property("text").toString(), QStringLiteral("Devices"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("en"));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TstAppObjectQml)
#include "tst_appobject_qml.moc"
