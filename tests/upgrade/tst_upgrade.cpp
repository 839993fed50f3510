// The client upgrade against the test device server: which version answers
// make the application object offer an upgrade, and which transfers end in a
// package (only complete ones, over https) and which leave none and say why;
// the upgrader's own words follow a switch of the language.
#include "upgradetestsupport.h"

#include "clientwindow.h"

#include "storages/zandorilsdk.h"
#include "storages/zandorilupgrade.h"
#include "storages/zandoriluser.h"
#include "utils/languageswitch.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace upgradetest;

namespace {

const qint64 kPackageSize = 3 * 1024 * 1024 + 123;   // several reads, not a whole number of them
const QString kPackage = QStringLiteral("pkg.dmg");

enum class Outcome { Package, Cancelled, Insecure, Incomplete, Refused };

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TstUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void versionAnswer_data();
    void versionAnswer();
    void acceptedOfferDownloadsAndOpensThePackage();
    void transfer_data();
    void transfer();
    void partialFileGrowsUntilThePackageIsWhole_data();
    void partialFileGrowsUntilThePackageIsWhole();
    void cancelHalfWayLeavesNoPackage();
    void packageFolderTakenByALink();
    void packageFolderOfAnotherUser();
    void packageFolderTakenWhileItDownloads_data();
    void packageFolderTakenWhileItDownloads();
    void installOpensOnlyACompletePackage();
    void packageChangedBeforeTheHandOverIsNotOpened_data();
    void packageChangedBeforeTheHandOverIsNotOpened();
    void handOverSaysHowItWent_data();
    void handOverSaysHowItWent();
    void checkingFollowsTheLanguage();

private:
    // Runs the version check of the application object until its answer was
    // handled; the offers it made are appended to offers.
    void checkVersion(ZandorilSdk& sdk, QList<QVariantList>& offers);
    // Starts a download of url into a folder holding stale files of an
    // earlier run, and waits for its end: downloaded or failed.
    void download(ZandorilUpgrade& upgrader, const QString& url);
    QString folder() const { return m_data.filePath("appver"); }

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    QString m_url;   // the served package
};

void TstUpgrade::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    m_url = servePackage(m_sim, kPackage, kPackageSize);
    QVERIFY2(!m_url.isEmpty(), qPrintable(m_sim.errorString()));
    QVERIFY(m_url.startsWith("https://"));
}

void TstUpgrade::init()
{
    QVERIFY(answerLatest(m_sim, QJsonObject()));
    QDir(folder()).removeRecursively();
}

void TstUpgrade::checkVersion(ZandorilSdk& sdk, QList<QVariantList>& offers)
{
    bool answered = false;
    QObject scope;
    connect(&sdk, &ZandorilSdk::rUpgradChange, &scope,
            [&offers](QString msg, QString url, bool isForce) { offers << QVariantList{msg, url, isForce}; });
    // Queued to this thread after the application object's own queued handler,
    // so it runs once that handler is done.
    connect(sdk.userService(), &ZandorilUser::rGetLastVersion, &scope, [&answered] { answered = true; },
            Qt::QueuedConnection);
    sdk.getLastVesion();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
}

void TstUpgrade::versionAnswer_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("force");

    const QString url = "https://downloads.example.test/zr/9.9.dmg";
    auto ok = [](const QJsonValue& data) { return QJsonObject{{"code", 1}, {"data", data}}; };
    QTest::newRow("newer by one") << ok(latestData("31320", url, "Faster transfers.", false)) << true << false;
    QTest::newRow("newer as a number, forced")
        << ok(QJsonObject{{"update_url", url}, {"version_code", 40000}, {"descriptions", "Faster transfers."},
                          {"is_force", true}})
        << true << true;
    QTest::newRow("the same") << ok(latestData("31319", url, "Faster transfers.", false)) << false << false;
    QTest::newRow("older") << ok(latestData("30000", url, "Faster transfers.", true)) << false << false;
    QTest::newRow("version missing")
        << ok(QJsonObject{{"update_url", url}, {"descriptions", "Faster transfers."}}) << false << false;
    QTest::newRow("version not a number") << ok(latestData("x31320", url, "Faster transfers.", false)) << false
                                          << false;
    QTest::newRow("data not an object") << ok(QJsonArray{"31320", url}) << false << false;
    QTest::newRow("answer not an envelope") << QJsonObject{{"raw", "<html>maintenance</html>"}} << false << false;
    QTest::newRow("service failure code, newer data")
        << QJsonObject{{"code", 5001}, {"info", "busy"}, {"data", latestData("31320", url, "Faster.", false)}}
        << false << false;
}

