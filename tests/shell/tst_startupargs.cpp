// Start-up arguments and app links: the command-line parser, messages of other
// launches, file-open requests and the Dock hooks of the application object.
#include "clientenv.h"
#include "devicesimfixture.h"

#include "models/extlink/extlinkurl.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"

#include <macdockiconhandler.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QFileOpenEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The first two are one link in two schemes: a read link reports its address in the https form, so
// rows starting from either expect kLink1Https. kLink2 differs in host, share id and code, so a
// result of Cd2 or q7W1 shows which link was taken.
const QString kLink1 = QStringLiteral("quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
const QString kLink1Https = QStringLiteral("https://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
const QString kLink2 = QStringLiteral("quorvella://app.s.quorvella.net/share?shareId=Cd2&code=q7W1");

// Text gathered by collect(). It is global because a Qt message handler is a plain function with
// no object to store into, so the test that reads it must clear it first.
QStringList g_messages;

// Nothing is passed on to the former handler, so log output disappears from the console while this
// one is installed. Type and context are dropped: only the text is searched.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

} // namespace

// All rows share one ZandorilSdk, so state left by one row reaches the next. init() clears just
// the waiting link; the time of the last window raise carries over, which is why tests that send
// messages wait for the raise instead of expecting it at once.
class TestStartupArgs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once before everything, cleanupTestCase() once at the end and
    // init() before each data row, not just before each test function.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void appLink_data();
    void appLink();
    void commandLine_data();
    void commandLine();
    void messageOfAnotherLaunch_data();
    void messageOfAnotherLaunch();
    void floodOfLaunchesRaisesTheWindowOnceAGap();
    void launchMessageKeepsTheList_data();
    void launchMessageKeepsTheList();
    void fileOpenRequest_data();
    void fileOpenRequest();
    void extractionCodeIsNeverLogged_data();
    void extractionCodeIsNeverLogged();
    void platformHooksRaiseOrQuit_data();
    void platformHooksRaiseOrQuit();

private:
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
};

void TestStartupArgs::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    // The services and the database path have to be set before the ZandorilSdk is built below, so
    // that it starts on the test server and the temporary folder. The tests connect no Dock hook
    // and install no event filter themselves: both must be in place when this function returns.
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    // Every row's message is logged, however fast the rows follow each other.
    ZandorilSdk::setLaunchLogRecords(1000);
    m_sdk.reset(new ZandorilSdk(nullptr));
    m_sdk->platformRelation();
}

void TestStartupArgs::cleanupTestCase()
{
    // Destroyed here, while the server and the temporary folder still exist; those two are members
    // that live until the test object itself goes.
    m_sdk.reset();
}

void TestStartupArgs::init()
{
    // Without this a row expecting Ab1 could pass on the link left by the row before it, and a row
    // expecting no link could fail for the same reason.
    m_sdk->setExtraExtlink(QVariantMap());
}

// A refused link is described by three empty strings, so a row also proves that no part of a
// rejected text leaks into the result.
void TestStartupArgs::appLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shareId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("url");

    QTest::newRow("link") << kLink1 << "Ab1" << "x9Z2" << kLink1Https;
    QTest::newRow("one trailing slash dropped") << kLink1 + "/" << "Ab1" << "x9Z2" << kLink1Https;
    // Decoding %3F, %3D and %26 gives "?", "=" and "&", so the text becomes
    // share?shareId=Ab1&code=x9Z2 and must read exactly like the plain link.
    QTest::newRow("percent-encoded query")
        << "quorvella://s.quorvella.net/share%3FshareId%3DAb1%26code%3Dx9Z2" << "Ab1" << "x9Z2" << kLink1Https;
    QTest::newRow("without code") << "quorvella://s.quorvella.net/share?shareId=Ab1" << "Ab1" << ""
                                  << "https://s.quorvella.net/share?shareId=Ab1";
    // The code and the address are still filled in here, although the link does not count as valid
    // without a share id.
    QTest::newRow("without share id") << "quorvella://s.quorvella.net/share?code=x9Z2" << "" << "x9Z2"
                                      << "https://s.quorvella.net/share?code=x9Z2";
    // The address "Create share link" copies opens the same link.
    QTest::newRow("https form") << kLink1Https << "Ab1" << "x9Z2" << kLink1Https;
    QTest::newRow("https form, other host") << "https://elsewhere.example/share?shareId=Ab1&code=x9Z2" << ""
                                            << "" << "";
    QTest::newRow("http form") << "http://s.quorvella.net/share?shareId=Ab1&code=x9Z2" << "" << "" << "";
    // A link with more words behind it is no link, whatever it starts with.
    QTest::newRow("words after the link") << kLink1 + " --argument " + kLink2 << "" << "" << "";
    QTest::newRow("space in the code") << kLink1 + " tail9" << "" << "" << "";
    QTest::newRow("encoded space in the code") << kLink1 + "%20tail9" << "" << "" << "";
    QTest::newRow("path /share/") << "quorvella://s.quorvella.net/share/?shareId=Ab1&code=x9Z2" << "" << ""
                                  << "";
    QTest::newRow("no query") << "quorvella://s.quorvella.net/share" << "" << "" << "";
    // This host contains the right domain but ends in another one, so a check by prefix or by
    // substring would wrongly accept it. The domain has to be the end of the host.
    QTest::newRow("host outside the domain") << "quorvella://s.quorvella.net.evil.example/share?shareId=Ab1" << ""
                                             << "" << "";
    QTest::newRow("bare domain as host") << "quorvella://quorvella.net/share?shareId=Ab1" << "" << "" << "";
    QTest::newRow("not a url") << "/share" << "" << "" << "";
}

