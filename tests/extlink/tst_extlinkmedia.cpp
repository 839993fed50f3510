// A received link's media opened from its contents page, under a real OpenGL
// scene graph (Xvfb, Mesa), as the welcome page hosts the player and picture
// windows: a video plays in the player window, a song opens the music window
// and a picture shows in the picture viewer, all fetched through the link.
// Screenshots go to the artefacts folder.
#include "linkworld.h"

#include "media/zrmediaplayer.h"
#include "media/zrmediaplaylist.h"
#include "models/file/previewlistmodel.h"
#include "storages/qmlregistration.h"
#include "zrresources.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace {

// The received-links area with the welcome page's player and picture viewer.
const char* const kWindow = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/compoments/extlink"
import "qrc:/compoments/media/Video"
import "qrc:/compoments/media/Picture"
ApplicationWindow {
    width: 1000
    height: 650
    visible: true
    property alias page: page
    property alias player: sg_vplayer
    property alias preview: sg_ppw
    ExtlinkPage {
        id: page
        anchors.fill: parent
    }
    VideoPlayer { id: sg_vplayer }
    PicturePreview { id: sg_ppw; visible: false }
}
)";

// An unreadable file gives the same empty array as an empty one, so callers check isEmpty() before
// using the bytes.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZR_FIXTURES_DIR "/media/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 900 by 600 picture of one flat colour with a white ellipse in its middle half: 225 + 450 + 225
// across, 150 + 300 + 150 down. Each call with another colour gives a picture that can be told
// apart in the screenshots.
QByteArray jpeg(QColor colour)
{
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(225, 150, 450, 300));
    // The painter has to let go of the image before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Counts distinct colours on a grid of every fourth pixel both ways, which keeps repeated calls
// cheap: a 1000 by 650 grab is read at 250 by 163 points. The mask drops the alpha byte, so pixels
// differing only in alpha count as one colour. A null image gives 0.
int colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

// One request with a share id in its query is enough; an empty array gives false.
bool throughLink(const QJsonArray& gets)
{
    return std::any_of(gets.begin(), gets.end(), [](const QJsonValue& get) {
        return get.toObject()["query"].toString().contains("shareId=");
    });
}

// Null goes in and null comes out, so calls can be nested along a path of QML properties and only
// the final result needs a check. A property that is missing or holds no object gives null as
// well.
QObject* prop(QObject* object, const char* name)
{
    return object ? object->property(name).value<QObject*>() : nullptr;
}

} // namespace

// One link and one window serve all the data rows: initTestCase leaves the link's contents page
// open, each row opens one file from it, and cleanup closes the viewers in between.
class TstExtlinkMedia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void opensInTheViewers_data();
    void opensInTheViewers();

private:
    int rowNamed(const QString& name) const;
    void saveShot(QQuickWindow* window, const QString& name);
    // The name is one of the aliases declared in kWindow. Needs m_window to be set.
    QQuickWindow* window(const char* name) const { return m_window->property(name).value<QQuickWindow*>(); }
    ZrMediaPlayer* player() const { return window("player")->findChild<ZrMediaPlayer*>("mediaPlayer"); }

    LinkWorld m_w;
    QTranslator m_english;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<QObject> m_window;
    // Not owned: it belongs to the page open inside m_window and is not to be used once that is
    // reset.
    QObject* m_contents = nullptr;
    QString m_artifacts;
};