void TstUpgrade::versionAnswer()
{
    QFETCH(QJsonObject, answer);
    QFETCH(bool, offered);
    QFETCH(bool, force);
    QVERIFY(answerLatest(m_sim, answer));
    ZandorilSdk sdk;
    sdk.init(nullptr);
    QList<QVariantList> offers;
    checkVersion(sdk, offers);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(offers.size(), offered ? 1 : 0);
    if (!offered)
        return;
    const QVariantList expected{"Faster transfers.", "https://downloads.example.test/zr/9.9.dmg", force};
    QCOMPARE(offers.first(), expected);
    QCOMPARE(sdk.upgrader()->isForce(), force);
    QCOMPARE(sdk.upgrader()->descriptions(), QStringLiteral("Faster transfers."));
}

void TstUpgrade::acceptedOfferDownloadsAndOpensThePackage()
{
    QVERIFY(answerLatest(m_sim, QJsonObject{{"code", 1}, {"data", latestData("31320", m_url, "Notes", true)}}));
    ZandorilSdk sdk;
    sdk.init(nullptr);
    QList<QVariantList> offers;
    checkVersion(sdk, offers);
    // A second check offering the same must not double the download.
    checkVersion(sdk, offers);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(offers.size(), 2);

    // The upgrader the pages see, prepared by the offer.
    ZandorilUpgrade* upgrader = sdk.upgrader();
    QCOMPARE(upgrader->descriptions(), QStringLiteral("Notes"));
    QCOMPARE(upgrader->url(), m_url);
    QVERIFY(upgrader->isForce());
    QCOMPARE(upgrader->path(), QDir(Utils::getAppDataPath() + "appver").absolutePath());
    QCOMPARE(upgrader->packagePath(), QDir(folder()).absoluteFilePath("zandoril_quorvella.dmg"));

    OpenedFiles opened;
    QSignalSpy done(upgrader, &ZandorilUpgrade::downloadedChanged);
    emit sdk.startUpgradeDown();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QVERIFY(upgrader->downloaded());
    QCOMPARE(packageRequests(m_sim).size(), 1);
    QCOMPARE(fileBytes(upgrader->packagePath()), servedBytes(m_sim, kPackage));
    QVERIFY(!QFileInfo::exists(upgrader->partialPath()));
    emit sdk.installUpdate();
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(upgrader->packagePath())});
}

void TstUpgrade::transfer_data()
{
    QTest::addColumn<QString>("query");      // appended to the package's address; "@http" names another address
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("with a length") << "" << Outcome::Package;
    QTest::newRow("without a length") << "?chunked=1" << Outcome::Package;
    QTest::newRow("redirected within https") << "?redirect=%SELF%" << Outcome::Package;
    QTest::newRow("cut short") << "?cutAfter=1000000" << Outcome::Incomplete;
    QTest::newRow("cut short without a length") << "?chunked=1&cutAfter=1000000" << Outcome::Incomplete;
    QTest::newRow("redirected to plain http") << "?redirect=%PLAIN%" << Outcome::Insecure;
    QTest::newRow("plain http address") << "@http" << Outcome::Insecure;
    QTest::newRow("not found") << "?status=404" << Outcome::Refused;
    QTest::newRow("server error") << "?status=503" << Outcome::Refused;
    QTest::newRow("refused after an https redirect") << "?redirect=%REFUSING%" << Outcome::Refused;
}

