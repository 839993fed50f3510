#pragma once

// The client of an end-to-end road, and the first steps every road takes:
//   pointRoadClientAt(sim, data[, downloads])
//                  the client at the test device server, in English, its LAN
//                  discovery on loopback ports of its own (roads run side by
//                  side), downloads into downloads when given (made here), on
//                  a computer the account trusts (no captcha or bind code: the
//                  login pages' own tests walk those)
//   RoadClient     the client as its entry point starts it, in the language
//                  config.ini names: a user at its window and that user's
//                  moves on a device's file pages, the toasts it showed, its
//                  quitting (watched, not done) and the road's screenshots;
//                  the sign-in by phone and password, a device opened in its
//                  tab, the user menu of the home tab, the device's manager,
//                  a link's address handed over by a second launch and added
//   ToastLog       every toast the window shows, in order
//   RoadTest       what the test of a road holds (the server, the client's
//                  folders, the account's credentials in memory, the client)
//                  and the steps of its fixture
//   pattern, readLocal, writeLocal
//                  the bytes of a road's files, and files on this computer

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "filepages.h"
#include "windowuser.h"

#include "utils/memorycredentialstore.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class QSignalSpy;

bool pointRoadClientAt(DeviceSimFixture& sim, const QTemporaryDir& data, const QString& downloads = QString());

QByteArray pattern(int size, char seed);
QByteArray readLocal(const QString& path);
// The folders on the way made.
bool writeLocal(const QString& path, const QByteArray& data);

// Every toast the window shows, as "type: text", in order: a loaded machine may
// let a toast come and go between two looks at the window.
class ToastLog : public QObject {
    Q_OBJECT
public:
    explicit ToastLog(QObject* toast);

    // The first toast shown after the action, as "type: text" (empty: none came
    // or the action could not be taken). The toast shown before has gone
    // first: the same words shown again would be no change to see.
    QString firstAfter(const std::function<bool()>& action);

    QStringList shown;

private slots:
    void seen();

private:
    QPointer<QObject> m_toast;
};

class RoadClient : public ClientWindow {
public:
    // shots: how the road's screenshots are named ("e2e_walk_").
    explicit RoadClient(const QString& shots);
    ~RoadClient();

    bool start();
    bool awaitPage(const QString& name) const;
    // From the login page: the account tab, the phone and the password typed
    // (remembered from an earlier sign-in: left as they are), "remember"
    // ticked when asked, the login button; signed in once the main layout shows.
    bool signIn(const DeviceSimFixture& sim, bool remember = false);
    // The home tab's device list: a double click on the device's cell opens it
    // in a tab of its own (or shows its tab), on its home page; when a row is
    // named, once its file list shows that row and has settled.
    bool openDevice(const QString& sn, const QString& row = QString());
    // The user menu of the home tab, and its entry of that text.
    bool userMenu(const QString& entry);
    // The device's manager, from the device's home page through the device
    // button's menu.
    bool openDeviceManager();
    // Settings > the language of that check box ("languageChinese"), OK; true
    // once the client speaks it ("zh_CN").
    bool switchLanguage(const char* choice, const QString& language);
    // The tab of that device, clicked: its page as the user left it.
    bool showDevice(const QString& deviceId);
    // A second launch hands the address over, as the single-instance channel
    // hands it: the received links' add dialog shows it, and its OK is
    // clicked; true once the dialog has gone.
    bool addHandedOver(const QString& address);

    void shot(const QString& name) const { user.shot(m_shots + name); }
    // Once a step has ended: when it failed, what the window showed then
    // (<shots>failed_<step>), and Escape for a dialog it left open, which
    // would take the next step's clicks.
    void stepEnded() const;
    // The toast shown has gone, and the log of toasts starts empty: what an
    // action says next is all it said.
    bool toastsCleared();

    WindowUser user;
    FilePages files{user};
    std::unique_ptr<ToastLog> toasts;
    std::unique_ptr<QSignalSpy> quit;

private:
    QString m_shots;
};

// The test of a road: its slots call these steps (QTest finds the slots by
// name in the test's own class).
class RoadTest : public QObject {
public:
    // shots: how the road's screenshots are named ("e2e_walk_").
    explicit RoadTest(const QString& shots);
    ~RoadTest() override;

protected:
    // The resources loaded, the folders made and the server started.
    bool startServer(const DeviceSimFixture::Options& options = DeviceSimFixture::Options());
    // pointRoadClientAt, and the account's credentials kept in memory.
    bool pointClient(const QString& downloads = QString());
    // A new client, started; the one before has quit first.
    bool startClient();
    void stepStarted() { m_step.start(); }
    // The step's time to the log, and RoadClient::stepEnded.
    void stepEnded();
    // The client gone, then the store of the credentials it used.
    void endRoad();
    // The id of the first device's public group of that name (0: none), as
    // the device lists the account's groups.
    int groupId(const QString& name);
    // The first device's files at those paths deleted into its recycle bin,
    // as another client of the account deletes them.
    bool binFiles(const QStringList& rels);
    // The Transfer page, on the tab of that name ("ts_tab_upload").
    bool openTransfers(const char* tab);
    // The rows of the transfer list shown.
    QList<QQuickItem*> queueRows() const;

    WindowUser& user() { return m_client->user; }
    const FilePages& files() { return m_client->files; }
    void shot(const QString& name) { m_client->shot(name); }

    QTemporaryDir m_data;
    QTemporaryDir m_local;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    std::unique_ptr<RoadClient> m_client;

private:
    const QString m_shots;
    QElapsedTimer m_step;
};
