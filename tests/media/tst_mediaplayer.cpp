// The player item under a real OpenGL scene graph (Xvfb, Mesa): it plays the
// sample video streamed from the test device server through a share link,
// reports duration and position, seeks, clamps the volume, pauses and
// resumes, and ends once; a grabbed frame shows the picture.

#include "clientwindow.h"
#include "devicesimfixture.h"

#include "media/zrmediaplayer.h"
#include "storages/qmlregistration.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickView>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <unistd.h>

namespace {

const QString kShareId = QStringLiteral("player-share");
const QString kShareCode = QStringLiteral("5521");

const char kView[] = R"(
import QtQuick 2.15
import Zandoril.Media 1.0
Rectangle {
    width: 320
    height: 240
    color: "black"
    property alias player: player
    ZrMediaPlayer {
        id: player
        objectName: "player"
        anchors.fill: parent
        zr2: zrSdk
        dataMode: ZrMediaPlayer.STREAM
    }
}
)";

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZR_FIXTURES_DIR "/media/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Distinct colours of a picture, sampled on a grid.
int colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

} // namespace

class TstMediaPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_sdk.reset(); }

    void idleBeforePlay();
    void sourceChanges();
    void playsStreamedVideo();
    void cacheFolderNotItsOwn_data();
    void cacheFolderNotItsOwn();
    void clampsVolume_data();
    void clampsVolume();
    void pauseAndResume();
    void endsOnce();
    void playAskedBeforeTheWindowShows();
    void songWithoutSoundDevice();

private:
    QVariantMap clip() const;
    // A view holding the player, not shown yet; the player's core is made.
    bool makeView();

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
    std::unique_ptr<QQuickView> m_view;
    ZrMediaPlayer* m_player = nullptr;
    ZrFileInfo m_clip;
    ZrFileInfo m_song;
};

void TstMediaPlayer::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    registerZandorilQmlTypes();
    QVERIFY(m_sim.createShareLink(kShareId, kShareCode, 0));
    const QByteArray content = fixture(QStringLiteral("clip.mp4"));
    QVERIFY(!content.isEmpty());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Videos/Test pattern.mp4"), content));
    m_clip.id = m_sim.fileId(0, QStringLiteral("Videos/Test pattern.mp4"));
    m_clip.name = QStringLiteral("Test pattern.mp4");
    m_clip.isFile = true;
    m_clip.type = 7;
    m_clip.fileLen = content.size();
    m_clip.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    m_clip.mode = 1;
    m_clip.shareId = kShareId;
    m_clip.extractedCode = kShareCode;
    const QByteArray song = fixture(QStringLiteral("song.mp3"));
    QVERIFY(!song.isEmpty());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Music/Scale.mp3"), song));
    m_song = m_clip;
    m_song.id = m_sim.fileId(0, QStringLiteral("Music/Scale.mp3"));
    m_song.name = QStringLiteral("Scale.mp3");
    m_song.fileLen = song.size();
    m_song.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(song, QCryptographicHash::Md5).toHex());
    m_song.mediaType();
    m_sdk.reset(new ZandorilSdk(nullptr));
}

bool TstMediaPlayer::makeView()
{
    m_view.reset(new QQuickView());
    m_view->rootContext()->setContextProperty(QStringLiteral("zrSdk"), m_sdk.get());
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(m_view->engine());
    component.setData(kView, QUrl(QStringLiteral("qrc:/tests/PlayerView.qml")));
    QObject* root = component.create(m_view->rootContext());
    if (!root) {
        qWarning() << component.errorString();
        return false;
    }
    m_view->setContent(QUrl(), &component, root);
    m_player = root->findChild<ZrMediaPlayer*>(QStringLiteral("player"));
    if (!m_player || !m_player->error().isEmpty())
        return false;
    // No sound card on a test machine: the sound is decoded and dropped.
    m_player->setProperty(QStringLiteral("ao"), QStringLiteral("null"));
    return m_player->mpv() != nullptr;
}

