// The All page's Move and Copy To under Xvfb against the test device server:
// the context menu opens the folder picker with the operation's title, the
// folders being moved are not offered, and the folder picked there is where
// the device moves or copies the selection.

#include "homepagehost.h"
#include "pagetestkit.h"

#include "models/file/alllistmodel.h"
#include "zrresources.h"

#include <QtQuick/QQuickItem>
#include <QtQuickTest/quicktest.h>

namespace {

constexpr int kWaitMs = 30000;

bool isType(const QObject* o, const char* prefix)
{
    return QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String(prefix));
}

} // namespace

class TestPickerFilePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void moveGoesToThePickedFolder_data();
    void moveGoesToThePickedFolder();
    void copyGoesToThePickedFolder();

private:
    bool open();
    QQuickWindow* window() const { return m_host.quickWindow(); }
    QList<QQuickItem*> items() const { return m_host.items(); }
    QQuickItem* cellNamed(const QString& name) const;
    AllListModel* topList() const;
    QObject* picker() const { return m_host.window->property("picker").value<QObject*>(); }
    QAbstractItemModel* tree() const { return qobject_cast<QAbstractItemModel*>(picker()->property("tree").value<QObject*>()); }
    QStringList treeNames() const;
    QQuickItem* named(const QString& name) const;
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
    // Right-clicks the cell of name and clicks the context menu's entry.
    void menuEntry(const QString& name, const QString& entry);
    // Picks the folder of the first level named folder and presses OK.
    void pick(const QString& folder);
    void shoot(const QString& name) { m_host.shoot(name, 0); }

    PageTestKit m_kit;
    HomePageHost m_host;
};

void TestPickerFilePages::initTestCase()
{
    QVERIFY2(m_kit.startPages(), qPrintable(m_kit.m_sim.errorString()));
}

void TestPickerFilePages::init()
{
    QVERIFY(m_kit.reset());
    for (const char* rel : {"Documents/report.pdf", "Photos/2024/lake.jpg", "budget.xlsx", "song.mp3"})
        QVERIFY(m_kit.write(rel, QByteArray(2048, 'x')));
    // The device's copy command carries the destination in a 32-bit field.
    const QJsonObject pinned = m_kit.m_sim.control("fileId/pin",
        {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/Documents"}, {"id", 4242}});
    QCOMPARE(pinned.value("code").toInt(), 1);
}

void TestPickerFilePages::cleanup()
{
    m_host.close();
}

// The device's and the thumbnails' jobs log: they end before the test logger
// closes, after the page that asks them.
void TestPickerFilePages::cleanupTestCase()
{
    m_host.close();
    m_kit.end();
}

bool TestPickerFilePages::open()
{
    return m_host.open(m_kit.device(), m_kit.thumbs());
}

QQuickItem* TestPickerFilePages::cellNamed(const QString& name) const
{
    for (QQuickItem* item : items()) {
        if ((isType(item, "CellListItem") || isType(item, "CellGridItem")) && item->isVisible()
            && item->property("fileName").toString() == name)
            return item;
    }
    return nullptr;
}

QQuickItem* TestPickerFilePages::named(const QString& name) const
{
    for (QQuickItem* item : items()) {
        if (item->objectName() == name && item->isVisible())
            return item;
    }
    return nullptr;
}

AllListModel* TestPickerFilePages::topList() const
{
    for (QQuickItem* item : items()) {
        if (isType(item, "AllDataView") && item->isVisible())
            return qobject_cast<AllListModel*>(item->property("ml").value<QObject*>());
    }
    return nullptr;
}

QStringList TestPickerFilePages::treeNames() const
{
    QStringList out;
    QAbstractItemModel* m = tree();
    const int role = m->roleNames().key("$FileName");
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->data(m->index(i, 0), role).toString();
    return out;
}

void TestPickerFilePages::click(QQuickItem* item, Qt::MouseButton button)
{
    QVERIFY(item);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window(), button, Qt::NoModifier, centre);
}

void TestPickerFilePages::menuEntry(const QString& name, const QString& entry)
{
    QTRY_VERIFY_WITH_TIMEOUT(cellNamed(name), kWaitMs);
    click(cellNamed(name), Qt::RightButton);
    QObject* menu = nullptr;
    QTRY_VERIFY((menu = [&]() -> QObject* {
        for (QQuickItem* view : items()) {
            if (!isType(view, "AllDataView") || !view->isVisible())
                continue;
            for (QObject* o : view->findChildren<QObject*>()) {
                if (isType(o, "AllRightMenu") && o->property("opened").toBool())
                    return o;
            }
        }
        return nullptr;
    }()));
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* item = nullptr;
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i)));
        if (item && item->isVisible() && item->property("text").toString() == entry) {
            // The menu is placed, and its entries laid out, when its items are
            // polished, which on a busy machine can come after it opened: an
            // entry is clicked only where it will be drawn.
            for (QQuickItem* i = item; i; i = i->parentItem())
                QVERIFY(QQuickTest::qWaitForItemPolished(i, kWaitMs));
            click(item);
            return;
        }
    }
    QFAIL(qPrintable("no menu entry " + entry));
}

