// The media windows under a real OpenGL scene graph (Xvfb, Mesa), fed by the
// test device server through a share link: the player window plays a video
// and moves on to the next one when it ends, answers its keys and controls,
// and stops when its device is lost; the music window keeps its controls; the
// picture viewer shows the opened picture, zooms, turns, pages and toasts at
// the ends. Each window is saved as a screenshot.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "filelistfixture.h"

#include "media/zrmediaplayer.h"
#include "media/zrmediaplaylist.h"
#include "media/zrmediastream.h"
#include "models/file/previewlistmodel.h"
#include "storages/qmlregistration.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorilsdk.h"
#include "zrresources.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

const QString kShareId = QStringLiteral("pages-share");
const QString kShareCode = QStringLiteral("1357");

const char kPages[] = R"(
import QtQuick 2.15
import "qrc:/compoments/media/Video"
import "qrc:/compoments/media/Picture"
Item {
    property alias player: player
    property alias preview: preview
    VideoPlayer { id: player }
    PicturePreview { id: preview }
}
)";

// Stands for a device session: its network state drops.
class SessionFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(int netState MEMBER netState NOTIFY netStateChanged)
public:
    int netState = 2;
signals:
    void netStateChanged();
};

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZR_FIXTURES_DIR "/media/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray jpeg(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

int colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

void saveShot(const QImage& shot, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QDir().mkpath(folder);
    QVERIFY(shot.save(QDir(folder).filePath(name)));
}

} // namespace

class TstMediaPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_sdk.reset(); }

    void videoWindowPlaysAndMovesOn();
    void playerKeys_data();
    void playerKeys();
    void muteAndSpeed();
    void endedClipShowsItsLength();
    void musicWindowKeepsControls();
    void songAfterVideoPlays_data();
    void songAfterVideoPlays();
    void lostDeviceStopsPlayer();
    void pictureViewer();

private:
    ZrFileInfo sharedFile(const QString& relPath, const QByteArray& content);
    QQuickWindow* window(const char* name) const;
    QQuickItem* item(QQuickWindow* window, const char* name) const;
    void click(QQuickWindow* window, const char* name);
    QQuickWindow* openPlayer(FileListFixture& source, int type);
    // The two halves of openPlayer: the window's open(), then the wait until
    // it is shown and active (null when it is not).
    QQuickWindow* startPlayer(FileListFixture& source, int type);
    static QQuickWindow* shown(QQuickWindow* w);
    ZrMediaPlayer* player() const;

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    QTemporaryDir m_cache;
    QTranslator m_translator;
    ZrFileInfo m_clip;
    ZrFileInfo m_clip2;
    ZrFileInfo m_song;
    QList<ZrFileInfo> m_pictures;
};

void TstMediaPages::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    zrInitResources();
    registerZandorilQmlTypes();
    // In English, as the client shows it.
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
    QCoreApplication::installTranslator(&m_translator);
    QVERIFY(m_sim.createShareLink(kShareId, kShareCode, 0));
    const QByteArray clip = fixture(QStringLiteral("clip.mp4"));
    QVERIFY(!clip.isEmpty());
    m_clip = sharedFile(QStringLiteral("Videos/Test pattern.mp4"), clip);
    m_clip2 = sharedFile(QStringLiteral("Videos/Second take.mp4"), clip);
    m_song = sharedFile(QStringLiteral("Music/Scale.mp3"), fixture(QStringLiteral("song.mp3")));
    QVERIFY(m_song.fileLen > 0);
    m_pictures = { sharedFile(QStringLiteral("Pictures/Harbour.jpg"), jpeg(1200, 800, QColor(30, 90, 140))),
        sharedFile(QStringLiteral("Pictures/Field.jpg"), jpeg(800, 1000, QColor(60, 130, 40))),
        sharedFile(QStringLiteral("Pictures/Sunset.jpg"), jpeg(1000, 700, QColor(200, 90, 30))) };
    m_sdk.reset(new ZandorilSdk(nullptr));
}

ZrFileInfo TstMediaPages::sharedFile(const QString& relPath, const QByteArray& content)
{
    ZrFileInfo file;
    if (!m_sim.writeDeviceFile(0, relPath, content))
        return file;
    file.id = m_sim.fileId(0, relPath);
    file.name = relPath.section(QLatin1Char('/'), -1);
    file.isFile = true;
    file.fileLen = content.size();
    file.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    file.mode = 1;
    file.shareId = kShareId;
    file.extractedCode = kShareCode;
    file.mediaType();
    return file;
}