void TstUpgrade::download(ZandorilUpgrade& upgrader, const QString& url)
{
    // Stale files of an earlier run: a start removes both.
    QVERIFY(QDir().mkpath(folder()));
    upgrader.setPath(folder())->setVersion(31320)->setUrl(url);
    for (const QString& stale : {upgrader.packagePath(), upgrader.partialPath()}) {
        QFile file(stale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("stale");
    }
    QSignalSpy done(&upgrader, &ZandorilUpgrade::downloadedChanged);
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    upgrader.start();
    QTRY_VERIFY_WITH_TIMEOUT(done.size() + failed.size() > 0, 20000);
}

void TstUpgrade::transfer()
{
    QFETCH(QString, query);
    QFETCH(Outcome, outcome);
    const QString plainUrl =
        QStringLiteral("http://127.0.0.1:%1/static/pkg.dmg").arg(m_sim.devicePort(0));
    QVERIFY(m_sim.writeDeviceFile(0, "pkg.dmg", servedBytes(m_sim, kPackage)));
    QString url = m_url + query;
    url.replace("%SELF%", QUrl::toPercentEncoding(m_url));
    url.replace("%PLAIN%", QUrl::toPercentEncoding(plainUrl));
    url.replace("%REFUSING%", QUrl::toPercentEncoding(m_url + "?status=403"));
    if (query == "@http")
        url = plainUrl;

    ZandorilUpgrade upgrader;
    QList<double> progress;
    connect(&upgrader, &ZandorilUpgrade::progressChanged, this, [&] { progress << upgrader.progress(); });
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    download(upgrader, url);

    for (double p : progress)
        QVERIFY2(p >= 0 && p <= 1, qPrintable(QString::number(p)));
    const bool packaged = outcome == Outcome::Package;
    QCOMPARE(upgrader.downloaded(), packaged);
    QCOMPARE(QFileInfo::exists(upgrader.packagePath()), packaged);
    if (packaged) {
        QCOMPARE(fileBytes(upgrader.packagePath()), servedBytes(m_sim, kPackage));
        QCOMPARE(upgrader.progress(), 1.0);
        QVERIFY(!QFileInfo::exists(upgrader.partialPath()));
        QVERIFY(failed.isEmpty());
        return;
    }
    QCOMPARE(failed.size(), 1);
    const QString message = failed.first().first().toString();
    // What arrived stays in the partial file only: never the stale bytes.
    QVERIFY(fileBytes(upgrader.partialPath()) != "stale");
    switch (outcome) {
    case Outcome::Insecure:
        QVERIFY2(message.contains("secure connection"), qPrintable(message));
        QVERIFY(fileBytes(upgrader.partialPath()).isEmpty());
        break;
    case Outcome::Incomplete:
        QVERIFY2(message.contains("before the whole package arrived"), qPrintable(message));
        QVERIFY(fileBytes(upgrader.partialPath()).size() < kPackageSize);
        break;
    case Outcome::Refused:
        QVERIFY2(message.contains("could not be downloaded"), qPrintable(message));
        QVERIFY(fileBytes(upgrader.partialPath()).isEmpty());
        break;
    default:
        QFAIL("unexpected outcome");
    }
}

void TstUpgrade::partialFileGrowsUntilThePackageIsWhole_data()
{
    QTest::addColumn<QString>("hold");
    QTest::addColumn<qint64>("holdAfter");
    QTest::newRow("held after whole pieces") << "grow" << qint64(1024 * 1024);
    // Fewer bytes before the pause than a file's write buffer holds.
    QTest::newRow("held after a few bytes") << "growShort" << qint64(100);
}

void TstUpgrade::partialFileGrowsUntilThePackageIsWhole()
{
    QFETCH(QString, hold);
    QFETCH(qint64, holdAfter);
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320)->setUrl(m_url + "?hold=" + hold + "&holdAfter="
                                                          + QString::number(holdAfter));
    QSignalSpy done(&upgrader, &ZandorilUpgrade::downloadedChanged);
    upgrader.start();

    // Held half-way: the partial file holds what arrived, the package is not there.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(upgrader.partialPath()).size(), holdAfter, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(upgrader.progress() > 0, 5000);
    QVERIFY(upgrader.progress() < 1);
    QVERIFY(!QFileInfo::exists(upgrader.packagePath()));
    QVERIFY(!upgrader.downloaded());

    QVERIFY(release(m_sim, hold));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(fileBytes(upgrader.packagePath()), servedBytes(m_sim, kPackage));
    QVERIFY(!QFileInfo::exists(upgrader.partialPath()));
    QCOMPARE(upgrader.progress(), 1.0);
    // The download says who fetches it.
    const QJsonArray requests = packageRequests(m_sim);
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.last().toObject().value("userAgent").toString(), QStringLiteral("Zandoril Quorvella PC"));
}