void TstMediaPlayer::init()
{
    QVERIFY(makeView());
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TstMediaPlayer::cleanup()
{
    if (m_player)
        m_player->stop();
    m_player = nullptr;
    m_view.reset();
}

QVariantMap TstMediaPlayer::clip() const
{
    return m_clip.toJSValue();
}

void TstMediaPlayer::idleBeforePlay()
{
    QCOMPARE(m_player->state(), ZrMediaPlayer::PlayingState);
    QCOMPARE(m_player->mediaStatus(), ZrMediaPlayer::NoMedia);
    QCOMPARE(m_player->duration(), qint64(0));
    QCOMPARE(m_player->position(), qint64(0));
    // Nothing to play: no stop, no start time, no state signal.
    QSignalSpy state(m_player, &ZrMediaPlayer::stateChanged);
    m_player->play();
    QCOMPARE(state.count(), 0);
    QCOMPARE(m_player->startTime(), qint64(0));
    QVERIFY(m_sim.requests(QString(), QStringLiteral("/netsdk/file")).isEmpty());
}

void TstMediaPlayer::sourceChanges()
{
    QSignalSpy changed(m_player, &ZrMediaPlayer::sourceChanged);
    m_player->QObject::setProperty("source", QStringLiteral("file:///tmp/a.mp4"));
    m_player->QObject::setProperty("source", QStringLiteral("file:///tmp/a.mp4"));
    QCOMPARE(changed.count(), 1);
    m_player->QObject::setProperty("source", clip());
    m_player->QObject::setProperty("source", clip());
    QCOMPARE(changed.count(), 3);
    QCOMPARE(m_player->info().value(QStringLiteral("name")).toString(), m_clip.name);
}

void TstMediaPlayer::playsStreamedVideo()
{
    QSignalSpy duration(m_player, &ZrMediaPlayer::durationChanged);
    m_player->setSource(clip());
    m_player->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), qint64(6), 10000);
    QTRY_VERIFY(duration.count() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 2, 10000);
    QCOMPARE(m_player->state(), ZrMediaPlayer::PlayingState);

    // A decoded frame reached the item.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = m_view->grabWindow(), colours(shot) > 20), 5000);
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QDir().mkpath(folder);
    QVERIFY(shot.save(QDir(folder).filePath(QStringLiteral("media-player-frame.png"))));

    // Back to the first second, and on from there.
    QSignalSpy position(m_player, &ZrMediaPlayer::positionChanged);
    m_player->setPosition(1);
    QVERIFY(position.count() >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() <= 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 2, 10000);
    // The device was asked for the file through the share link.
    const QJsonArray requests = m_sim.requests(QString(), QStringLiteral("/netsdk/file"));
    QVERIFY(!requests.isEmpty());
    QVERIFY(requests.at(0).toObject().value(QStringLiteral("query")).toString().contains(kShareId));
}

void TstMediaPlayer::cacheFolderNotItsOwn_data()
{
    QTest::addColumn<QString>("plant");
    QTest::newRow("a folder of another user's") << "other user";
    QTest::newRow("a file in the folder's place") << "file";
}