void TstMediaPages::init()
{
    m_engine.reset(new QQmlEngine());
    m_engine->addImportPath(QStringLiteral(":/imports"));
    m_engine->rootContext()->setContextProperty(QStringLiteral("zrSdk"), m_sdk.get());
    QQmlComponent component(m_engine.get());
    component.setData(kPages, QUrl(QStringLiteral("qrc:/tests/MediaPages.qml")));
    m_root.reset(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    QVERIFY(player());
    QVERIFY2(player()->error().isEmpty(), qPrintable(player()->error()));
    // No sound card on a test machine: the sound is decoded and dropped.
    player()->setProperty(QStringLiteral("ao"), QStringLiteral("null"));
}

void TstMediaPages::cleanup()
{
    if (player())
        player()->stop();
    m_root.reset();
    m_engine.reset();
}

QQuickWindow* TstMediaPages::window(const char* name) const
{
    return m_root ? m_root->property(name).value<QQuickWindow*>() : nullptr;
}

ZrMediaPlayer* TstMediaPages::player() const
{
    QQuickWindow* w = window("player");
    return w ? w->findChild<ZrMediaPlayer*>(QStringLiteral("mediaPlayer")) : nullptr;
}

QQuickItem* TstMediaPages::item(QQuickWindow* window, const char* name) const
{
    if (auto* found = window->findChild<QQuickItem*>(QLatin1String(name)))
        return found;
    // Items a Repeater made hang in the item tree only.
    QList<QQuickItem*> pending { window->contentItem() };
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeFirst();
        if (next->objectName() == QLatin1String(name))
            return next;
        pending.append(next->childItems());
    }
    return nullptr;
}

void TstMediaPages::click(QQuickWindow* window, const char* name)
{
    // The video's control bar hides after 5 s without a mouse move, which a
    // slow run passes between two clicks: move over the picture as a user
    // would, far enough apart that the player counts it as a move.
    QTest::mouseMove(window, QPoint(10, 10));
    QTest::mouseMove(window, QPoint(30, 30));
    QQuickItem* target = item(window, name);
    QVERIFY2(target && target->isVisible(), name);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QQuickWindow* TstMediaPages::openPlayer(FileListFixture& source, int type)
{
    return shown(startPlayer(source, type));
}

QQuickWindow* TstMediaPages::startPlayer(FileListFixture& source, int type)
{
    QQuickWindow* w = window("player");
    QMetaObject::invokeMethod(w, "open", Q_ARG(QVariant, QVariant::fromValue<QObject*>(&source)), Q_ARG(QVariant, type));
    return w;
}

QQuickWindow* TstMediaPages::shown(QQuickWindow* w)
{
    if (!w || !QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->requestActivate();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void TstMediaPages::videoWindowPlaysAndMovesOn()
{
    FileListFixture source;
    source.files = { m_clip, listedFile(90, "notes.txt"), m_clip2 };
    // What open() sets is read before the event loop runs again: on a busy
    // machine the 6-second clip can end, the size be settled and the controls
    // hide while the window is still on its way to the screen.
    QQuickWindow* w = startPlayer(source, ZrMediaPlayList::LVideo);
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(980, 671));
    QCOMPARE(w->title(), m_clip.name);
    QCOMPARE(item(w, "speedView")->property("selectedName").toString(), QStringLiteral("1.0 x"));
    QVERIFY(item(w, "playerControl")->isVisible());
    QVERIFY(shown(w));
    QVERIFY(w->isVisible());
    QTRY_COMPARE(w->size(), QSize(980, 670));

    QTRY_COMPARE_WITH_TIMEOUT(player()->duration(), qint64(6), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    QTRY_COMPARE(item(w, "durationText")->property("text").toString(), QStringLiteral("00:00:06"));
    QTRY_VERIFY(item(w, "positionText")->property("text").toString() != QStringLiteral("00:00:00"));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = w->grabWindow(), colours(shot) > 20), 5000);
    saveShot(shot, QStringLiteral("media-video-window.png"));

    // The clip ends: the next video of the list plays, and the last one stays.
    const auto* list = w->findChild<ZrMediaPlayList*>();
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->currentSelected(), qint64(1), 20000);
    QCOMPARE(w->title(), m_clip2.name);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);

    // Closing the window stops the player.
    w->close();
    QTRY_VERIFY(player()->stream()->isStopped());
}

void TstMediaPages::playerKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("volumeBefore");
    QTest::addColumn<int>("volumeAfter");
    QTest::addColumn<bool>("paused");
    QTest::newRow("up") << int(Qt::Key_Up) << 50 << 52 << false;
    QTest::newRow("up at the top") << int(Qt::Key_Up) << 100 << 100 << false;
    QTest::newRow("down") << int(Qt::Key_Down) << 50 << 48 << false;
    QTest::newRow("down at the bottom") << int(Qt::Key_Down) << 0 << 0 << false;
    // Before the first position, while the file is still being fetched.
    QTest::newRow("space pauses") << int(Qt::Key_Space) << 50 << 50 << true;
}