// The client's package folder is a link to the user's folder, where a file
// of the package's name lies: the package goes into a fresh folder of the
// client's own and the user's folder stays as it was.
void TstUpgrade::packageFolderTakenByALink()
{
    QTemporaryDir user;
    QVERIFY(user.isValid());
    const QString theirs = user.filePath("zandoril_quorvella.dmg");
    {
        QFile file(theirs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's") == 10);
    }
    QVERIFY(QFile::link(user.path(), folder()));
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320)->setUrl(m_url);
    QSignalSpy done(&upgrader, &ZandorilUpgrade::downloadedChanged);
    upgrader.start();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    const bool linkStayed = QFileInfo(folder()).isSymLink();
    if (linkStayed)
        QFile::remove(folder());   // the next test's clean-up would go through it
    QCOMPARE(fileBytes(theirs), QByteArray("the user's"));
    QCOMPARE(QDir(user.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zandoril_quorvella.dmg"});
    QVERIFY2(!linkStayed, "the package folder is still the link");
    QCOMPARE(fileBytes(upgrader.packagePath()), servedBytes(m_sim, kPackage));
}

// The package's folder is another user's, holding a file of the package's
// name: the client neither removes it nor writes there, and says where the
// new version could not be saved.
void TstUpgrade::packageFolderOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320)->setUrl(m_url);
    QVERIFY(QDir().mkpath(folder()));
    {
        QFile file(upgrader.packagePath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("theirs") == 6);
    }
    QVERIFY(::chown(QFile::encodeName(folder()).constData(), 65534, 65534) == 0);
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    upgrader.start();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(folder())));
    QCOMPARE(fileBytes(upgrader.packagePath()), QByteArray("theirs"));
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(upgrader.packagePath()).fileName()});
    QVERIFY(!upgrader.downloaded());
}

void TstUpgrade::packageFolderTakenWhileItDownloads_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link to the user's folder") << "link";
    QTest::newRow("a folder of another user's") << "other user";
}

// The package's folder taken by something else half-way (a link, another
// user's folder under the same name), where files of the package's names
// lie: the finished package's removal and rename reach nothing there, and the
// client says where the new version could not be saved.
void TstUpgrade::packageFolderTakenWhileItDownloads()
{
    QFETCH(QString, planted);
    // A hold of this row's own: a released one lets every later answer through.
    const QString hold = planted == "link" ? "takenByALink" : "takenByAnotherUser";
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320)->setUrl(m_url + "?hold=" + hold + "&holdAfter=1048576");
    QSignalSpy done(&upgrader, &ZandorilUpgrade::downloadedChanged);
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    upgrader.start();
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(upgrader.partialPath()).size(), qint64(1048576), 20000);

    QDir(folder() + ".gone").removeRecursively();
    QVERIFY(QDir().rename(folder(), folder() + ".gone"));
    QTemporaryDir user;
    const QString there = planted == "link" ? user.path() : folder();
    if (planted == "link")
        QVERIFY(QFile::link(user.path(), folder()));
    else
        QVERIFY(QDir().mkdir(folder()));
    const QStringList names{QFileInfo(upgrader.packagePath()).fileName(), QFileInfo(upgrader.partialPath()).fileName()};
    for (const QString& name : names) {
        QFile file(there + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's") == 10);
    }
    if (planted != "link")
        QVERIFY(::chown(QFile::encodeName(folder()).constData(), 65534, 65534) == 0);
    QVERIFY(release(m_sim, hold));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size() + done.size(), 1, 20000);
    if (planted == "link")
        QFile::remove(folder());   // the next test's clean-up would go through it

    for (const QString& name : names)
        QCOMPARE(fileBytes(there + "/" + name), QByteArray("the user's"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(folder())));
    QVERIFY(!upgrader.downloaded());
}

