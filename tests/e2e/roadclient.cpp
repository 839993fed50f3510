/*
 * Drives the client's window through clicks, typing and waits against a test device server, and
 * reports each step as true or false. A test calls startServer, pointClient and startClient in
 * that order, so config.ini, the account's trust and the credential store are in place before a
 * client exists. The client's moves are chains that stop at the first step that fails, each
 * waiting for what it acts on or for what should follow. Meanwhile the toast log fills from change
 * signals, which arrive as the waits run the event loop. The test object owns server, folders,
 * store and client, and ends the client before it withdraws the store.
 */
#include "roadclient.h"

#include "devicesimfixture.h"

#include "models/user/cconfig.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

// A step of a helper that strings several together: which one could not be
// taken goes to the log.
bool took(bool ok, const char* step)
{
    // The result passes through unchanged, so calls can be joined with &&: the first failure stops
    // the chain and is the one step logged.
    if (!ok)
        qWarning("could not %s", step);
    return ok;
}

} // namespace

bool pointRoadClientAt(DeviceSimFixture& sim, const QTemporaryDir& data, const QString& downloads)
{
    pointClientAt(sim, data, QStringLiteral("en"));
    QSettings ini(data.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Environment/UdpBroadcastAddress"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Environment/UdpLocalPort"), 0);
    ini.setValue(QStringLiteral("Environment/UdpDevicePort"), sim.udpPort());
    if (!downloads.isEmpty()) {
        if (!QDir().mkpath(downloads))
            return false;
        ini.setValue(QStringLiteral("Environment/DownPath"), downloads);
    }
    // Writes the values out now: left to its destructor, ini could still hold them while the trust
    // request below runs.
    ini.sync();
    // The server answers code 1 for success. A reply without a code reads as 0, so it counts as a
    // failure too.
    return sim.control(QStringLiteral("account/trust"), {{QStringLiteral("deviceKey"), CConfig().deviceUUID()}})
               .value(QStringLiteral("code"))
               .toInt()
        == 1;
}

QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The offsets repeat every 251 bytes, which no power-of-two block size is a multiple of, so
    // blocks swapped or repeated show up in a comparison. Byte 36 is seed + 1 (252 % 251), and
    // byte 4096 is seed + 58, not seed again.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 % 251);
    return bytes;
}