void TstMediaPages::playerKeys()
{
    QFETCH(int, key);
    QFETCH(int, volumeBefore);
    QFETCH(int, volumeAfter);
    QFETCH(bool, paused);
    FileListFixture source;
    source.files = { m_clip };
    QQuickWindow* w = openPlayer(source, ZrMediaPlayList::LVideo);
    QVERIFY(w);
    player()->setVolume(volumeBefore);

    QTest::keyClick(w, Qt::Key(key));

    QCOMPARE(player()->volume(), volumeAfter);
    QCOMPARE(player()->state(), paused ? ZrMediaPlayer::PausedState : ZrMediaPlayer::PlayingState);
    if (paused) {
        QTest::keyClick(w, Qt::Key_Space);
        QCOMPARE(player()->state(), ZrMediaPlayer::PlayingState);
    }
}

void TstMediaPages::muteAndSpeed()
{
    FileListFixture source;
    source.files = { m_clip };
    QQuickWindow* w = openPlayer(source, ZrMediaPlayList::LVideo);
    QVERIFY(w);
    player()->setVolume(60);

    click(w, "muteButton");
    QCOMPARE(player()->volume(), 0);
    click(w, "muteButton");
    QCOMPARE(player()->volume(), 60);

    click(w, "speedButton");
    QVERIFY(item(w, "speedView")->isVisible());
    saveShot(w->grabWindow(), QStringLiteral("media-speed-list.png"));
    click(w, "speed_1.5 x");
    QCOMPARE(player()->speed(), 1.5);
    QVERIFY(!item(w, "speedView")->isVisible());
    QCOMPARE(item(w, "speedButton")->property("text").toString(), QStringLiteral("1.5 x"));

    // The playlist button opens its list and closes the speed list.
    click(w, "speedButton");
    click(w, "playListButton");
    QVERIFY(item(w, "playListView")->isVisible());
    QVERIFY(!item(w, "speedView")->isVisible());
    saveShot(w->grabWindow(), QStringLiteral("media-playlist.png"));
}

// The last clip of the list ends: the controls keep its length on both sides
// with the play icon, and play starts it again.
void TstMediaPages::endedClipShowsItsLength()
{
    FileListFixture source;
    source.files = { m_clip };
    QQuickWindow* w = openPlayer(source, ZrMediaPlayList::LVideo);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    QObject* media = item(w, "media");
    QVERIFY(media);
    QTRY_VERIFY_WITH_TIMEOUT(media->property("ended").toBool(), 30000);
    QCOMPARE(item(w, "durationText")->property("text").toString(), QStringLiteral("00:00:06"));
    QCOMPARE(item(w, "positionText")->property("text").toString(), QStringLiteral("00:00:06"));
    const QString play = QStringLiteral("qrc:/compoments/media/Image/play@2x.png");
    QCOMPARE(item(w, "playButton")->property("icon_url").toString(), play);
    QTest::mouseMove(w, QPoint(10, 10));
    QTest::mouseMove(w, QPoint(30, 30));
    QTRY_VERIFY(item(w, "playerControl")->isVisible());
    saveShot(w->grabWindow(), QStringLiteral("media-video-ended.png"));

    click(w, "playButton");
    QTRY_VERIFY(!media->property("ended").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    QCOMPARE(item(w, "playButton")->property("icon_url").toString(),
             QStringLiteral("qrc:/compoments/media/Image/pause@2x.png"));
}

void TstMediaPages::musicWindowKeepsControls()
{
    FileListFixture source;
    source.files = { m_clip, m_song };
    source.opened = 1;
    QQuickWindow* w = openPlayer(source, ZrMediaPlayList::LMusic);
    QVERIFY(w);
    QCOMPARE(w->title(), m_song.name);
    QTRY_COMPARE(w->size(), QSize(500, 380));
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);

    // A click on the picture hides the controls of a video, never of music.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(250, 60));
    QVERIFY(item(w, "playerControl")->isVisible());
    QTRY_VERIFY(item(w, "positionText")->property("text").toString() != QStringLiteral("00:00:00"));
    QVERIFY(item(w, "positionText")->property("text").toString().startsWith(QStringLiteral("00:00:")));
    saveShot(w->grabWindow(), QStringLiteral("media-music-window.png"));
}

void TstMediaPages::songAfterVideoPlays_data()
{
    QTest::addColumn<bool>("reopened");
    // The window is closed after the video and opened again on a song.
    QTest::newRow("window reopened") << true;
    // The song follows the video in the same list and plays when the video ends.
    QTest::newRow("next item") << false;
}