void TstExtlinkMedia::initTestCase()
{
    zrInitResources();
    // Creates the engine too, so the import path can be added only after this.
    QVERIFY2(m_w.start(), qPrintable(m_w.sim.errorString()));
    m_w.engine->addImportPath(QStringLiteral(":/imports"));
    // In English, as the client shows it.
    QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    const QByteArray clip = fixture("clip.mp4");
    const QByteArray song = fixture("song.mp3");
    QVERIFY(!clip.isEmpty() && !song.isEmpty());
    // The files must be on the device before the link is made: createLink looks each one up by its
    // path to get its id and to tell files from folders.
    QVERIFY(m_w.sim.writeDeviceFile(0, "Trip/Harbour at dusk.mp4", clip));
    QVERIFY(m_w.sim.writeDeviceFile(0, "Trip/Evening song.mp3", song));
    QVERIFY(m_w.sim.writeDeviceFile(0, "Trip/Lake.jpg", jpeg(QColor(30, 90, 140))));
    QVERIFY(m_w.sim.writeDeviceFile(0, "Trip/Meadow.jpg", jpeg(QColor(60, 130, 40))));
    const Extlink link = m_w.createLink("Trip media", "m3D4",
        {"Trip/Harbour at dusk.mp4", "Trip/Evening song.mp3", "Trip/Lake.jpg", "Trip/Meadow.jpg"});
    // createLink gives a default Extlink when no answer comes in time, and its empty share id
    // shows up here.
    QVERIFY(!link.shareId.isEmpty());
    m_artifacts = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::current().filePath("artifacts"));
    QVERIFY(QDir().mkpath(m_artifacts));

    m_component.reset(new QQmlComponent(m_w.engine.get()));
    // The QML comes from the string; the URL only serves as its base address and its name in error
    // messages.
    m_component->setData(kWindow, QUrl("qrc:/extlinkprobe/MediaWindow.qml"));
    m_window.reset(m_component->create());
    QVERIFY2(m_window, qPrintable(m_component->errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow*>(m_window.get())));
    QVERIFY(player());
    // No sound card on a test machine: the sound is decoded and dropped.
    player()->setProperty("ao", QStringLiteral("null"));

    // The user adds the link with its code and opens it.
    QObject* page = prop(m_window.get(), "page");
    QObject* browser = prop(prop(page, "content"), "item");
    QObject* list = prop(browser, "linkList");
    QObject* linkModel = prop(list, "model");
    QObject* check = prop(page, "checkAlert");
    QMetaObject::invokeMethod(list, "addExtlink", Q_ARG(QVariant, link.url));
    QTRY_VERIFY_WITH_TIMEOUT(check->property("opened").toBool(), LinkWorld::kWaitMs);
    prop(check, "codeField")->setProperty("text", "m3D4");
    QMetaObject::invokeMethod(check, "confirm");
    QTRY_VERIFY_WITH_TIMEOUT(linkModel->property("loadNum").toLongLong() >= 1, LinkWorld::kWaitMs);
    // get() takes no row and answers for the selection, so the row is selected first.
    QMetaObject::invokeMethod(linkModel, "singleSelect", Q_ARG(int, 0), Q_ARG(bool, true));
    QVariantMap opened;
    QMetaObject::invokeMethod(linkModel, "get", Q_RETURN_ARG(QVariantMap, opened));
    QMetaObject::invokeMethod(list, "openLink", Q_ARG(QVariant, opened));
    // A break anywhere along this path ends as null, caught by the next check.
    m_contents = prop(prop(prop(browser, "stack"), "currentItem"), "model");
    QVERIFY(m_contents);
    // All four shared files must be listed before a test looks up its row by name.
    QTRY_COMPARE_WITH_TIMEOUT(m_contents->property("loadFileNum").toLongLong(), 4, LinkWorld::kWaitMs);
}

void TstExtlinkMedia::cleanupTestCase()
{
    // This also runs when initTestCase failed early, with no window yet; player() would then read
    // through a null pointer.
    if (m_window && player())
        player()->stop();
    m_window.reset();
    // The services' jobs and threads log: they end before the test logger
    // closes, after what the engine made.
    m_component.reset();
    m_w.end();
    QCoreApplication::removeTranslator(&m_english);
}

// Runs after each data row. Both viewers must be hidden before the next row, or its wait for an
// exposed window could be met by one left open.
void TstExtlinkMedia::cleanup()
{
    window("player")->close();
    window("preview")->close();
    QTRY_VERIFY(!window("player")->isVisible() && !window("preview")->isVisible());
}