// The folder where the player keeps what it streams is one the client cannot
// have as its own: nothing is fetched or written there, and the player says
// which folder is in the way.
void TstMediaPlayer::cacheFolderNotItsOwn()
{
    QFETCH(QString, plant);
    if (plant == "other user" && ::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");
    const QString medias = Utils::getAppCachedPath() + QStringLiteral("/medias");
    const QString kept = medias + QStringLiteral("-kept");
    QVERIFY(!QFileInfo::exists(medias) || QDir().rename(medias, kept));
    const auto restore = qScopeGuard([&] {
        QFile::remove(medias);
        QDir(medias).removeRecursively();
        if (QFileInfo::exists(kept))
            QDir().rename(kept, medias);
    });
    const QString theirs = plant == "file" ? medias : medias + QStringLiteral("/theirs.txt");
    if (plant == "other user")
        QVERIFY(QDir().mkpath(medias));
    {
        QFile file(theirs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("theirs") == 6);
    }
    if (plant == "other user")
        QVERIFY(::chown(QFile::encodeName(medias).constData(), 65534, 65534) == 0);
    QVERIFY(m_sim.clearRequests());

    m_player->setSource(clip());
    m_player->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->mediaStatus(), ZrMediaPlayer::InvalidMedia, 10000);
    QVERIFY2(m_player->error().contains(QDir::toNativeSeparators(medias)), qPrintable(m_player->error()));
    QVERIFY(m_sim.requests(QString(), QStringLiteral("/netsdk/file")).isEmpty());
    QFile file(theirs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("theirs"));
    if (plant == "other user")
        QCOMPARE(QDir(medias).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"theirs.txt"});
}

void TstMediaPlayer::clampsVolume_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("set");
    QTest::newRow("above") << 150 << 100;
    QTest::newRow("below") << -5 << 0;
    QTest::newRow("within") << 40 << 40;
}

void TstMediaPlayer::clampsVolume()
{
    QFETCH(int, asked);
    QFETCH(int, set);
    QSignalSpy changed(m_player, &ZrMediaPlayer::volumeChanged);
    m_player->setVolume(asked);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_player->volume(), set);
}

void TstMediaPlayer::pauseAndResume()
{
    QSignalSpy state(m_player, &ZrMediaPlayer::stateChanged);
    m_player->resume();   // already playing: nothing for libmpv, the signal still
    QCOMPARE(state.count(), 1);
    m_player->setSource(clip());
    m_player->play();
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 1, 10000);
    m_player->pause();
    QCOMPARE(m_player->state(), ZrMediaPlayer::PausedState);
    m_player->pause();
    QCOMPARE(m_player->state(), ZrMediaPlayer::PausedState);
    m_player->resume();
    QCOMPARE(m_player->state(), ZrMediaPlayer::PlayingState);
    QVERIFY(state.count() >= 5);
}

void TstMediaPlayer::endsOnce()
{
    QSignalSpy ended(m_player, &ZrMediaPlayer::mediaStopChange);
    m_player->setSource(clip());
    m_player->play();
    // An idle within 3 s of the play is not an end: the clip plays at its own pace.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    QCOMPARE(m_player->mediaStatus(), ZrMediaPlayer::EndOfMedia);
    // Playing it again goes through a stop and an idle of its own, which do
    // not count as an end; everything libmpv reported before is handled by then.
    m_player->play();
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 1, 10000);
    QCOMPARE(ended.count(), 1);
}

void TstMediaPlayer::playAskedBeforeTheWindowShows()
{
    // The player's window opens after the play was asked, as the player page
    // does; until it shows, the item has no render context.
    m_player->stop();
    QVERIFY(makeView());
    m_player->setSource(clip());
    m_player->play();
    // The file waits for the window, or (without that wait) libmpv's video
    // output has failed and the file has ended unplayed.
    QTRY_VERIFY_WITH_TIMEOUT(m_player->mediaStatus() == ZrMediaPlayer::LoadingMedia
                                 || m_player->mediaStatus() == ZrMediaPlayer::EndOfMedia,
                             20000);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 1, 20000);
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = m_view->grabWindow(), colours(shot) > 20), 5000);
}

void TstMediaPlayer::songWithoutSoundDevice()
{
    // A sound device that cannot be opened: the song plays on, unheard.
    m_player->setProperty(QStringLiteral("ao"), QStringLiteral("alsa"));
    m_player->setProperty(QStringLiteral("audio-device"), QStringLiteral("alsa/zr-no-such-device"));
    m_player->setSource(m_song.toJSValue());
    m_player->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), qint64(10), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 1, 20000);
}

QTEST_MAIN(TstMediaPlayer)
#include "tst_mediaplayer.moc"