void TestStartupArgs::appLink()
{
    QFETCH(QString, text);
    QFETCH(QString, shareId);
    QFETCH(QString, code);
    QFETCH(QString, url);
    const ExtlinkUrl link = ExtlinkUrl::from(text);
    QCOMPARE(link.shareId, shareId);
    QCOMPARE(link.code, code);
    QCOMPARE(link.url, url);
    // Validity hangs on the share id alone: a link without a code is valid, one with a code but no
    // id is not.
    QCOMPARE(link.valid(), !shareId.isEmpty());
}

void TestStartupArgs::commandLine_data()
{
    QTest::addColumn<QString>("before");       // a link waiting already, or ""
    QTest::addColumn<QStringList>("args");     // after the program path
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shareId");      // of the pending link afterwards
    QTest::addColumn<int>("signalCount");

    QTest::newRow("-a") << "" << QStringList{"-a", kLink1} << true << "Ab1" << 1;
    QTest::newRow("--argument=") << "" << QStringList{"--argument=" + kLink1} << true << "Ab1" << 1;
    QTest::newRow("--argument") << "" << QStringList{"--argument", kLink1} << true << "Ab1" << 1;
    QTest::newRow("-argument") << "" << QStringList{"-argument", kLink1} << true << "Ab1" << 1;
    // One signal for two values: the last one is picked before anything is set, rather than both
    // links being applied in turn.
    QTest::newRow("last value wins") << "" << QStringList{"-a", kLink1, "-a", kLink2} << true << "Cd2" << 1;
    QTest::newRow("no arguments") << "" << QStringList() << true << "" << 0;
    QTest::newRow("help accepted") << "" << QStringList{"--help"} << true << "" << 0;
    QTest::newRow("-h accepted") << "" << QStringList{"-h"} << true << "" << 0;
    QTest::newRow("version accepted") << "" << QStringList{"--version", "-a", kLink1} << true << "Ab1" << 1;
    // The link behind the unknown option is good by itself. It is dropped because a line that
    // fails to parse is refused as a whole.
    QTest::newRow("unknown option rejects the link") << "" << QStringList{"--foo", "-a", kLink1} << false << ""
                                                     << 0;
    QTest::newRow("-a without value") << "" << QStringList{"-a"} << false << "" << 0;
    QTest::newRow("new link replaces") << kLink1 << QStringList{"-a", kLink2} << true << "Cd2" << 1;
    QTest::newRow("https form") << "" << QStringList{"-a", kLink1Https} << true << "Ab1" << 1;
    // "accepted" speaks of the command line, not of the link. The options parse well here, so the
    // result is true, yet the unreadable link neither replaces Ab1 nor emits the signal.
    QTest::newRow("invalid link keeps the waiting one")
        << kLink1 << QStringList{"-a", "https://elsewhere.example/share?shareId=Zz9"} << true << "Ab1" << 0;
    QTest::newRow("value without /share keeps it") << kLink1 << QStringList{"-a", "open"} << true << "Ab1" << 0;
    QTest::newRow("rejected line keeps it") << kLink1 << QStringList{"--foo"} << false << "Ab1" << 0;
    QTest::newRow("positional words ignored") << "" << QStringList{kLink1} << true << "" << 0;
}

