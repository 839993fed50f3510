// Roads where files are dropped on a device's page while a dialog, the
// destination picker or a menu is open over it, in the client's real main
// window against the test device server with its sample folders, under Xvfb,
// driven only by clicks, keys and drops: the page under it takes no drop,
// the dialog keeps its title and does what it was opened for, and once it
// has gone a drop lands again. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_dialogdrop_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDirIterator>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

} // namespace

class TestDialogDrops : public RoadTest {
    Q_OBJECT
public:
    TestDialogDrops()
        : RoadTest(QStringLiteral("e2e_dialogdrop_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void dropUnderAnOpenDialog_data();
    void dropUnderAnOpenDialog();

private:
    // The page shown: Home's "photo" entry, or All › Documents.
    bool showPage(const QString& page);
    // The status bar of the page shown: below the dialogs' boxes, beside them.
    QQuickItem* statusBar() const;
    // The page's drop area, and whether it shows its overlay.
    QQuickItem* dropArea() const;
    // What the open dialog says it is: the picker's title, or that the
    // question, the name dialog or the menu still shows (empty: none shows).
    QString openDialog(const QString& kind);
    // Every file of that name under the device's folder.
    QStringList whereLies(const QString& name) const;
    // The uploads the device was asked to begin, by file name.
    QStringList uploadsBegun();
};

void TestDialogDrops::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestDialogDrops::init()
{
    stepStarted();
}

void TestDialogDrops::cleanup()
{
    stepEnded();
}

void TestDialogDrops::cleanupTestCase()
{
    endRoad();
}

bool TestDialogDrops::showPage(const QString& page)
{
    WindowUser& u = user();
    const FilePages& p = files();
    if (!u.click(u.awaitNamed(QStringLiteral("homeEntry"))))
        return false;
    if (page == QLatin1String("photo"))
        return p.openHomeEntry(QStringLiteral("photo"));
    return p.openHomeEntry(QStringLiteral("all")) && p.backToTheRoot() && p.openFolder(QStringLiteral("Documents"));
}

QQuickItem* TestDialogDrops::statusBar() const
{
    const WindowUser& u = m_client->user;
    return u.first([](QQuickItem* i) { return WindowUser::isType(i, "CellStatusBar") && FilePages::inView(i); });
}

QQuickItem* TestDialogDrops::dropArea() const
{
    return m_client->user.ofType("SKDragDrop");
}

QString TestDialogDrops::openDialog(const QString& kind)
{
    WindowUser& u = user();
    if (kind == QLatin1String("Move") || kind == QLatin1String("Copy To")) {
        QObject* picker = m_client->find("folderPicker");
        return picker && picker->property("visible").toBool() ? picker->property("title").toString() : QString();
    }
    if (kind == QLatin1String("Delete"))
        return m_client->find("sg_alert")->property("isShow").toBool() ? kind : QString();
    if (kind == QLatin1String("Rename"))
        return u.named(QStringLiteral("renameField")) ? kind : QString();
    return u.first([](QQuickItem* i) { return i->inherits("QQuickMenuItem") && i->property("text") == "Download"; })
               ? kind
               : QString();
}

QStringList TestDialogDrops::whereLies(const QString& name) const
{
    QStringList found;
    const QDir root(m_sim.deviceRoot(0));
    QDirIterator it(root.path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    return found;
}

QStringList TestDialogDrops::uploadsBegun()
{
    QStringList names;
    for (const QJsonValue& request : m_sim.requests(QString(), QStringLiteral("/netsdk/upload/create"))) {
        const QString body = request.toObject().value("body").toString();
        for (const QString& name : {QStringLiteral("under-"), QStringLiteral("after-")}) {
            const int at = body.indexOf(name);
            if (at >= 0)
                names << body.mid(at, body.indexOf(QLatin1Char('"'), at) - at);
        }
    }
    return names;
}

void TestDialogDrops::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// A file of the page right-clicked and a menu entry chosen: the picker of
// Move or Copy To (Disk 1 › Music chosen in it), the Delete question, the
// Rename dialog, or only the menu left open. A file of this computer is
// dropped on the page's status bar, beside the dialog: the page shows no
// overlay, the dialog keeps its title, and nothing is uploaded. The dialog
// then does what it was opened for (the picker's OK moves or copies the
// file; the others are cancelled by Escape). On the folder page a file
// dropped once the dialog has gone lands in the folder.
void TestDialogDrops::dropUnderAnOpenDialog_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry"); // "": the menu alone
    QTest::addColumn<QString>("title"); // the picker's
    QTest::newRow("photos, Move") << "photo" << "Hills.jpg" << "Move" << "Move To";
    QTest::newRow("photos, Copy To") << "photo" << "Lake.jpg" << "Copy To" << "Copy To";
    QTest::newRow("folder, Move") << "folder" << "readme.txt" << "Move" << "Move To";
    QTest::newRow("folder, Copy To") << "folder" << "notes.md" << "Copy To" << "Copy To";
    QTest::newRow("folder, Delete question") << "folder" << "notes.md" << "Delete" << "";
    QTest::newRow("folder, Rename dialog") << "folder" << "notes.md" << "Rename" << "";
    QTest::newRow("folder, menu") << "folder" << "notes.md" << "" << "";
}

void TestDialogDrops::dropUnderAnOpenDialog()
{
    QFETCH(QString, page);
    QFETCH(QString, file);
    QFETCH(QString, entry);
    QFETCH(QString, title);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("_"));
    const QString kind = entry.isEmpty() ? QStringLiteral("menu") : entry;
    const QString under = QStringLiteral("under-%1.bin").arg(tag.section(QLatin1Char('_'), 0, 0) + kind.left(4));
    const QString local = m_local.filePath(QStringLiteral("drops/") + under);
    QVERIFY(writeLocal(local, pattern(1800, 'u')));
    const QStringList before = whereLies(file);
    QVERIFY(m_sim.clearRequests());

    QVERIFY(showPage(page));
    QVERIFY(u.click(u.await([&] { return p.row(file); }), Qt::RightButton));
    QVERIFY(p.menuEntry(QStringLiteral("Download")));
    if (!entry.isEmpty())
        QVERIFY(u.click(p.menuEntry(entry)));
    if (!title.isEmpty())
        QVERIFY(p.choose(QStringLiteral("Disk 1"), QStringLiteral("Music")));
    QTRY_VERIFY_WITH_TIMEOUT(!openDialog(kind).isEmpty(), kWait);
    const QString said = openDialog(kind);

    QQuickItem* beside = statusBar();
    QVERIFY(beside);
    QVERIFY(u.dragOver(beside, {QUrl::fromLocalFile(local)}));
    const bool overlaid = dropArea()->property("dragging").toBool();
    shot(tag + QStringLiteral("_held"));
    QVERIFY(u.release());
    QCOMPARE(openDialog(kind), said);
    if (!title.isEmpty())
        QCOMPARE(said, title);
    shot(tag + QStringLiteral("_dropped"));

    if (!title.isEmpty()) {
        QVERIFY(p.confirmPick());
        const QString there = QStringLiteral("Music/") + file;
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, there), kWait);
        QCOMPARE(whereLies(file).contains(before.first()), entry == QLatin1String("Copy To"));
    } else {
        // A menu closes on a click beside it (Escape may go to the row's tool
        // tip shown meanwhile); a dialog on Escape.
        if (entry.isEmpty())
            QVERIFY(u.click(statusBar()));
        else
            u.key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(openDialog(kind).isEmpty(), kWait);
        QCOMPARE(whereLies(file), before);
    }

    if (page == QLatin1String("folder")) {
        // The dialog gone, a drop lands in the folder shown; the one dropped
        // under the dialog would have been sent before it.
        const QString after = QStringLiteral("after-") + under.mid(6);
        const QString afterLocal = m_local.filePath(QStringLiteral("drops/") + after);
        QVERIFY(writeLocal(afterLocal, pattern(1900, 'a')));
        QVERIFY(u.drop(u.await([&] { return statusBar(); }), {QUrl::fromLocalFile(afterLocal)}));
        QTRY_COMPARE_WITH_TIMEOUT(whereLies(after), QStringList{QStringLiteral("Documents/") + after}, kWait);
    }
    QCOMPARE(whereLies(under), QStringList());
    QVERIFY2(!uploadsBegun().contains(under), qPrintable(uploadsBegun().join(QLatin1String(", "))));
    QVERIFY2(!overlaid, "the page under the dialog showed its drop overlay");
}

QTEST_MAIN(TestDialogDrops)
#include "tst_dialogdrops.moc"