void TestPickerFilePages::pick(const QString& folder)
{
    QTRY_VERIFY_WITH_TIMEOUT(treeNames().contains(folder), kWaitMs);
    QMetaObject::invokeMethod(tree(), "selectWithIndex", Q_ARG(int, treeNames().indexOf(folder)));
    QTRY_VERIFY(named("pickerOk") && named("pickerOk")->isEnabled());
    click(named("pickerOk"));
    QTRY_VERIFY(!picker()->property("visible").toBool());
}

void TestPickerFilePages::moveGoesToThePickedFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("moved"); // a path inside what moves

    QTest::newRow("file") << "budget.xlsx" << "budget.xlsx";
    QTest::newRow("folder") << "Photos" << "Photos/2024/lake.jpg";
}

void TestPickerFilePages::moveGoesToThePickedFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, moved);
    QVERIFY(open());
    menuEntry(name, QStringLiteral("Move"));
    QTRY_VERIFY(picker()->property("visible").toBool());
    QCOMPARE(picker()->property("title").toString(), QStringLiteral("Move To"));
    QCOMPARE(picker()->property("dType").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(treeNames().contains(QStringLiteral("Documents")), kWaitMs);
    // A folder is never offered as a place inside itself.
    QCOMPARE(treeNames().contains(QStringLiteral("Photos")), name != QLatin1String("Photos"));
    if (name == QLatin1String("budget.xlsx"))
        shoot(QStringLiteral("folder_picker_move"));
    pick(QStringLiteral("Documents"));

    QTRY_VERIFY_WITH_TIMEOUT(m_kit.exists("Documents/" + moved), kWaitMs);
    QVERIFY(!m_kit.exists(moved));
    QTRY_VERIFY_WITH_TIMEOUT(!cellNamed(name), kWaitMs);
}

void TestPickerFilePages::copyGoesToThePickedFolder()
{
    QVERIFY(open());
    menuEntry(QStringLiteral("budget.xlsx"), QStringLiteral("Copy To"));
    QTRY_VERIFY(picker()->property("visible").toBool());
    QCOMPARE(picker()->property("title").toString(), QStringLiteral("Copy To"));
    QCOMPARE(picker()->property("dType").toInt(), 3);
    QVERIFY(!named("pickerNewFolder"));
    pick(QStringLiteral("Documents"));

    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent("copyFilesUserToUser").size(), 1, kWaitMs);
    QCOMPARE(m_kit.lastBody("copyFilesUserToUser").value("saveDirId").toInt(), 4242);
    QTRY_VERIFY_WITH_TIMEOUT(m_kit.exists("Documents/budget.xlsx"), kWaitMs);
    QVERIFY(m_kit.exists("budget.xlsx"));
}

QTEST_MAIN(TestPickerFilePages)
#include "tst_pickerfilepages.moc"