void TstUpgrade::cancelHalfWayLeavesNoPackage()
{
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320)->setUrl(m_url + "?hold=never&holdAfter=65536");
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    upgrader.start();
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(upgrader.partialPath()).size(), qint64(65536), 20000);
    // As the overlay's cancel control does.
    emit upgrader.downloadCancel();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QVERIFY(failed.first().first().toString().contains("cancelled"));
    QVERIFY(!upgrader.downloaded());
    QVERIFY(!QFileInfo::exists(upgrader.packagePath()));
    QCOMPARE(QFileInfo(upgrader.partialPath()).size(), qint64(65536));

    // Starting again clears the old bytes and fetches the whole package.
    QSignalSpy done(&upgrader, &ZandorilUpgrade::downloadedChanged);
    upgrader.setUrl(m_url);
    upgrader.start();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(fileBytes(upgrader.packagePath()), servedBytes(m_sim, kPackage));
}

void TstUpgrade::installOpensOnlyACompletePackage()
{
    OpenedFiles opened;
    ZandorilUpgrade upgrader;
    upgrader.setPath(folder())->setVersion(31320);
    // A file under the package's name that this run did not download.
    QVERIFY(QDir().mkpath(folder()));
    QFile planted(upgrader.packagePath());
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("not downloaded");
    planted.close();
    upgrader.installUpdate();
    QVERIFY(opened.urls.isEmpty());

    // A failed download does not make it openable either.
    download(upgrader, m_url + "?cutAfter=4096");
    QVERIFY(!upgrader.downloaded());
    upgrader.installUpdate();
    QVERIFY(opened.urls.isEmpty());
}

void TstUpgrade::packageChangedBeforeTheHandOverIsNotOpened_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("removed") << "removed";
    QTest::newRow("a link to a file elsewhere in its place") << "link";
    QTest::newRow("a second name of a file elsewhere in its place") << "hard link";
    QTest::newRow("a FIFO in its place") << "fifo";
    QTest::newRow("its folder renamed away, a link to the user's folder at its name") << "folder link";
}

// Between the download and the hand-over, something else takes the
// package's place, or its folder's: the opener is given nothing, the file
// elsewhere stays as it was, and the user is told that the package was
// changed, to download it again.
void TstUpgrade::packageChangedBeforeTheHandOverIsNotOpened()
{
    QFETCH(QString, planted);
    ZandorilUpgrade upgrader;
    download(upgrader, m_url);
    QVERIFY(upgrader.downloaded());
    const QString package = upgrader.packagePath();
    QTemporaryDir user;
    QVERIFY(user.isValid());
    const QString elsewhere = user.filePath(QFileInfo(package).fileName());
    QFile theirs(elsewhere);
    QVERIFY(theirs.open(QIODevice::WriteOnly) && theirs.write("the user's") == 10);
    theirs.close();
    const auto restore = qScopeGuard([this] {
        if (QFileInfo(folder()).isSymLink())
            QFile::remove(folder());
    });
    if (planted == "folder link") {
        QDir(folder() + ".away").removeRecursively();
        QVERIFY(QDir().rename(folder(), folder() + ".away"));
        QVERIFY(QFile::link(user.path(), folder()));
    } else {
        QVERIFY(QFile::remove(package));
    }
    if (planted == "link")
        QVERIFY(QFile::link(elsewhere, package));
    else if (planted == "hard link")
        QVERIFY(::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(package).constData()) == 0);
    else if (planted == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(package).constData(), 0600) == 0);

    OpenedFiles opened;
    QSignalSpy installed(&upgrader, &ZandorilUpgrade::installed);
    QSignalSpy failed(&upgrader, &ZandorilUpgrade::downloadFailed);
    upgrader.installUpdate();
    QVERIFY(opened.urls.isEmpty());
    QCOMPARE(installed.size(), 0);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("The new version's package in %1 was changed or removed after it was downloaded, so it "
                            "was not opened. Download the new version again.")
                 .arg(QDir::toNativeSeparators(folder())));
    QVERIFY(!upgrader.downloaded());
    QCOMPARE(fileBytes(elsewhere), QByteArray("the user's"));
}