void TestStartupArgs::commandLine()
{
    QFETCH(QString, before);
    QFETCH(QStringList, args);
    QFETCH(bool, accepted);
    QFETCH(QString, shareId);
    QFETCH(int, signalCount);

    // The waiting link is put in place before the spy exists, so its own change signal is not
    // counted in signalCount.
    if (!before.isEmpty())
        QVERIFY(m_sdk->parseStartup(QStringList{"zandoril", "-a", before}));
    QSignalSpy changed(m_sdk.get(), &ZandorilSdk::extraExtlinkChanged);
    QCOMPARE(m_sdk->parseStartup(QStringList{"/opt/zandoril"} + args), accepted);
    QCOMPARE(m_sdk->extraExtlink().value("shareId").toString(), shareId);
    // The share id alone could not tell a link that was kept from one that was set again to the
    // same value; a count of 0 does.
    QCOMPARE(changed.size(), signalCount);
}

void TestStartupArgs::messageOfAnotherLaunch_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shareId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused"); // the window is told a link could not be read

    // Builds the message the way another launch would, program path first, so the rows cover
    // launchMessage() and the reading side together.
    auto launch = [](const QStringList& args) { return ZandorilSdk::launchMessage(QStringList{"/opt/zandoril"} + args); };
    QTest::newRow("link") << launch({"-a", kLink1}) << "Ab1" << "x9Z2" << false;
    QTest::newRow("copied https address") << launch({"--argument", kLink1Https}) << "Ab1" << "x9Z2" << false;
    QTest::newRow("only the program") << launch({}) << "" << "" << false;
    QTest::newRow("empty message") << QByteArray() << "" << "" << false;
    QTest::newRow("unknown option") << launch({"--x", "-a", kLink1}) << "" << "" << true;
    // An empty value counts as no link at all, so the user is told nothing; a value that is
    // present but unreadable is reported as refused.
    QTest::newRow("empty value") << launch({"-a", ""}) << "" << "" << false;
    QTest::newRow("link that cannot be read") << launch({"-a", "https://elsewhere.example/share?shareId=Q1"}) << ""
                                              << "" << true;
    // Arguments arrive as they were given: a link's text is never split into
    // more arguments, so the second link inside it is not opened either.
    QTest::newRow("a link holding another")
        << launch({"-a", kLink1 + " --argument " + kLink2}) << "" << "" << true;
    QTest::newRow("program path with spaces") << ZandorilSdk::launchMessage({"/opt/my apps/zandoril", "-a", kLink2})
                                              << "Cd2" << "q7W1" << false;
}

void TestStartupArgs::messageOfAnotherLaunch()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shareId);
    QFETCH(QString, code);
    QFETCH(bool, refused);

    // Both spies must exist before the message is delivered, because the signals may be emitted
    // inside the call. Each row expects one raise, even for an empty message or a refused link.
    QSignalSpy raise(m_sdk.get(), &ZandorilSdk::raiseWindow);
    QSignalSpy told(m_sdk.get(), &ZandorilSdk::extraExtlinkRefused);
    m_sdk->receivedMessage(3, message);
    // At once, or when the gap after the last row's raise has passed.
    QTRY_COMPARE_WITH_TIMEOUT(raise.size(), 1, 5000);
    QCOMPARE(m_sdk->extraExtlink().value("shareId").toString(), shareId);
    QCOMPARE(m_sdk->extraExtlink().value("code").toString(), code);
    QCOMPARE(told.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY(!told.first().first().toString().isEmpty());
}