// A file that can't be opened and an empty file both give an empty array, so a caller expecting no
// bytes can't tell them apart.
QByteArray readLocal(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeLocal(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening for writing empties an existing file first. A folder that could not be made shows up
    // here, as the open then fails.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

ToastLog::ToastLog(QObject* toast)
    : m_toast(toast)
{
    // Connected by signal name because the toast is known here only as a QObject. All three
    // properties are watched, since a toast already showing can change its words or type without
    // being hidden.
    connect(toast, SIGNAL(textChanged()), this, SLOT(seen()));
    connect(toast, SIGNAL(typeChanged()), this, SLOT(seen()));
    connect(toast, SIGNAL(showChanged()), this, SLOT(seen()));
}

void ToastLog::seen()
{
    // m_toast turns null by itself if the window's toast is destroyed before this log.
    if (!m_toast || !m_toast->property("show").toBool())
        return;
    const QString entry =
        m_toast->property("type").toString() + QStringLiteral(": ") + m_toast->property("text").toString();
    // One toast can signal up to three times, so an entry equal to the last is dropped. The same
    // words do count again after a different toast: A, A, B, A is kept as A, B, A.
    if (shown.isEmpty() || shown.last() != entry)
        shown << entry;
}

QString ToastLog::firstAfter(const std::function<bool()>& action)
{
    if (!m_toast || !QTest::qWaitFor([&] { return !m_toast->property("show").toBool(); }, kWait))
        return QString();
    // Cleared before the action and not after it, because the action may run the event loop and
    // the toast can already be logged when it returns.
    shown.clear();
    if (!action() || !QTest::qWaitFor([&] { return !shown.isEmpty(); }, kWait))
        return QString();
    return shown.first();
}

RoadClient::RoadClient(const QString& shots)
    : m_shots(shots)
{
}

RoadClient::~RoadClient() = default;

bool RoadClient::start()
{
    if (!load())
        return false;
    // The spy needs the engine and the log needs the toast object, so both are made after load(),
    // and before any user action that could set them off.
    quit.reset(new QSignalSpy(engine.get(), &QQmlEngine::quit));
    toasts.reset(new ToastLog(find("sg_toast")));
    loadLanguage();
    user.window = window;
    return QTest::qWaitForWindowExposed(window);
}

bool RoadClient::awaitPage(const QString& name) const
{
    return QTest::qWaitFor([&] { return page() == name; }, kWait);
}

bool RoadClient::signIn(const DeviceSimFixture& sim, bool remember)
{
    if (!took(awaitPage(QStringLiteral("loginPage")), "see the login page")
        || !took(user.click(user.awaitNamed(QStringLiteral("accountTab"))), "click the account tab"))
        return false;
    QQuickItem* account = user.awaitNamed(QStringLiteral("accountField"));
    if (!took(account, "see the account field"))
        return false;
    // The phone already in place means the credentials were remembered. Nothing is typed then, and
    // the remember argument has no effect.
    if (account->property("text").toString() != sim.demoPhone()) {
        if (!took(user.type(account, sim.demoPhone()), "type the phone")
            || !took(user.type(user.named(QStringLiteral("passwordField")), sim.demoPassword()), "type the password")
            || (remember && !took(user.click(user.named(QStringLiteral("rememberBox"))), "tick remember")))
            return false;
    }
    shot(QStringLiteral("sign_in"));
    return took(user.click(user.named(QStringLiteral("loginButton"))), "click the login button")
        && took(awaitPage(QStringLiteral("mainLayout")), "see the main layout");
}

// An empty row ends the wait at the device's home page, without looking at its file list.
bool RoadClient::openDevice(const QString& sn, const QString& row)
{
    // The cells share one object name, so the serial number tells them apart. This is a lambda so
    // that every try of the double click looks the cell up afresh.
    const auto cell = [&]() -> QQuickItem* {
        for (QQuickItem* c : user.allNamed(QStringLiteral("deviceCell"))) {
            if (c->property("serial").toString() == sn)
                return c;
        }
        return nullptr;
    };
    // The list redraws its cells as the devices' states arrive: the user finds
    // the cell again.
    return took(user.click(user.awaitNamed(QStringLiteral("homeButton"))), "click the home tab")
        && took(QTest::qWaitFor([&] { return user.doubleClick(cell()); }, kWait), "double-click the device")
        && took(user.awaitNamed(QStringLiteral("homePage")), "see the device's home page")
        && (row.isEmpty() || took(files.shows(row), "see the device's files"));
}

bool RoadClient::userMenu(const QString& entry)
{
    QObject* menu = find("userMenu");
    if (!menu || !user.click(user.awaitNamed(QStringLiteral("homeButton")))
        || !user.click(user.awaitNamed(QStringLiteral("userButton")))
        || !QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWait))
        return false;
    // The entry once the menu has laid it out inside its own bounds: a menu
    // just opened can still be its old height, and a click below that closes it.
    return user.click(user.await([&]() -> QQuickItem* {
        QQuickItem* item = user.withText(entry);
        auto* list = menu->property("contentItem").value<QQuickItem*>();
        // Compares the entry's bottom edge, in the list's coordinates, with the list's height. An
        // entry 40 high at y 120 ends at 160: with the list still 150 high the wait goes on, and
        // from 160 the entry is returned.
        if (!item || !list || item->mapToItem(list, QPointF(0, item->height())).y() > list->height())
            return nullptr;
        return item;
    }));
}

bool RoadClient::openDeviceManager()
{
    QObject* menu = find("deviceRightMenuView");
    return menu && took(user.click(user.awaitNamed(QStringLiteral("homeEntry"))), "click the device's home")
        && user.awaitNamed(QStringLiteral("homePage")) && user.click(user.awaitNamed(QStringLiteral("deviceButton")))
        && took(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWait), "open the device menu")
        && user.click(user.awaitNamed(QStringLiteral("deviceMenu_manager")))
        && took(user.awaitNamed(QStringLiteral("devicePage")) != nullptr, "see the device's manager");
}

bool RoadClient::switchLanguage(const char* choice, const QString& language)
{
    // The entry is looked up by its translated text, so it is found in whichever language the
    // client speaks before the switch.
    return userMenu(QCoreApplication::translate("UserButton", "Setting")) && user.click(user.awaitNamed(choice))
        && user.click(user.awaitNamed(QStringLiteral("settingsOk"))) && QTest::qWaitFor([&] {
               return !user.named(QStringLiteral("settingsOk")) && sdk->property("language").toString() == language;
           }, kWait);
}

bool RoadClient::showDevice(const QString& deviceId)
{
    return user.click(user.await([&] { return user.withProperty("deviceId", deviceId); }));
}