void TstMediaPages::songAfterVideoPlays()
{
    QFETCH(bool, reopened);
    FileListFixture source;
    source.files = { m_clip, m_song };
    QQuickWindow* w = openPlayer(source, reopened ? ZrMediaPlayList::LVideo : ZrMediaPlayList::ALL);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    const auto* list = w->findChild<ZrMediaPlayList*>();
    QVERIFY(list);
    if (reopened) {
        w->close();
        QTRY_VERIFY(player()->stream()->isStopped());
        source.opened = 1;
        w = openPlayer(source, ZrMediaPlayList::LMusic);
        QVERIFY(w);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(list->currentSelected(), qint64(1), 20000);
    }
    QCOMPARE(w->title(), m_song.name);
    QTRY_COMPARE_WITH_TIMEOUT(player()->duration(), qint64(10), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
}

void TstMediaPages::lostDeviceStopsPlayer()
{
    FileListFixture source;
    source.files = { m_clip };
    QQuickWindow* w = openPlayer(source, ZrMediaPlayList::LVideo);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    SessionFixture session;
    w->setProperty("zrTab", QVariant::fromValue<QObject*>(&session));

    session.netState = 1;
    emit session.netStateChanged();
    QVERIFY(!player()->stream()->isStopped());
    session.netState = 0;
    emit session.netStateChanged();
    QVERIFY(player()->stream()->isStopped());
}

void TstMediaPages::pictureViewer()
{
    ZandorilThumb thumb;
    thumb.init(m_sdk.get(), m_cache.path());
    thumb.start();
    FileListFixture source;
    source.files = { m_pictures.at(0), m_clip, m_pictures.at(1), m_pictures.at(2) };
    source.thumbs = &thumb;
    source.linkFiles = true;
    source.asDevice = false;
    QQuickWindow* w = window("preview");
    QMetaObject::invokeMethod(w, "open", Q_ARG(QVariant, QVariant::fromValue<QObject*>(&source)));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->size(), QSize(980, 670));
    QCOMPARE(w->title(), QStringLiteral("Picture Preview"));
    auto* model = w->findChild<PreviewListModel*>();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->currentSelected(), qint64(0));
    QQuickItem* photo = item(w, "photo")->property("photo").value<QQuickItem*>();
    QVERIFY(photo);
    QTRY_VERIFY(!photo->property("source").toUrl().isEmpty());
    QTRY_VERIFY(!item(w, "pictureLoading")->isVisible());
    QTRY_VERIFY(photo->property("paintedWidth").toReal() > 0);
    QVERIFY(item(w, "downloadButton")->isVisible());

    // Zoom In enlarges, Zoom Out shrinks, Revolve turns clockwise.
    const qreal fitted = photo->scale();
    click(w, "zoomInButton");
    QVERIFY(photo->scale() > fitted);
    click(w, "zoomOutButton");
    click(w, "zoomOutButton");
    QVERIFY(photo->scale() < fitted);
    click(w, "revolveButton");
    QCOMPARE(photo->rotation(), 90.0);

    // Left on the first picture: a toast, and the picture stays.
    QTest::keyClick(w, Qt::Key_Left);
    QCOMPARE(model->currentSelected(), qint64(0));
    QQuickItem* toast = item(w, "pictureToast");
    QVERIFY(toast->isVisible());
    QCOMPARE(toast->property("text").toString(), QStringLiteral("This is the first picture"));

    // Right pages on; the new picture starts unturned.
    QTest::keyClick(w, Qt::Key_Right);
    QCOMPARE(model->currentSelected(), qint64(1));
    QTRY_VERIFY(!item(w, "pictureLoading")->isVisible());
    QCOMPARE(photo->rotation(), 0.0);

    // The original on request; then the button says so and is disabled.
    QQuickItem* original = item(w, "originalButton");
    auto* originalLabel = original->findChild<QQuickItem*>(QStringLiteral("picButtonLabel"));
    QVERIFY(originalLabel);
    QCOMPARE(original->property("text").toString(), QStringLiteral("View original"));
    QVERIFY(!originalLabel->property("truncated").toBool());
    saveShot(w->grabWindow(), QStringLiteral("media-picture-tools.png"));
    click(w, "originalButton");
    QTRY_VERIFY(model->isOriginal());
    QCOMPARE(original->property("text").toString(), QStringLiteral("Original"));
    QVERIFY(!originalLabel->property("truncated").toBool());
    QVERIFY(!original->isEnabled());

    // Every strip cell shows its thumbnail before the screenshot.
    for (int row = 0; row < model->rowCount(); ++row) {
        QTRY_VERIFY(model->data(model->index(row), PreviewListModel::FilePictureThumbUrlRole).toUrl().isLocalFile());
    }
    QTRY_VERIFY(!toast->isVisible());
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = w->grabWindow(), colours(shot) > 20), 5000);
    saveShot(shot, QStringLiteral("media-picture-preview.png"));

    // Escape leaves the viewer from its normal window.
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    QTRY_COMPARE(model->rowCount(), 0);
}

QTEST_MAIN(TstMediaPages)
#include "tst_mediapages.moc"