void TestStartupArgs::floodOfLaunchesRaisesTheWindowOnceAGap()
{
    const QByteArray message = ZandorilSdk::launchMessage({"/opt/zandoril", "-a", kLink1});
    QSignalSpy raise(m_sdk.get(), &ZandorilSdk::raiseWindow);
    // This first message uses up whatever gap an earlier test left behind. Once its raise is seen
    // a fresh gap is running, and the flood below falls into it.
    m_sdk->receivedMessage(4, message);
    QTRY_COMPARE_WITH_TIMEOUT(raise.size(), 1, 5000);
    QElapsedTimer sinceRaise;
    sinceRaise.start();

    // Hundreds more at once: each is taken, the window rises once more after the gap.
    for (int i = 0; i < 300; ++i) {
        // Emptied on each pass, so that finding Ab1 afterwards proves this very message was taken
        // and not an earlier one.
        m_sdk->setExtraExtlink(QVariantMap());
        m_sdk->receivedMessage(4, message);
        QCOMPARE(m_sdk->extraExtlink().value("shareId").toString(), QStringLiteral("Ab1"));
    }
    // Checked only if the loop was quicker than the gap. On a slow machine the second raise may
    // already be due, and a count of 2 would then be correct.
    if (sinceRaise.elapsed() < ZandorilSdk::kRaiseGapMs)
        QCOMPARE(raise.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(raise.size(), 2, 5000);
}

void TestStartupArgs::launchMessageKeepsTheList_data()
{
    QTest::addColumn<QStringList>("arguments");
    // An empty list has to come back empty, not as a list holding one empty word, which is what
    // splitting an empty text would give.
    QTest::newRow("none") << QStringList();
    QTest::newRow("program only") << QStringList{"/opt/zandoril"};
    QTest::newRow("spaces kept inside") << QStringList{"/opt/my apps/zandoril", "-a", kLink1 + " --argument " + kLink2};
    // Empty words hold positions: if they were dropped, "b" would move up and become the value of
    // --argument.
    QTest::newRow("empty words kept") << QStringList{"/opt/zandoril", "", "--argument", "", "b"};
    QTest::newRow("not ASCII") << QStringList{"/opt/zandoril", QStringLiteral("文件 é")};
}

void TestStartupArgs::launchMessageKeepsTheList()
{
    QFETCH(QStringList, arguments);
    QCOMPARE(ZandorilSdk::launchArguments(ZandorilSdk::launchMessage(arguments)), arguments);
}

// Each row fills either the URL or the file; an empty URL makes the test build the event from the
// file path. A plain file still raises the window but leaves no link waiting.
void TestStartupArgs::fileOpenRequest_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("raised");
    QTest::addColumn<QString>("shareId");

    QTest::newRow("app link") << QUrl(kLink1) << QString() << 1 << "Ab1";
    // The platform gives a URL for plain files too; it is no link.
    QTest::newRow("plain file") << QUrl() << QStringLiteral("/tmp/photo.jpg") << 1 << "";
    QTest::newRow("https link") << QUrl(kLink1Https) << QString() << 1 << "Ab1";
}

void TestStartupArgs::fileOpenRequest()
{
    QFETCH(QUrl, url);
    QFETCH(QString, file);
    QFETCH(int, raised);
    QFETCH(QString, shareId);

    QSignalSpy raise(m_sdk.get(), &ZandorilSdk::raiseWindow);
    std::unique_ptr<QFileOpenEvent> event(url.isEmpty() ? new QFileOpenEvent(file) : new QFileOpenEvent(url));
    // The filter sits on the application and lets the event through.
    QCoreApplication::sendEvent(QCoreApplication::instance(), event.get());
    QTRY_COMPARE_WITH_TIMEOUT(raise.size(), raised, 5000);
    QCOMPARE(m_sdk->extraExtlink().value("shareId").toString(), shareId);

    // Other events pass untouched.
    QEvent other(QEvent::User);
    // False means the filter does not consume the event, so it goes on to its receiver. The filter
    // is called directly here to see that return value.
    QCOMPARE(m_sdk->eventFilter(QCoreApplication::instance(), &other), false);
    QCOMPARE(raise.size(), raised);
}