void TstUpgrade::handOverSaysHowItWent_data()
{
    QTest::addColumn<bool>("opener"); // something on this computer opens files
    QTest::newRow("the desktop takes the package") << true;
    QTest::newRow("nothing opens the package") << false;
}

void TstUpgrade::handOverSaysHowItWent()
{
    QFETCH(bool, opener);
    ZandorilUpgrade upgrader;
    download(upgrader, m_url);
    QVERIFY(upgrader.downloaded());
    const QString package = QDir::toNativeSeparators(upgrader.packagePath());

    std::unique_ptr<OpenedFiles> opened(opener ? new OpenedFiles() : nullptr);
    DesktopLauncher none; // no opener on PATH
    QSignalSpy installed(&upgrader, &ZandorilUpgrade::installed);
    QSignalSpy installFailed(&upgrader, &ZandorilUpgrade::installFailed);
    QSignalSpy folderFailed(&upgrader, &ZandorilUpgrade::folderFailed);
    upgrader.installUpdate();
    QCOMPARE(installed.size(), opener ? 1 : 0);
    QCOMPARE(installFailed.size(), opener ? 0 : 1);
    if (!opener) {
        // Where the package is, whole, for the user to open.
        QVERIFY2(installFailed.first().first().toString().contains(package),
                 qPrintable(installFailed.first().first().toString()));
        QCOMPARE(fileBytes(upgrader.packagePath()), servedBytes(m_sim, kPackage));
    }

    // Its folder, on the user's request.
    upgrader.openDownload();
    if (opener) {
        QCOMPARE(opened->urls,
                 (QList<QUrl>{QUrl::fromLocalFile(upgrader.packagePath()), QUrl::fromLocalFile(upgrader.path())}));
        QVERIFY(folderFailed.isEmpty());
    } else {
        QCOMPARE(folderFailed.size(), 1);
        const QString message = folderFailed.first().first().toString();
        QVERIFY2(message.contains(QDir::toNativeSeparators(upgrader.path())) && message.contains(upgrader.fileName()),
                 qPrintable(message));
    }
}

// Until a version is offered, the upgrader says that the check runs, in the
// language of the moment; an offer's notes are the service's, whatever the
// language.
void TstUpgrade::checkingFollowsTheLanguage()
{
    zrInitResources();
    ZandorilUpgrade upgrader;
    QSignalSpy changed(&upgrader, &ZandorilUpgrade::descriptionsChanged);
    QCOMPARE(upgrader.descriptions(), QStringLiteral("Application Version Checking..."));
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_zh_CN")));
    QCoreApplication::installTranslator(&catalogue);
    LanguageSwitch::announce();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(upgrader.descriptions(), QStringLiteral("\u6b63\u5728\u68c0\u67e5\u5e94\u7528\u7248\u672c\u2026"));

    upgrader.setDescriptions(QStringLiteral("Faster transfers."));
    QCoreApplication::removeTranslator(&catalogue);
    LanguageSwitch::announce();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(upgrader.descriptions(), QStringLiteral("Faster transfers."));
}

QTEST_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
