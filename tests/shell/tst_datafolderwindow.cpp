// The window the client shows when it cannot make its data folder its own,
// on the test's X display beside a window manager's hold on sizes
// (HintedWm), in English and in Chinese, for each reason, with a long path:
// every text lies whole inside the window, none under another or under Quit.
// Measured item by item where this process takes the client's first steps
// (the folder claimed, the notice shown, as main() takes them), and read off
// the screen where the client itself is started on the folder. Screenshots
// go to $ZR_TEST_ARTIFACTS (datafolder_window_*.png).
#include "hintedwm.h"
#include "pagehost.h"
#include "processwindows.h"
#include "singleappkit.h"

#include "storages/datafoldernotice.h"
#include "zrresources.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace singleapptest;

namespace {

// Not this user: the folder's owner where the row needs one.
const uid_t kOtherUid = 65534;
// Rows of the screen next to the window's edges that words never reach.
const int kEdgeRows = 8;

// A path as long as a user's own may well be: folders named in words, and
// one name with no space to break it at.
QString longFolder(const QString& root)
{
    return root
        + QStringLiteral("/Projects and archives of the whole family/Photographs from our holidays by the sea and in "
                         "the mountains/an-exceptionally-long-folder-name-without-a-single-space-0123456789abcdefghij"
                         "klmnopqrstuvwxyz/Quorvella data");
}

bool writeFile(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("someone's\n") > 0;
}

// What holds the data folder's name for the row's reason; the folder's path
// (empty: it could not be planted).
QString plant(const QString& place, const QString& root)
{
    const QString folder = longFolder(root);
    if (place == QLatin1String("other")) {
        const QByteArray native = QFile::encodeName(folder);
        return QDir().mkpath(folder) && ::chown(native.constData(), kOtherUid, kOtherUid) == 0 ? folder : QString();
    }
    if (place == QLatin1String("file"))
        return writeFile(folder) ? folder : QString();
    // Under a file: the folder cannot be made.
    return writeFile(folder) ? folder + QStringLiteral("/data") : QString();
}

// Where an item paints in its window: a text may paint past its own size.
QRectF painted(QQuickItem* item)
{
    QSizeF size(item->width(), item->height());
    if (item->inherits("QQuickText"))
        size = size.expandedTo(QSizeF(item->property("contentWidth").toReal(), item->property("contentHeight").toReal()));
    return item->mapRectToScene(QRectF(QPointF(0, 0), size));
}

QString shown(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The words' ink, and Quit's fill (Theme.normalblue) on the screen.
bool isInk(QRgb pixel) { return qGray(pixel) < 128; }
bool isQuit(QRgb pixel) { return (pixel & 0xffffff) == 0x2da4ff; }

QRect quitOn(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isQuit(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool inkIn(const QImage& image, const QRect& area)
{
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

// Where the screen shows words cut by the window's edge or covered by Quit:
// ink along the top or bottom edge, or beside Quit in the rows it spans
// (empty: nowhere).
QString wordsCut(const QImage& image)
{
    const QRect quit = quitOn(image);
    if (quit.isEmpty())
        return QStringLiteral("no Quit button");
    const int w = image.width();
    const int h = image.height();
    if (!inkIn(image, QRect(0, kEdgeRows, w, h - 2 * kEdgeRows)))
        return QStringLiteral("no words");
    if (inkIn(image, QRect(0, 0, w, kEdgeRows)))
        return QStringLiteral("words at the top edge");
    if (inkIn(image, QRect(0, h - kEdgeRows, w, kEdgeRows)))
        return QStringLiteral("words at the bottom edge");
    if (quit.bottom() >= h - kEdgeRows)
        return QStringLiteral("Quit cut by the bottom edge");
    if (inkIn(image, QRect(0, quit.top() - 2, quit.left() - 2, quit.height() + 4)))
        return QStringLiteral("words beside Quit, under it or cut by it");
    return QString();
}

} // namespace

class TestDataFolderWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wordsShowWhole_data();
    void wordsShowWhole();

private:
    // The notice's window as main() shows it for the folder, measured.
    void measuredInThisProcess(const QString& folder, const QString& language, const QString& shot);
    // The client started on the folder: its window as the screen shows it.
    void readOffTheClient(const QString& folder, const QString& language, const QString& shot);
    // Every size asked of the display has been granted or refused, and the
    // window has the size the display gives it.
    bool settled(QQuickWindow* window);

    DeviceSimFixture m_sim;
    std::unique_ptr<HintedWm> m_wm;
};

void TestDataFolderWindow::initTestCase()
{
    zrInitResources();
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    m_wm.reset(new HintedWm());
    QVERIFY2(m_wm->isReady(), "the test's display has a window manager already, or none to reach");
}

void TestDataFolderWindow::wordsShowWhole_data()
{
    QTest::addColumn<QString>("place");    // what holds the data folder's name
    QTest::addColumn<QString>("language"); // the system's
    for (const char* language : {"en_GB", "zh_CN"}) {
        QTest::addRow("another user's folder, %s", language) << "other" << language;
        QTest::addRow("a file at its name, %s", language) << "file" << language;
        QTest::addRow("under a file, %s", language) << "under file" << language;
    }
}

void TestDataFolderWindow::wordsShowWhole()
{
    QFETCH(QString, place);
    QFETCH(QString, language);
    if (place == QLatin1String("other") && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = plant(place, root.path());
    QVERIFY(!folder.isEmpty());
    const QString shot = QStringLiteral("datafolder_window_%1_%2").arg(QString(place).replace(' ', '_'), language);

    measuredInThisProcess(folder, language, shot);
    if (QTest::currentTestFailed())
        return;
    readOffTheClient(folder, language, shot + QStringLiteral("_client"));
}

bool TestDataFolderWindow::settled(QQuickWindow* window)
{
    // The window's requests reach the display, the stand-in window manager
    // grants what they ask within the hints, and the window hears back.
    QGuiApplication::sync();
    m_wm->sync();
    QGuiApplication::sync();
    return QTest::qWaitFor([&] { return window->size() == m_wm->sizeOf(xcb_window_t(window->winId())); },
                           kWaitMs);
}

void TestDataFolderWindow::measuredInThisProcess(const QString& folder, const QString& language, const QString& shot)
{
    const QByteArray dataDir = qgetenv("ZR_DATA_DIR");
    const QLocale locale;
    const auto restore = qScopeGuard([&] {
        qputenv("ZR_DATA_DIR", dataDir);
        QLocale::setDefault(locale);
    });
    qputenv("ZR_DATA_DIR", QFile::encodeName(folder));
    QLocale::setDefault(QLocale(language));

    const Utils::DataFolderCheck check = Utils::claimDataFolder();
    QVERIFY(check.refusal != Utils::DataFolderRefusal::None);
    DataFolderNotice notice(check);
    QVERIFY(notice.show());
    QQuickWindow* window = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() == QLatin1String("dataFolderNotice"))
            window = qobject_cast<QQuickWindow*>(w);
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(settled(window), qPrintable(QStringLiteral("the window %1x%2, the display %3x%4")
                                             .arg(window->width()).arg(window->height())
                                             .arg(m_wm->sizeOf(xcb_window_t(window->winId())).width())
                                             .arg(m_wm->sizeOf(xcb_window_t(window->winId())).height())));
    // Lays the items out as a frame does, and keeps the picture.
    PageHost::shootWindow(window, shot);

    QVERIFY2(notice.words().join(' ').contains(folder), qPrintable(notice.words().join('\n')));
    const QRectF inside(QPointF(0, 0), QSizeF(window->size()));
    QList<QPair<QString, QRectF>> items;
    for (const char* name : {"dataFolderNoticeWhy", "dataFolderNoticeWhatToDo", "dataFolderNoticeQuit"}) {
        auto* item = window->findChild<QQuickItem*>(QLatin1String(name));
        QVERIFY2(item && item->isVisible(), name);
        const QRectF where = painted(item);
        QVERIFY2(inside.contains(where),
                 qPrintable(QStringLiteral("%1 %2 outside the window %3").arg(name, shown(where), shown(inside))));
        for (const auto& other : qAsConst(items)) {
            QVERIFY2(!where.intersects(other.second), qPrintable(QStringLiteral("%1 %2 over %3 %4")
                                                                     .arg(name, shown(where), other.first,
                                                                          shown(other.second))));
        }
        items << qMakePair(QString::fromLatin1(name), where);
    }
}

void TestDataFolderWindow::readOffTheClient(const QString& folder, const QString& language, const QString& shot)
{
    IsolatedClientEnv env;
    QVERIFY(env.isReady());
    QProcessEnvironment over;
    over.insert(QStringLiteral("ZR_DATA_DIR"), folder);
    over.insert(QStringLiteral("LC_ALL"), language + QStringLiteral(".UTF-8"));
    over.insert(QStringLiteral("LANG"), language + QStringLiteral(".UTF-8"));
    over.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ClientRun client(m_sim, env, QStringList(), over);
    ProcessWindows windows;
    QVERIFY(windows.isReady());
    const qint64 pid = client.process.processId();
    // Shown once Quit is drawn: the window draws its words in the same frame.
    QImage image;
    QVERIFY2(QTest::qWaitFor([&] { return !quitOn(image = windows.shownImage(pid)).isEmpty(); }, kStartMs),
             (client.said(""), client.log.constData()));
    QVERIFY(image.save(PageHost::artefacts() + QLatin1Char('/') + shot + QStringLiteral(".png")));
    QCOMPARE(wordsCut(image), QString());
    QVERIFY(windows.closeAll(pid));
    QVERIFY2(client.process.waitForFinished(kWaitMs), client.log.constData());
    QCOMPARE(client.process.exitCode(), 1);
}

QTEST_MAIN(TestDataFolderWindow)
#include "tst_datafolderwindow.moc"