void TestStartupArgs::extractionCodeIsNeverLogged_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("taken"); // whether the client takes it as a share link

    // The same link in every spelling a parser may read, on every road in. A
    // file-open request hands a URL, which decodes what needs no encoding ("%73").
    struct Spelling {
        const char* name;
        QString link;
        bool taken;
        bool takenFromFileOpen;
    };
    // Worked through: "%73" is "s", so a URL object turns "%73hare" into "share" and the link is
    // taken from a file-open request, while the command line sees the raw text and refuses it.
    // "%2573" decodes once to "%73", which is still not "share", so it is refused on each road.
    const QList<Spelling> spellings{
        {"plain", kLink1, true, true},
        {"path encoded", QStringLiteral("quorvella://s.quorvella.net/%73hare?shareId=Ab1&code=x9Z2"), false, true},
        {"path encoded twice", QStringLiteral("quorvella://s.quorvella.net/%2573hare?shareId=Ab1&code=x9Z2"), false,
         false},
        {"key encoded", QStringLiteral("quorvella://s.quorvella.net/share?shareId=Ab1&%63ode=x9Z2"), true, true},
        {"all encoded", QStringLiteral("quorvella%3A%2F%2Fs.quorvella.net%2Fshare%3FshareId%3DAb1%26code%3Dx9Z2"),
         false, false},
        {"https form", kLink1Https, true, true},
        // What follows a space belongs to the code: it is no more shown than the code.
        {"words after the code", kLink1 + QStringLiteral(" tail9"), false, false},
        {"other host", QStringLiteral("quorvella://elsewhere.example/share?shareId=Ab1&code=x9Z2"), false, false},
    };
    // The position in this array is the road number that the test branches on, so the order must
    // match there. Three roads with eight spellings give 24 rows.
    const char* roads[] = {"command line", "another launch", "file open"};
    for (int road = 0; road < 3; ++road) {
        for (const Spelling& spelling : spellings)
            QTest::addRow("%s, %s", roads[road], spelling.name)
                << road << spelling.link << (road == 2 ? spelling.takenFromFileOpen : spelling.taken);
    }
}

void TestStartupArgs::extractionCodeIsNeverLogged()
{
    QFETCH(int, road);
    QFETCH(QString, link);
    QFETCH(bool, taken);
    g_messages.clear();
    m_sdk->setExtraExtlink(QVariantMap());
    // The collector is installed around the one call under test and removed before the first
    // check. A failing check returns from the function at once, and would otherwise leave later
    // output swallowed.
    QtMessageHandler previous = qInstallMessageHandler(collect);
    if (road == 0) {
        // The result is not checked, since refused links matter here as much as accepted ones: a
        // message about a refusal could quote the code too.
        m_sdk->parseStartup(QStringList{"zandoril", "--argument=" + link});
    } else if (road == 1) {
        m_sdk->receivedMessage(1, ZandorilSdk::launchMessage({"zandoril", "-a", link}));
    } else {
        QFileOpenEvent event{QUrl(link, QUrl::TolerantMode)};
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    qInstallMessageHandler(previous);

    QCOMPARE(m_sdk->extraExtlink().value("code").toString(), taken ? QStringLiteral("x9Z2") : QString());
    const QString all = g_messages.join('\n');
    QVERIFY2(!all.contains("x9Z2"), qPrintable(all));
    QVERIFY2(!all.contains("tail9"), qPrintable(all));
    // Guards the two checks above, which would also pass if nothing were logged. Each spelling
    // contains Ab1, so each row must produce a message; this relies on the high record limit set
    // in initTestCase().
    QVERIFY2(all.contains("Ab1"), qPrintable(all)); // the share id is what identifies it
}

void TestStartupArgs::platformHooksRaiseOrQuit_data()
{
    QTest::addColumn<int>("hook");
    QTest::addColumn<int>("raised");
    QTest::addColumn<int>("quit");
    QTest::newRow("dock click") << 0 << 1 << 0;
    QTest::newRow("dock quit") << 1 << 0 << 1;
    QTest::newRow("instance started") << 2 << 1 << 0;
}

void TestStartupArgs::platformHooksRaiseOrQuit()
{
    QFETCH(int, hook);
    QFETCH(int, raised);
    QFETCH(int, quit);

    QSignalSpy raise(m_sdk.get(), &ZandorilSdk::raiseWindow);
    QSignalSpy quitting(m_sdk.get(), &ZandorilSdk::quitWindow);
    // The Dock signals are emitted from outside, as the platform handler would do it, so a row
    // also fails if the ZandorilSdk is not connected to them.
    if (hook == 0)
        emit MacDockIconHandler::instance()->dockIconClicked();
    else if (hook == 1)
        emit MacDockIconHandler::instance()->dockIconQuit();
    else
        m_sdk->instanceStarted();
    // Compared at once, without waiting: these raises come straight from the hook and are not held
    // back by the gap that spaces out the raises of launch messages.
    QCOMPARE(raise.size(), raised);
    QCOMPARE(quitting.size(), quit);
}

// The tests send events to the application object, so this main has to create one before they run.
QTEST_MAIN(TestStartupArgs)
#include "tst_startupargs.moc"
