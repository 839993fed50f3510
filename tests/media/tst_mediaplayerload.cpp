// Loading libmpv: a player item is made without it, the first use loads it, and
// a library that cannot be loaded leaves that item inert with the reason.

#include "libraryinprocess.h"
#include "media/mpvlibrary.h"
#include "media/zrmediaplayer.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace {

bool libmpvInProcess()
{
    return libraryInProcess("libmpv.so.2");
}

} // namespace

class TstMediaPlayerLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void madeWithoutTheLibrary();
    void unloadableLibraryLeavesTheItemInert_data();
    void unloadableLibraryLeavesTheItemInert();
    void firstUseLoadsTheLibrary();

private:
    QTemporaryDir m_dir;
};

void TstMediaPlayerLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!libmpvInProcess(), "linked, not loaded on use");
}

void TstMediaPlayerLoad::cleanup()
{
    MpvLibrary::setFileName(QString());
}

void TstMediaPlayerLoad::madeWithoutTheLibrary()
{
    ZrMediaPlayer player;
    player.setSource(QStringLiteral("/tmp/clip.mp4"));
    // What a page reads from an item it has not used yet: libmpv's defaults.
    QCOMPARE(player.volume(), 100);
    QCOMPARE(player.speed(), 1.0);
    QCOMPARE(player.position(), qint64(0));
    QCOMPARE(player.duration(), qint64(0));
    player.stop();
    QCOMPARE(player.mediaStatus(), ZrMediaPlayer::NoMedia);
    QVERIFY(player.error().isEmpty());
    QVERIFY(!player.mpv());
    QVERIFY(!MpvLibrary::loaded());
    QVERIFY(!libmpvInProcess());
}

void TstMediaPlayerLoad::unloadableLibraryLeavesTheItemInert_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");
    QTest::newRow("absent") << m_dir.filePath(QStringLiteral("libmpv.so.2")) << QStringLiteral("libmpv.so.2");
    // Loads, but is not libmpv.
    QTest::newRow("without the functions") << QStringLiteral("libm.so.6") << QStringLiteral("lacks mpv_client_api_version");
}

void TstMediaPlayerLoad::unloadableLibraryLeavesTheItemInert()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    MpvLibrary::setFileName(fileName);
    ZrMediaPlayer player;
    QSignalSpy status(&player, &ZrMediaPlayer::mediaStatusChanged);
    player.setDataMode(ZrMediaPlayer::FILE);
    player.setSource(QStringLiteral("/tmp/clip.mp4"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("ZrMediaPlayer - \"cannot load libmpv: .*")
                                            + QRegularExpression::escape(reason)));
    player.play();
    QCOMPARE(player.mediaStatus(), ZrMediaPlayer::InvalidMedia);
    QCOMPARE(status.count(), 1);
    QVERIFY2(player.error().contains(reason), qPrintable(player.error()));
    QVERIFY(!player.mpv());
    // Inert: the item is not tried again, nothing else is logged or crashes.
    player.setVolume(40);
    player.setPosition(10);
    player.command(QVariantList { QStringLiteral("stop") });
    player.pause();
    player.stop();
    QCOMPARE(player.mediaStatus(), ZrMediaPlayer::InvalidMedia);
    QCOMPARE(status.count(), 1);
    QVERIFY(!MpvLibrary::loaded());
}

void TstMediaPlayerLoad::firstUseLoadsTheLibrary()
{
    // A failed load earlier in the process does not stop a later item.
    ZrMediaPlayer player;
    QVERIFY(!player.mpv());
    player.setProperty(QStringLiteral("ao"), QStringLiteral("null"));
    QVERIFY2(player.mpv(), qPrintable(player.error()));
    QVERIFY(player.error().isEmpty());
    QVERIFY(MpvLibrary::loaded());
    QVERIFY(libmpvInProcess());
    player.setVolume(40);
    QCOMPARE(player.volume(), 40);
}

QTEST_MAIN(TstMediaPlayerLoad)
#include "tst_mediaplayerload.moc"