bool RoadClient::addHandedOver(const QString& address)
{
    // The message is passed straight to the handler, so no second process is started.
    sdk->receivedMessage(2, ZandorilSdk::launchMessage({QStringLiteral("/opt/zandoril"), QStringLiteral("--argument"),
                                                        address}));
    QQuickItem* area = user.awaitNamed(QStringLiteral("urlArea"));
    if (!took(area && area->property("text").toString() == address, "see the address in the add dialog"))
        return false;
    // The OK of the dialog that shows the address.
    QQuickItem* ok = nullptr;
    // Several dialogs may have an okButton. Climbing from the address field, the first ancestor
    // that also contains such a button is the nearest common container, so another dialog's button
    // further out is not taken.
    for (QQuickItem* box = area->parentItem(); box && !ok; box = box->parentItem()) {
        for (QQuickItem* button : user.allNamed(QStringLiteral("okButton"))) {
            if (box->isAncestorOf(button))
                ok = button;
        }
    }
    return took(user.click(ok), "click the add dialog's OK")
        && took(QTest::qWaitFor([&] { return !user.named(QStringLiteral("urlArea")); }, kWait), "see it go");
}

bool RoadClient::toastsCleared()
{
    QObject* toast = find("sg_toast");
    if (!toast || !QTest::qWaitFor([&] { return !toast->property("show").toBool(); }, WindowUser::kWaitMs))
        return false;
    // Cleared only once the toast is hidden: seen() ignores changes while it is, so the old toast
    // can't enter the emptied log.
    toasts->shown.clear();
    return true;
}

void RoadClient::stepEnded() const
{
    if (!QTest::currentTestFailed())
        return;
    // The picture comes before Escape, which may close the very dialog that explains the failure.
    shot(QStringLiteral("failed_") + QLatin1String(QTest::currentTestFunction()));
    user.key(Qt::Key_Escape);
}

RoadTest::RoadTest(const QString& shots)
    : m_shots(shots)
{
}

RoadTest::~RoadTest()
{
    // Tests may already have called endRoad() themselves; a second call finds no client and just
    // sets the null store again.
    endRoad();
}

bool RoadTest::startServer(const DeviceSimFixture::Options& options)
{
    zrInitResources();
    if (!m_data.isValid() || !m_local.isValid())
        return took(false, "make the client's folders");
    if (!m_sim.start(options)) {
        qWarning() << "the test device server did not start:" << m_sim.errorString();
        return false;
    }
    return true;
}

bool RoadTest::pointClient(const QString& downloads)
{
    CredentialStore::setInstance(&m_store);
    return took(pointRoadClientAt(m_sim, m_data, downloads), "point the client at the server");
}

bool RoadTest::startClient()
{
    // Needed as a step of its own: reset(new ...) builds the new client before it deletes the old
    // one, so both would exist at once.
    m_client.reset();
    m_client.reset(new RoadClient(m_shots));
    return took(m_client->start(), "start the client");
}

void RoadTest::stepEnded()
{
    // The timer is valid only after stepStarted(), so a test that never calls that logs no times.
    if (m_step.isValid())
        qInfo("step took %lld ms", m_step.elapsed());
    if (m_client)
        m_client->stepEnded();
}

void RoadTest::endRoad()
{
    m_client.reset();
    CredentialStore::setInstance(nullptr);
}

int RoadTest::groupId(const QString& name)
{
    // Asks for one page, so a group past the first 60 is not found. A failed reply has no list and
    // also ends in 0.
    const QJsonObject list = m_sim.deviceCommand(0, "getPubGroupList", {{"offset", 0}, {"pageSize", 60}});
    for (const QJsonValue g : list.value("data").toObject().value("listPath").toArray()) {
        if (g.toObject().value("name").toString() == name)
            return g.toObject().value("id").toInt();
    }
    return 0;
}

bool RoadTest::binFiles(const QStringList& rels)
{
    const QJsonObject found = m_sim.control(QStringLiteral("fileIds"), {{"deviceId", m_sim.deviceId(0)},
                                                                        {"paths", QJsonArray::fromStringList(rels)}});
    const QJsonArray ids = found.value("data").toObject().value("ids").toArray();
    // All or nothing: three paths answered with two ids return false before anything is deleted.
    if (found.value("code").toInt() != 1 || ids.size() != rels.size())
        return false;
    return m_sim.deviceCommand(0, QStringLiteral("deleteDirOrFile"), {{"fileIds", ids}}).value("code").toInt() == 1;
}

bool RoadTest::openTransfers(const char* tab)
{
    WindowUser& u = user();
    return u.click(u.awaitNamed("transferEntry")) && u.click(u.awaitNamed(QLatin1String(tab)));
}

QList<QQuickItem*> RoadTest::queueRows() const
{
    QList<QQuickItem*> rows;
    for (QQuickItem* item : m_client->user.shown()) {
        if (WindowUser::isType(item, "TS_QueueCell"))
            rows << item;
    }
    return rows;
}
