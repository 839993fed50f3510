#pragma once

// What the walked roads (tst_walkroads*.cpp) share: the client as its entry
// point starts it, and a user's moves on the pages of an opened device: the
// rows of the folder shown, the column heads, the selection's tool bar, the
// destination picker, and the mouse wheel that brings a row into view.
// Header-only: the tests link zandoril_core.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "windowuser.h"

#include "models/user/cconfig.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace walk {

constexpr int kWait = WindowUser::kWaitMs;

inline QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 % 251);
    return bytes;
}

inline QByteArray readLocal(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The client of this test process pointed at the server: in English, LAN
// discovery on loopback, downloads into downloads (when given), on a computer
// the account trusts (no captcha, no bind code: the login pages' own tests
// walk those).
inline bool prepareClient(DeviceSimFixture& sim, const QTemporaryDir& data, const QString& downloads = QString())
{
    pointClientAt(sim, data);
    QSettings ini(data.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Environment/Lang"), QStringLiteral("en"));
    ini.setValue(QStringLiteral("Environment/UdpBroadcastAddress"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Environment/UdpLocalPort"), 0);
    ini.setValue(QStringLiteral("Environment/UdpDevicePort"), sim.udpPort());
    if (!downloads.isEmpty())
        ini.setValue(QStringLiteral("Environment/DownPath"), downloads);
    ini.sync();
    return sim.control(QStringLiteral("account/trust"), {{QStringLiteral("deviceKey"), CConfig().deviceUUID()}})
               .value(QStringLiteral("code"))
               .toInt()
        == 1;
}

// The client with the language config.ini names, as its entry point loads it.
class Client : public ClientWindow {
public:
    ~Client() { QCoreApplication::removeTranslator(&translator); }
    bool start()
    {
        if (!load())
            return false;
        sdk->loadLanguage(&translator);
        user.window = window;
        return QTest::qWaitForWindowExposed(window);
    }
    // The object name of the page the root loader shows ("loginPage", "mainLayout").
    QString page() const
    {
        QObject* loaded = find("root_loader")->property("item").value<QObject*>();
        return loaded ? loaded->objectName() : QString();
    }
    QTranslator translator;
    WindowUser user;
};

// A user's moves on the file pages of an opened device. The level of a file
// page shown on top is its data view: the All page's levels, and the views of
// the label, Samba and other list pages (items with a list model and a folder).
class Pages {
public:
    explicit Pages(const WindowUser& user)
        : u(user)
    {
    }

    static bool isDataView(const QQuickItem* i)
    {
        const QMetaObject* meta = i->metaObject();
        return meta->indexOfProperty("ml") >= 0 && meta->indexOfProperty("fath") >= 0
            && meta->indexOfProperty("panel") >= 0;
    }
    // Levels stack in the walk's order: the one pushed last is on top.
    QQuickItem* view() const
    {
        QQuickItem* top = nullptr;
        for (QQuickItem* i : u.shown()) {
            if (isDataView(i))
                top = i;
        }
        return top;
    }
    // One level only shows (no move between levels under way), and nothing is busy.
    bool settled() const
    {
        return QTest::qWaitFor([&] {
            int views = 0;
            for (QQuickItem* i : u.shown())
                views += isDataView(i) ? 1 : 0;
            return views == 1 && !u.busy();
        }, kWait);
    }
    static QList<QQuickItem*> rowsUnder(QQuickItem* root)
    {
        QList<QQuickItem*> out;
        for (QQuickItem* i : root ? PageHost::itemsUnder(root) : QList<QQuickItem*>()) {
            if (i->isVisible() && (WindowUser::isType(i, "CellListItem") || WindowUser::isType(i, "CellGridItem")))
                out << i;
        }
        return out;
    }
    QList<QQuickItem*> rows() const { return rowsUnder(view()); }
    static QQuickItem* rowUnder(QQuickItem* root, const QString& name)
    {
        for (QQuickItem* i : rowsUnder(root)) {
            if (i->property("fileName").toString() == name)
                return i;
        }
        return nullptr;
    }
    QQuickItem* row(const QString& name) const { return rowUnder(view(), name); }
    // The rows' names from top to bottom (a list lays them out in order, the
    // items themselves are not).
    static QStringList namesUnder(QQuickItem* root)
    {
        QList<QQuickItem*> list = rowsUnder(root);
        std::stable_sort(list.begin(), list.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList names;
        for (QQuickItem* i : list)
            names << i->property("fileName").toString();
        return names;
    }
    QStringList rowNames() const { return namesUnder(view()); }
    QStringList selectedNames() const
    {
        QStringList names;
        for (QQuickItem* i : rows()) {
            if (i->property("selected").toBool())
                names << i->property("fileName").toString();
        }
        return names;
    }
    // The status bar's words: "Total 7 items, loaded 7, selected 0".
    QString status() const
    {
        QQuickItem* top = view();
        for (QQuickItem* i : top ? PageHost::itemsUnder(top) : QList<QQuickItem*>()) {
            if (WindowUser::isType(i, "CellStatusBar"))
                return statusOf(i);
        }
        return QString();
    }
    static QString statusOf(QQuickItem* bar)
    {
        QStringList parts;
        for (QQuickItem* i : PageHost::itemsUnder(bar)) {
            if (i->isVisible() && i->metaObject()->indexOfProperty("font") >= 0)
                parts << i->property("text").toString();
        }
        return parts.join(QLatin1Char(' '));
    }
    // A column head of the level on top: 0 name, 1 time, 2 size.
    QQuickItem* column(int index) const
    {
        QQuickItem* top = view();
        QList<QQuickItem*> heads;
        for (QQuickItem* i : top ? PageHost::itemsUnder(top) : QList<QQuickItem*>()) {
            if (WindowUser::isType(i, "CellSortText"))
                heads << i;
        }
        return index < heads.size() ? heads.at(index) : nullptr;
    }
    // The column whose head shows the sort arrow, and the way it points:
    // "name up", "time down" ... (up: ascending); empty when none shows it.
    QString sortShown() const
    {
        static const char* const names[] = {"name", "time", "size"};
        for (int c = 0; c < 3; ++c) {
            QQuickItem* head = column(c);
            if (head && head->isVisible() && head->property("showIcon").toBool())
                return QString::fromLatin1(names[c]) + (head->property("isSort").toBool() ? " up" : " down");
        }
        return QString();
    }

    bool openFolder(const QString& name) const
    {
        QQuickItem* before = view();
        // A list that redraws replaces its rows: the user finds the row again.
        if (!QTest::qWaitFor([&] { return u.doubleClick(row(name)); }, kWait))
            return false;
        return QTest::qWaitFor([&] { return view() != before; }, kWait) && settled();
    }
    // As a user does, looking at the list: a row that already shows selected
    // alone is left as it is; with others selected, a click on it empties the
    // selection and the next one takes it.
    bool selectRow(const QString& name) const
    {
        if (!u.await([&] { return row(name); }) || !QTest::qWaitFor([&] { return !u.busy(); }, kWait))
            return false;
        if (selectedNames() == QStringList{name})
            return true;
        if (selectedNames().contains(name) && !u.click(row(name)))
            return false;
        return u.click(row(name)) && QTest::qWaitFor([&] { return selectedNames() == QStringList{name}; }, kWait);
    }
    // A button of the selection's floating tool bar, by its icon.
    QQuickItem* toolButton(const QString& icon) const
    {
        if (!settled())
            return nullptr;
        return u.await([&] { return u.withProperty("iconName", icon); });
    }
    // An entry of the device's home menu ("all", "tag", "samba" ...), once its
    // page shows a level.
    bool openHomeEntry(const QString& name) const
    {
        return u.click(u.awaitNamed(QStringLiteral("hpEntry_") + name)) && settled();
    }

    // The item's centre lies inside every clipping item above it: a click
    // there reaches it.
    static bool inView(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(centre))
                return false;
        }
        return true;
    }
    // One turn of the mouse wheel over a list: towards its end when down.
    void turnWheel(QQuickItem* list, bool down) const
    {
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QWheelEvent wheel(at, u.window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Lists read how fast the wheel turns from the events' times.
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        wheel.setTimestamp(ulong(clock.elapsed() + 1));
        QCoreApplication::sendEvent(u.window, &wheel);
    }
    static QQuickItem* listOf(QQuickItem* item)
    {
        QQuickItem* list = item ? item->parentItem() : nullptr;
        while (list && !list->inherits("QQuickFlickable"))
            list = list->parentItem();
        return list;
    }
    // Turns the mouse wheel over the list that holds the item until the item
    // shows; the item found again by find() after each turn.
    bool scrollIntoView(const std::function<QQuickItem*()>& find) const
    {
        return QTest::qWaitFor([&] {
            QQuickItem* item = find();
            QQuickItem* list = listOf(item);
            if (!item || inView(item))
                return item != nullptr;
            if (!list)
                return false;
            turnWheel(list, item->mapToItem(list, QPointF(0, item->height() / 2)).y() > list->height() / 2);
            return u.drawn() && inView(item);
        }, kWait);
    }
    // Turns the wheel down over the rows of the level on top until done().
    bool scrollDownUntil(const std::function<bool()>& done) const
    {
        return QTest::qWaitFor([&] {
            if (done())
                return true;
            const QList<QQuickItem*> shownRows = rows();
            QQuickItem* list = shownRows.isEmpty() ? nullptr : listOf(shownRows.first());
            if (list)
                turnWheel(list, true);
            return u.drawn() && done();
        }, kWait);
    }

    // An entry of the context menu shown, once the menu has laid it out
    // inside its own bounds (a menu just opened can still be its old height).
    QQuickItem* menuEntry(const QString& text) const
    {
        return u.await([&]() -> QQuickItem* {
            QQuickItem* entry = u.first([&](QQuickItem* i) {
                return i->inherits("QQuickMenuItem") && i->property("text").toString() == text;
            });
            QQuickItem* list = listOf(entry);
            if (!entry || !list)
                return nullptr;
            const QPointF centre = entry->mapToItem(list, QPointF(entry->width() / 2, entry->height() / 2));
            return centre.y() > 0 && centre.y() < list->height() ? entry : nullptr;
        });
    }
    // The yes button of the dialog shown (its buttons row), under root when given.
    QQuickItem* dialogYes(QQuickItem* root = nullptr) const
    {
        return u.await([&]() -> QQuickItem* {
            QQuickItem* buttons = u.first([&](QQuickItem* i) {
                return WindowUser::isType(i, "DialogButton") && (!root || root->isAncestorOf(i));
            });
            return buttons ? buttons->property("yesButton").value<QQuickItem*>() : nullptr;
        });
    }

    // The destination picker: a root on its left (a disk, a share, a public
    // group), and when given a folder of that root's tree, then OK.
    bool pick(const QString& root, const QString& folder = QString()) const
    {
        QQuickItem* ok = u.awaitNamed(QStringLiteral("pickerOk"));
        const auto rootCell = [&] {
            return u.first([&](QQuickItem* i) {
                return WindowUser::isType(i, "SKFDiskCell") && i->property("diskName").toString() == root;
            });
        };
        if (!ok || !scrollIntoView(rootCell) || !u.click(rootCell()))
            return false;
        if (!folder.isEmpty()) {
            const auto folderCell = [&] {
                return u.first([&](QQuickItem* i) {
                    return WindowUser::isType(i, "SKFFolderCell") && i->property("dataName").toString() == folder;
                });
            };
            if (!scrollIntoView(folderCell) || !u.click(folderCell()))
                return false;
        }
        return u.click(ok) && QTest::qWaitFor([&] { return !u.named(QStringLiteral("pickerOk")); }, kWait);
    }

    const WindowUser& u;
};

// Words of a text that are not in the user's language, once the names the
// device gives (allowed) and sizes, dates and numbers are taken out.
inline QString latinWords(QString text, QStringList allowed)
{
    // Rich text's markup is no word; longer names go first ("Samba share"
    // before "Samba"); a word with an extension is a file's name, one after a
    // slash a local path.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    text.replace(markup, QStringLiteral(" "));
    std::sort(allowed.begin(), allowed.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : allowed)
        text.replace(name, QStringLiteral(" "));
    static const QRegularExpression sizes(QStringLiteral("\\b[0-9.]+ ?(B|KB|MB|GB|TB)\\b"));
    text.replace(sizes, QStringLiteral(" "));
    static const QRegularExpression fileNames(QStringLiteral("[^\\s]+\\.[A-Za-z0-9]{1,4}\\b"));
    text.replace(fileNames, QStringLiteral(" "));
    static const QRegularExpression paths(QStringLiteral("(^|\\s)/[^\\s]*"));
    text.replace(paths, QStringLiteral(" "));
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (auto it = words.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found.join(QLatin1Char(' '));
}

} // namespace walk