// Finds the role's number by its name, then scans the rows in order; the first match wins, and -1
// means no such file.
int TstExtlinkMedia::rowNamed(const QString& name) const
{
    auto* model = qobject_cast<QAbstractItemModel*>(m_contents);
    const int role = model->roleNames().key("$FileName", -1);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(role).toString() == name)
            return row;
    }
    return -1;
}

void TstExtlinkMedia::saveShot(QQuickWindow* window, const QString& name)
{
    QImage shot;
    // The comma expression grabs the window afresh at each try. A window still blank or nearly so
    // has few colours, so the wait goes on until more than 20 are seen.
    QTRY_VERIFY_WITH_TIMEOUT((shot = window->grabWindow(), colours(shot) > 20), 10000);
    QVERIFY(shot.save(QDir(m_artifacts).filePath(name)));
}

void TstExtlinkMedia::opensInTheViewers_data()
{
    // The window column holds an alias name from kWindow, which the test passes to window().
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("listKind"); // the player's list kind; 0 for the picture viewer
    QTest::addColumn<QString>("shot");
    QTest::newRow("video") << "Harbour at dusk.mp4" << "player" << int(ZrMediaPlayList::LVideo)
                           << "extlink_video_player.png";
    QTest::newRow("music") << "Evening song.mp3" << "player" << int(ZrMediaPlayList::LMusic)
                           << "extlink_music_window.png";
    QTest::newRow("picture") << "Meadow.jpg" << "preview" << 0 << "extlink_picture_preview.png";
}

void TstExtlinkMedia::opensInTheViewers()
{
    QFETCH(QString, name);
    QFETCH(QString, window);
    QFETCH(int, listKind);
    QFETCH(QString, shot);
    const int row = rowNamed(name);
    QVERIFY(row >= 0);
    // Forgets earlier requests, so that a fetch through the link found below was made after this
    // row was opened.
    m_w.sim.clearRequests();
    // A double click on the row.
    QMetaObject::invokeMethod(m_contents, "singleSelect", Q_ARG(int, row), Q_ARG(bool, true));
    QMetaObject::invokeMethod(m_contents, "openFileItem", Q_ARG(int, row));
    // The fetched column hides the member function of the same name, hence this->.
    QQuickWindow* w = this->window(window.toLatin1().constData());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (listKind) {
        auto* list = w->findChild<ZrMediaPlayList*>();
        QVERIFY(list);
        QCOMPARE(int(list->pType()), listKind);
        QCOMPARE(w->title(), name);
        // The stream fetches the file through the link.
        QTRY_VERIFY_WITH_TIMEOUT(throughLink(m_w.sim.requests(QString(), "/netsdk/file")), 30000);
        // Only the video has to advance, to a position of at least 1; for the song, the right
        // list, title and fetch are enough.
        if (listKind == ZrMediaPlayList::LVideo)
            QTRY_VERIFY_WITH_TIMEOUT(player()->position() >= 1, 60000);
    } else {
        auto* model = w->findChild<PreviewListModel*>();
        QVERIFY(model);
        // Of the four shared files only Lake.jpg and Meadow.jpg are pictures; the video and the
        // song must not be in the viewer's list.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->property("currentInfo").toMap().value("name").toString(), name);
        QQuickItem* photo = w->findChild<QQuickItem*>("photo")->property("photo").value<QQuickItem*>();
        QVERIFY(photo);
        // The painted width stays at 0 until the picture has loaded, so this waits for the image
        // itself and not just for its item.
        QTRY_VERIFY_WITH_TIMEOUT(photo->property("paintedWidth").toReal() > 0, 30000);
    }
    saveShot(w, shot);
}

QTEST_MAIN(TstExtlinkMedia)
#include "tst_extlinkmedia.moc"
