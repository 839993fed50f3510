// The management panel's model and the device users against the test device
// server: details, rename, operate codes sent only as digests, reboot with the
// device away and back, unbinding or leaving, the users' three lists, bind
// requests approved and rejected, owner change, alias and storage switches
// applied to the user each request named, a list's answer that keeps the
// selection on its user, and an action held for the user it was started for.
#include "devicesimfixture.h"
#include "queuedspy.h"
#include "recorder.h"
#include "signedindevice.h"

#include "models/user/devicemangermodel.h"
#include "models/user/headmodel.h"
#include "models/user/v2userlistmodel.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "queuedspy.h"
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// An upper limit in milliseconds, not a pause. The QTRY macros, the spies and qWaitFor return as
// soon as their condition holds, so 20 seconds are spent only when the expected answer fails to
// come.
constexpr int kWait = 20000;
// A reboot that lasts past any test: the test brings the device back.
constexpr int kAwayMs = 600000;

// SHA-1 of the local 8-bit bytes, as 40 lower-case hex characters. It is worked out here apart
// from the client, so that comparing it with ZandorilUser::operateCodeDigest checks one
// calculation against another.
QString digest(const QString& code)
{
    return QString::fromLatin1(QCryptographicHash::hash(code.toLocal8Bit(), QCryptographicHash::Sha1).toHex());
}

// Log lines come from the pool threads too.
QMutex g_logLock;
// Shared between keepLog, which may append from another thread, and the digest test that reads it;
// both do so while holding g_logLock.
QStringList g_log;
// Collects the message and passes it on to no one, so nothing is printed while this handler is
// installed. Whoever installs it must put the previous handler back.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker locker(&g_logLock);
    g_log << message;
}

// The server records a request's body as text, so it is parsed again here. Text that is no JSON
// object gives an empty object: a lookup in it then yields an empty value and the comparison fails
// instead of crashing.
QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

// One request of the account service as a caller makes it: the method, the
// request signal it emits with its arguments, the command the device server
// sees and the result signal that comes back.
struct Request {
    // The name the server records, which can differ from the method's: deviceReboot arrives as
    // reboot, getAppLoginUrl as getCode. Faults and request counts go by this name.
    const char* command;
    const char* signal;
    const char* result;
    QVariantList args; // after the handle
    // Runs the method with the given handle. The result is an invalid QVariant when the method
    // returns nothing, and holds the bool when it returns one; the test tells the two kinds apart
    // by isValid().
    std::function<QVariant(ZandorilUser&, ZR_HANDLE)> call;
};

// Stands for a call without a return value, which gives the lambdas in the table one common result
// type.
QVariant done() { return QVariant(); }

// The table is built on the first call and kept until the program ends. Its keys are the method
// names and serve as the data row names as well. The arguments are written twice, in args and
// inside the lambda, and the two must agree or the comparison with the emitted signal fails.
const QMap<QString, Request>& requests()
{
    // The lambdas that need this list capture it by value: the static table outlives this local,
    // so a captured reference would dangle after the first call.
    const QStringList two{"zr-user-0002"};
    using U = ZandorilUser;
    using H = ZR_HANDLE;
    static const QMap<QString, Request> table{
        {"getAppLoginUrl", {"getCode", "sGetAppLoginUrl", "rGetAppLoginUrl", {},
                            [](U& u, H) { u.getAppLoginUrl(); return done(); }}},
        {"getUserInfo", {"getUserInfo", "sGetUserInfo", "rGetUserInfo", {},
                         [](U& u, H h) { u.getUserInfo(h); return done(); }}},
        {"getDeviceQrcode", {"getDeviceQrcode", "sGetDeviceQrcode", "rDeviceQrcode", {},
                             [](U& u, H h) { u.getDeviceQrcode(h); return done(); }}},
        {"setDeviceName", {"setDeviceName", "sSetDeviceName", "rSetDeviceName", {"Den"},
                           [](U& u, H h) { u.setDeviceName(h, "Den"); return done(); }}},
        {"deviceReboot", {"reboot", "sDeviceReboot", "rDeviceReboot", {},
                          [](U& u, H h) { u.deviceReboot(h); return done(); }}},
        {"createOperateCode", {"createOperateCode", "sCreateOperateCode", "rCreateOperateCode", {"1234"},
                               [](U& u, H h) { return QVariant(u.createOperateCode(h, "1234")); }}},
        {"changeOperateCode", {"changeOperateCode", "sChangeOperateCode", "rChangeOperateCode", {"1234", "5678"},
                               [](U& u, H h) { return QVariant(u.changeOperateCode(h, "1234", "5678")); }}},
        {"clearDeviceData", {"clearDeviceData", "sClearDeviceData", "rClearDeviceData", {"1234"},
                             [](U& u, H h) { return QVariant(u.clearDeviceData(h, "1234")); }}},
        {"userActiviExit", {"userActiviExit", "sUserActiviExit", "rUserActiviExit", {false},
                            [](U& u, H h) { u.userActiviExit(h, false); return done(); }}},
        {"getV2UserList", {"getV2UserList", "sGetV2UserList", "rV2UserList", {1},
                           [](U& u, H h) { return QVariant(u.getV2UserList(h, 1)); }}},
        {"getApplyBindList", {"getApplyBindList", "sGetApplyBindList", "rApplyBindList", {},
                              [](U& u, H h) { u.getApplyBindList(h); return done(); }}},
        {"confirmBind", {"confirmBind", "sConfirmBind", "rConfirmBind", {"zr-user-0002", "dev", true},
                         [](U& u, H h) { u.confirmBind(h, "zr-user-0002", "dev", true); return done(); }}},
        {"setUserAlias", {"setUserAlias", "sSetUserAlias", "rSetUserAlias", {"Lin", "zr-user-0002"},
                          [](U& u, H h) { return QVariant(u.setUserAlias(h, "Lin", "zr-user-0002")); }}},
        {"unBind", {"unBind", "sUnBind", "rUnBind", {"zr-user-0002", "1234"},
                    [](U& u, H h) { return QVariant(u.unBind(h, "zr-user-0002", "1234")); }}},
        {"changeDeviceOwner", {"changeDeviceOwner", "sChangeDeviceOwner", "rChangeDeviceOwner",
                               {"zr-user-0002", "1234"},
                               [](U& u, H h) { u.changeDeviceOwner(h, "zr-user-0002", "1234"); return done(); }}},
        {"delInvalidUserRecord", {"delInvalidUserRecord", "sDelInvalidUserRecord", "rDelInvalidUserRecord",
                                  {"zr-user-0003", "1234"},
                                  [](U& u, H h) { return QVariant(u.delInvalidUserRecord(h, "zr-user-0003", "1234")); }}},
        {"authorExteral", {"authorExteral", "sAuthorExteral", "rAuthorExteral", {"zr-user-0002", 2},
                           [](U& u, H h) { u.authorExteral(h, "zr-user-0002", 2); return done(); }}},
        {"userSetUploadPermission", {"userSetUploadPermission", "sUserSetUploadPermission", "rUserSetUploadPermission",
                                     {"zr-user-0002", 1, qint64(5)},
                                     [](U& u, H h) { u.userSetUploadPermission(h, "zr-user-0002", 1, 5); return done(); }}},
        {"createGroup", {"createGroup", "sCreateGroup", "rCreateGroup", {"Family", two},
                         [two](U& u, H h) { u.createGroup(h, "Family", two); return done(); }}},
        {"getGroupList", {"getGroupList", "sGetGroupList", "rGetGroupList", {1},
                          [](U& u, H h) { u.getGroupList(h, 1); return done(); }}},
        {"delGroup", {"delGroup", "sDelGroup", "rDelGroup", {qint64(7)},
                      [](U& u, H h) { u.delGroup(h, 7); return done(); }}},
        {"updateGroupName", {"updateGroupName", "sUpdateGroupName", "rUpdateGroupName", {qint64(7), "Kin"},
                             [](U& u, H h) { u.updateGroupName(h, 7, "Kin"); return done(); }}},
        {"getGroupMembers", {"getGroupMembers", "sGetGroupMembers", "rGetGroupMembers", {qint64(7), 1},
                             [](U& u, H h) { u.getGroupMembers(h, 7, 1); return done(); }}},
        {"addGroupMember", {"addGroupMember", "sAddGroupMember", "rAddGroupMember", {qint64(7), two},
                            [two](U& u, H h) { u.addGroupMember(h, 7, two); return done(); }}},
        {"delGroupMember", {"delGroupMember", "sDelGroupMember", "rDelGroupMember", {qint64(7), two},
                            [two](U& u, H h) { u.delGroupMember(h, 7, two); return done(); }}},
    };
    return table;
}

// Finds a signal by its bare name, because the table holds names as strings and not as member
// pointers. The walk includes the methods inherited from base classes, and the first match wins.
// An unknown name gives an invalid QMetaMethod, which the caller has to check before making a spy
// from it.
QMetaMethod signalNamed(const QObject& object, const char* name)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return m;
    }
    return QMetaMethod();
}

// Keeps the model's row order, so a comparison with a list of names checks the order of the users
// along with their presence.
QStringList namesOf(const QList<DeviceUserInfo>& rows)
{
    QStringList names;
    for (const DeviceUserInfo& u : rows)
        names << u.markName;
    return names;
}

} // namespace

// One device server runs for the whole class, while the signed-in client is made anew for each
// test. Tests therefore change device 0 freely and rely on init() to put it back. Each one builds
// its own models on the stack, ties them to the account service, acts through a model or the
// service, and then reads the result from both ends: the model's rows and signals, and the
// requests the server recorded.
class TestDeviceManage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyRequestTakesItsSignalAndSlot_data();
    void everyRequestTakesItsSignalAndSlot();
    void operateCodesTravelAsDigests_data();
    void operateCodesTravelAsDigests();
    void netStateText_data();
    void netStateText();
    void detailsAndRename();
    void setSafeCodeThenUnbind();
    void rebootGoesAwayAndComesBack();
    void leaveWhenNotOwner();

    void managerSeesThreeLists();
    void usedSizeIsWrittenAsEverySize_data();
    void usedSizeIsWrittenAsEverySize();
    void ownerUsesWhatTheDetailsSay();
    void localLoginAsksNoBindRequests();
    void approveAndReject_data();
    void approveAndReject();
    void aliasAndStorageFollowTheirUser();
    void listAnswerKeepsTheSelection_data();
    void listAnswerKeepsTheSelection();
    void heldActionActsOnItsUser_data();
    void heldActionActsOnItsUser();
    void ownerChangeTakesManagement();
    void failedOperationsShowTheirMessage();
    void serviceGoesAfterItsRequests();

private:
    void waitLists(V2UserListModel& model, int lists);
    // The device's operate code set to 1234, then the model's lists loaded.
    void loadWithCode(V2UserListModel& model);
    // Puts a user on device 0. The isAuth value decides the list the user turns up in: 1 for
    // Authorized, 0 for Released, -1 for Applying. False means that the server did not answer with
    // code 1, so callers wrap the call in QVERIFY.
    bool putUser(const QString& accessId, const QString& name, int isAuth)
    {
        return m_sim.control("users/put", {{"deviceId", m_sim.deviceId(0)}, {"accessId", accessId},
                                           {"markName", name}, {"isAuth", isAuth}})
                   .value("code").toInt() == 1;
    }
    // Built on m_sim and freed by cleanup(). That order matters: m_sim is declared after it and so
    // is destroyed first, and a client still held here would outlive its server.
    std::unique_ptr<SignedInDevice> m_dev;
    DeviceSimFixture m_sim;
};

void TestDeviceManage::initTestCase()
{
    // Started once for all tests. When this fails, Qt Test runs none of the test functions, and
    // the fixture's own error text is the message shown.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestDeviceManage::init()
{
    // Faults go first, so that one left by an earlier test cannot disturb the control calls or the
    // sign-in below. The device is then set online, because the reboot test takes it away.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.setOnline(0, true));
    // Earlier tests set operate codes, rename the device and move users between lists, while
    // others count on the starting state, such as no operate code in detailsAndRename or Owner and
    // Lin alone in the Authorized list.
    QCOMPARE(m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt(), 1);
    // The reboot test raises this time to 600000 ms, so it is written again before each test.
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"rebootMs", 1500}})
                 .value("code").toInt(), 1);
    m_dev.reset(new SignedInDevice(m_sim));
    QVERIFY2(m_dev->start(), qPrintable(m_dev->error));
    // Comes last, after the sign-in, so that the counts of recorded requests in the tests start
    // from zero and hold only what the test itself caused.
    QVERIFY(m_sim.clearRequests());
}

void TestDeviceManage::cleanup()
{
    // Does nothing when the pointer is already null, as it is after serviceGoesAfterItsRequests,
    // which frees the client itself.
    m_dev.reset();
}

// Loads the model and waits until the users' list and the bind requests together have given the
// stated number of answers. With 2 both lists are normally in; with 1 whichever comes first ends
// the wait, which suits tests where the other is held back or not asked for. A failed QVERIFY
// leaves only this helper, and the calling test goes on.
void TestDeviceManage::waitLists(V2UserListModel& model, int lists)
{
    // Both recorders are connected before loadData(), so that not even a very quick answer is
    // missed.
    Recorder users(&m_dev->user(), &ZandorilUser::rV2UserList);
    Recorder binds(&m_dev->user(), &ZandorilUser::rApplyBindList);
    model.loadData();
    QVERIFY(QTest::qWaitFor([&] { users.settle(); binds.settle(); return users.size() + binds.size() >= lists; }, kWait));
    // A recorder having an answer does not mean that the model has handled it yet. This turn of
    // the event loop lets deliveries still in the queue reach the model before the test reads its
    // rows.
    QCoreApplication::processEvents();
}

void TestDeviceManage::loadWithCode(V2UserListModel& model)
{
    // The code is set directly on the service, and the server must have recorded the request
    // before the lists are loaded. The count of exactly 1 depends on init() having cleared the
    // records, so this helper works once per test.
    m_dev->user().createOperateCode(1, "1234");
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createOperateCode").size(), 1, kWait);
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    waitLists(model, 2);
}

// ---- management ---------------------------------------------------------------

void TestDeviceManage::everyRequestTakesItsSignalAndSlot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("returnsTrue");
    // Has to name exactly those table entries whose lambda wraps a bool in a QVariant. A new
    // method with a bool result must be added both here and in the table, or the isValid()
    // comparison fails.
    const QSet<QString> returnsTrue{"createOperateCode", "changeOperateCode", "clearDeviceData", "getV2UserList",
                                    "setUserAlias", "unBind", "delInvalidUserRecord"};
    for (const QString& name : requests().keys())
        QTest::newRow(qPrintable(name)) << name << returnsTrue.contains(name);
}

// The request method only emits its request signal (with the handle and its
// arguments); the slot on the service's thread sends the command; the result
// comes back with the handle. A request the device refuses reaches the caller
// as the refusal, and the methods that answer true answer it all the same.
void TestDeviceManage::everyRequestTakesItsSignalAndSlot()
{
    QFETCH(QString, name);
    QFETCH(bool, returnsTrue);
    // QMap::value() returns a copy; binding it to a const reference keeps that copy alive until
    // the end of the function.
    const Request& r = requests().value(name);
    ZandorilUser& u = m_dev->user();
    // A scripted refusal lets one body cover all the commands: whether group 7 or the named users
    // exist on the device does not matter, and 4321 is easy to recognise when it comes back.
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(r.command, 4321)));
    const QMetaMethod request = signalNamed(u, r.signal);
    const QMetaMethod result = signalNamed(u, r.result);
    QVERIFY2(request.isValid() && result.isValid(), r.signal);
    // The leading 2 is what Qt's SIGNAL() macro puts before a signature. It is added by hand
    // because the signal is known only at run time.
    QSignalSpy asked(&u, QByteArray("2" + request.methodSignature()).constData());
    QueuedSpy answered(&u, result); // answers come from the service's pool threads
    // Any number would do. It has to appear unchanged in the request signal and again in the
    // result, which is how a caller recognises its own answer.
    const ZR_HANDLE handle = 4242;

    const QVariant returned = r.call(u, handle);
    QCOMPARE(returned.isValid(), returnsTrue);
    if (returnsTrue)
        QVERIFY(returned.toBool());
    // Checked without waiting: the method emits its request signal before it returns, so the spy
    // must hold one entry already.
    QCOMPARE(asked.size(), 1);
    QVariantList args = asked.at(0);
    // getAppLoginUrl is the one method called without a handle, so its signals carry none and
    // their arguments start one place earlier.
    const bool handled = name != "getAppLoginUrl";
    if (handled)
        QCOMPARE(args.takeFirst().value<ZR_HANDLE>(), handle);
    // The handle has been taken off by now, so {4242, "Den"} from setDeviceName is compared as
    // {"Den"}.
    QCOMPARE(args, r.args);

    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, kWait);
    QCOMPARE(m_sim.requests(r.command).size(), 1);
    const QVariantList back = answered.at(0);
    if (handled)
        QCOMPARE(back.at(0).value<ZR_HANDLE>(), handle);
    // The code follows the handle, at index 1, or stands at index 0 when there is no handle. A
    // result whose argument at that place is no int is checked only for its arrival and its
    // handle.
    const int codeAt = handled ? 1 : 0;
    if (back.size() > codeAt && result.parameterType(codeAt) == QMetaType::Int)
        QCOMPARE(back.at(codeAt).toInt(), 4321);
}

void TestDeviceManage::operateCodesTravelAsDigests_data()
{
    // The keys are the body fields that hold digests. The first must carry the digest of 1234; a
    // second one, which only the change of a code has, that of 5678.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("create") << "createOperateCode" << QStringList{"operateCode"};
    QTest::newRow("change") << "changeOperateCode" << QStringList{"oldOperateCode", "newOperateCode"};
    QTest::newRow("clear") << "clearDeviceData" << QStringList{"operateCode"};
    QTest::newRow("unbind a user") << "unBind" << QStringList{"operateCode"};
    QTest::newRow("owner change") << "changeDeviceOwner" << QStringList{"operateCode"};
    QTest::newRow("clear a user's data") << "delInvalidUserRecord" << QStringList{"operateCode"};
}

void TestDeviceManage::operateCodesTravelAsDigests()
{
    QFETCH(QString, command);
    QFETCH(QStringList, keys);
    ZandorilUser& u = m_dev->user();
    // Every line the client logs while the code travels.
    QLoggingCategory::setFilterRules(QStringLiteral("zandoril.*=true"));
    // Emptied for each data row while keepLog is not yet installed, so no other thread can be
    // appending at this moment.
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    // The last branch takes whatever is not named before it, so a new data row also needs a branch
    // of its own here.
    if (command == "createOperateCode")
        u.createOperateCode(1, "1234");
    else if (command == "changeOperateCode")
        u.changeOperateCode(1, "1234", "5678");
    else if (command == "clearDeviceData")
        u.clearDeviceData(1, "1234");
    else if (command == "unBind")
        u.unBind(1, "zr-user-0002", "1234");
    else if (command == "changeDeviceOwner")
        u.changeDeviceOwner(1, "zr-user-0002", "1234");
    else
        u.delInvalidUserRecord(1, "zr-user-0003", "1234");
    // The server has the request before the client has dealt with the reply. Ending the capture
    // right here would lose the lines logged for the reply, hence the extra wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(command).size(), 1, kWait);
    QTest::qWait(100); // the reply's log lines
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // A pool thread may still be inside keepLog after the previous handler is back, so the lock is
    // needed for reading as well.
    QMutexLocker locker(&g_logLock);
    // Without this check a silent log would pass the loop below and prove nothing. The filter rule
    // set above is there to make the client's categories speak.
    QVERIFY(!g_log.isEmpty());
    for (const QString& line : qAsConst(g_log))
        QVERIFY2(!line.contains(digest("1234")) && !line.contains(digest("5678")), qPrintable(line));
    const QJsonObject request = m_sim.requests(command).at(0).toObject();
    const QJsonObject body = bodyOf(request);
    QCOMPARE(body.value(keys.first()).toString(), digest("1234"));
    if (keys.size() > 1)
        QCOMPARE(body.value(keys.at(1)).toString(), digest("5678"));
    QCOMPARE(digest("1234"), ZandorilUser::operateCodeDigest("1234"));
    // A code sent as a plain JSON string would end in 1234 and a closing quote. Searching for
    // that, and not for the bare digits, avoids a false hit inside a longer number.
    QVERIFY(!request.value("body").toString().contains("1234\""));
}

void TestDeviceManage::netStateText_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    // Each row pairs the online flag with a connection state. Of the states used with an online
    // device, 1 is shown as Local, while 3 and 4 share the text Remote.
    QTest::newRow("offline") << false << 2 << "None";
    QTest::newRow("same local network") << true << 1 << "Local";
    QTest::newRow("through the relay") << true << 4 << "Remote";
    QTest::newRow("UPnP") << true << 3 << "Remote";
}

void TestDeviceManage::netStateText()
{
    QFETCH(bool, online);
    QFETCH(int, state);
    QFETCH(QString, text);
    QCOMPARE(DeviceMangerModel::netStateText(online, state), text);
}

void TestDeviceManage::detailsAndRename()
{
    DeviceMangerModel model;
    // A second model on the same service. It makes no request here, so a new name in it shows that
    // the rename reached it through the service.
    HeadModel head;
    m_dev->adopt(&model);
    m_dev->adopt(&head);
    model.setUser(&m_dev->user());
    head.setUser(&m_dev->user());
    QSignalSpy detail(&model, &DeviceMangerModel::rDeviceInfo2);
    QSignalSpy qr(&model, &DeviceMangerModel::rDeviceQrcode);
    model.getShareQrCode();
    model.getDeviceDtail();
    QVERIFY(detail.wait(kWait));
    // The QR code may have arrived while the details were awaited. QSignalSpy::wait() sees only
    // new emissions, so the count is polled instead.
    QTRY_COMPARE_WITH_TIMEOUT(qr.size(), 1, kWait);
    QVERIFY(qr.first().at(0).toString().endsWith("?shareDevice=" + m_sim.deviceSn(0)));
    const QJSValue info = model.deviceInfo();
    QCOMPARE(info.property("devicePermission").toInt(), 1);
    QCOMPARE(info.property("hasOperateCode").toBool(), false);
    QCOMPARE(info.property("deviceSN").toString(), m_sim.deviceSn(0));
    QCOMPARE(info.property("SSId").toString(), QStringLiteral("home"));
    QVERIFY(info.property("progressSize").toString().contains('/'));
    QVERIFY(!model.isJXP());

    // A rename reaches the header and the cloud's list.
    QSignalSpy toasts(&model, &DeviceMangerModel::sg_notifyStatus);
    model.setDeviceName("Study");
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QTRY_COMPARE(head.userInfo().property("deviceName").toString(), QStringLiteral("Study"));
    // The first of the two came from getDeviceDtail() above, the second from the fetch that
    // follows a successful rename.
    QTRY_COMPARE_WITH_TIMEOUT(detail.size(), 2, kWait); // details fetched again after the rename
    QCOMPARE(model.deviceInfo().property("deviceName").toString(), QStringLiteral("Study"));
    const QJsonArray renames = m_sim.requests("setDeviceName");
    QCOMPARE(renames.size(), 1);
    QCOMPARE(renames.at(0).toObject().value("headers").toObject().value("X-Zr-Query-Device-Id").toString(),
             m_sim.deviceId(0));
    Recorder list(&m_dev->user(), &ZandorilUser::rGetDeviceList);
    m_dev->user().getDeviceList(1);
    QVERIFY(QTest::qWaitFor([&] { list.settle(); return !list.isEmpty(); }, kWait));
    // The devices are the fourth argument of the result signal. They come from a fresh request, so
    // the name read below is the server's and not one kept in the model.
    const auto devices = list.at(0).at(3).value<QList<DeviceInfo>>();
    QVERIFY(!devices.isEmpty());
    QCOMPARE(devices.first().deviceOwnerName, QStringLiteral("Study"));

    // The same name again sends nothing.
    model.setDeviceName("Study");
    // No signal tells that nothing was sent, so a stray request gets 200 ms to turn up before the
    // count is compared. The other fixed 200 ms waits in these tests serve the same end.
    QTest::qWait(200);
    QCOMPARE(m_sim.requests("setDeviceName").size(), 1);
}

void TestDeviceManage::setSafeCodeThenUnbind()
{
    DeviceMangerModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    QSignalSpy set(&model, &DeviceMangerModel::rSetSafeCode);
    QSignalSpy detail(&model, &DeviceMangerModel::rDeviceInfo2);
    QSignalSpy cancel(&model, &DeviceMangerModel::sg_cancelLading);
    model.setSafeCode("2468");
    QVERIFY(set.wait(kWait));
    QCOMPARE(set.first().at(0).toInt(), 1);
    // Setting the code makes the model fetch the details again. Waiting for them matters, because
    // hasOperateCode is read from the details.
    QVERIFY(detail.wait(kWait));
    QCOMPARE(model.deviceInfo().property("hasOperateCode").toBool(), true);
    QVERIFY(m_dev->user().hasSetDeviceSafeCode());

    // A wrong code is the device's error; the right one unbinds.
    QSignalSpy toasts(&model, &DeviceMangerModel::sg_notifyStatus);
    QSignalSpy unbound(&model, &DeviceMangerModel::rUnBindDevice);
    model.unBindDevice("1111");
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.last().at(0).toInt(), 1012);
    QCOMPARE(toasts.last().at(2).toInt(), int(ToastError));
    QVERIFY(unbound.isEmpty());
    model.unBindDevice("2468");
    QVERIFY(unbound.wait(kWait));
    // One each for setting the code, the unbinding refused with 1012 and the unbinding that went
    // through. A failed request has to end its indicator too, or the panel would stay busy.
    QCOMPARE(cancel.size(), 3); // every busy request ended its indicator

    // A changed code needs the old one.
    model.modifySafeCode("2468", "1357");
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.last().at(0).toInt(), 1);
    // The code is 1357 by now, so the old code that was accepted a moment ago is refused with
    // 1012.
    model.modifySafeCode("2468", "0000");
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.last().at(0).toInt(), 1012);
}

void TestDeviceManage::rebootGoesAwayAndComesBack()
{
    DeviceMangerModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    QSignalSpy rebooting(&model, &DeviceMangerModel::rReboot);
    QSignalSpy cancel(&model, &DeviceMangerModel::sg_cancelLading);
    QSignalSpy online(&model, &DeviceMangerModel::rIsOnline);
    // Asks for the online state again and again until the latest answer matches. Each poll sends
    // one check and waits for its reply; 1 counts as online and any other value as away. With on
    // set to false, a reply of 0 gives (0 == 1) == false, which is true and ends the wait.
    const auto seen = [&](bool on) {
        return QTest::qWaitFor(
            [&] {
                model.checkIsOnline();
                return online.wait(kWait) && (online.last().at(0).toInt() == 1) == on;
            },
            kWait);
    };
    // Away until the test brings it back, however late each side runs.
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"rebootMs", kAwayMs}})
                 .value("code").toInt(), 1);
    model.reboot();
    QVERIFY(rebooting.wait(kWait));
    QVERIFY(cancel.isEmpty()); // the busy indicator stays for the wait
    QVERIFY2(seen(false), "the device never went away");
    // Brings the device back at once, without waiting for the 600000 ms reboot time to pass.
    QVERIFY(m_sim.setOnline(0, true));
    QVERIFY2(seen(true), "the device never came back");

    // A refused reboot ends the indicator and starts no wait.
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("reboot", 1007, 1, "refused"));
    QSignalSpy toasts(&model, &DeviceMangerModel::sg_notifyStatus);
    model.reboot();
    QVERIFY(cancel.wait(kWait));
    // Still the one emission from the first reboot, so the refused one did not start another wait
    // for the device.
    QCOMPARE(rebooting.size(), 1);
    QCOMPARE(toasts.last().at(2).toInt(), int(ToastError));
}

void TestDeviceManage::leaveWhenNotOwner()
{
    DeviceMangerModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    QSignalSpy toasts(&model, &DeviceMangerModel::sg_notifyStatus);
    QSignalSpy unbound(&model, &DeviceMangerModel::rUnBindDevice);
    model.unBindUserDevice(false); // the owner cannot leave
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.last().at(0).toInt(), 1014);
    // Ownership is handed over through the service itself, since DeviceMangerModel is not what is
    // tried here. The change carries the operate code, so the code is set first. Each step waits
    // until the server has recorded it, because requests run on pool threads and a later one could
    // otherwise overtake.
    m_dev->user().createOperateCode(1, "1234");
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createOperateCode").size(), 1, kWait);
    m_dev->user().changeDeviceOwner(1, "zr-user-0002", "1234");
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("changeDeviceOwner").size(), 1, kWait);
    model.unBindUserDevice(false);
    QVERIFY(unbound.wait(kWait));
}

// ---- users --------------------------------------------------------------------

void TestDeviceManage::managerSeesThreeLists()
{
    V2UserListModel model;
    // Watches the model's signals and indexes during the whole test and reports a broken model
    // rule as a test failure. It is declared after the model, so it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    // The list a user with management rights starts on, already chosen before anything is loaded.
    // After an owner change a new model starts on Applying instead, as ownerChangeTakesManagement
    // shows.
    QCOMPARE(model.dataType(), int(V2UserListModel::Authorized));
    QSignalSpy states(&model, &V2UserListModel::sg_DefaultStateChange);
    waitLists(model, 2);
    QCOMPARE(namesOf(model.rows()), (QStringList{"Owner", "Lin"}));
    QCOMPARE(model.data(model.index(0), V2UserListModel::OwerUserRole).toInt(), 1);
    QCOMPARE(model.data(model.index(0), V2UserListModel::SelectedRole).toBool(), true);
    QCOMPARE(model.userInfo().property("isPermission").toBool(), true);
    QCOMPARE(states.last().at(0).toInt(), 0);

    model.setDataType(V2UserListModel::Released);
    QCOMPARE(namesOf(model.rows()), QStringList{"Mei"});
    QCOMPARE(model.data(model.index(0), V2UserListModel::IsClearRole).toBool(), true);

    model.setDataType(V2UserListModel::Applying);
    QCOMPARE(namesOf(model.rows()), QStringList{"Tao"});
    QCOMPARE(model.rows().first().isAuth, -1);
    QCOMPARE(model.rows().first().userStore, QStringLiteral("0B"));
    // The time is 1700000000000 ms plus three days, 1700259200000. The model shows local time, so
    // the expected text is formatted in the same way and the test holds in any time zone.
    QCOMPARE(model.userInfo().property("joinTime").toString(),
             QDateTime::fromMSecsSinceEpoch(1700000000000LL + 3 * 86400000LL).toString("yyyy-MM-dd hh:mm"));

    model.setSelectIndex(0);
    model.setSelectIndex(5); // past the end reads the last row
    QCOMPARE(model.userInfo().property("markName").toString(), QStringLiteral("Tao"));
}

// The device writes a user's used size as text of its own; the list and the
// user's details write it as the client writes every size. A text that names
// no size stays as it came.
void TestDeviceManage::usedSizeIsWrittenAsEverySize_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("shown");
    const qint64 gb = 1024LL * 1024 * 1024;
    // 1.2 times 1073741824 is 1288490188.8. Adding 0.5 before the cast rounds it to 1288490189
    // bytes, so the size read from the text has to be rounded to the nearest byte, not cut off.
    QTest::newRow("GB, one decimal") << "1.2GB" << Utils::fileSizeFormat(qint64(1.2 * gb + 0.5));
    QTest::newRow("MB") << "300MB" << QStringLiteral("300.00 MB");
    QTest::newRow("nothing") << "0B" << QStringLiteral("0 B");
    QTest::newRow("as the client writes it") << "79.23 MB" << QStringLiteral("79.23 MB");
    // Units are matched without regard to case, and kib means the same 1024 bytes as KB.
    QTest::newRow("lower case, binary unit") << "1.5kib" << QStringLiteral("1.50 KB");
    QTest::newRow("unit letter only") << "2T" << QStringLiteral("2.00 TB");
    QTest::newRow("bytes without a unit") << "512" << QStringLiteral("512 B");
    QTest::newRow("blanks around") << "  4 GB " << QStringLiteral("4.00 GB");
    QTest::newRow("no size") << "unknown" << QStringLiteral("unknown");
    QTest::newRow("empty") << "" << "";
    // A general number parser would accept 1e9; here an exponent makes the text no size, and it is
    // returned unchanged.
    QTest::newRow("exponent") << "1e9GB" << QStringLiteral("1e9GB");
    // About 10^15 times 2^50 is roughly 1.1 * 10^30 bytes, far above the 64-bit limit of about 9.2
    // * 10^18. The text is kept instead of showing an overflowed figure.
    QTest::newRow("beyond 64 bits") << "999999999999999PB" << QStringLiteral("999999999999999PB");
    QTest::newRow("too long") << QString(40, QLatin1Char('9')) << QString(40, QLatin1Char('9'));
}

void TestDeviceManage::usedSizeIsWrittenAsEverySize()
{
    QFETCH(QString, device);
    QFETCH(QString, shown);
    QCOMPARE(V2UserListModel::usedText(device), shown);
}

// Basic information shows the signed-in owner's used size under the user's
// icon; the user list shows the owner's row: one figure, written one way.
void TestDeviceManage::ownerUsesWhatTheDetailsSay()
{
    // 3 MB and 4321 bytes, 3150049 in all, is enough for the owner's figure to be written in MB.
    // The list is compared with the text from the details and not with a fixed one, so what else
    // the device stores does not matter.
    QVERIFY(m_sim.writeDeviceFile(0, "big/part.bin", QByteArray(3 * 1024 * 1024 + 4321, 'x')));
    DeviceMangerModel details;
    m_dev->adopt(&details);
    details.setUser(&m_dev->user());
    QSignalSpy detail(&details, &DeviceMangerModel::rDeviceInfo2);
    details.getDeviceDtail();
    QVERIFY(detail.wait(kWait));
    const QString used = details.deviceInfo().property("userSize").toString();
    QVERIFY2(used.endsWith(" MB"), qPrintable(used));

    V2UserListModel users;
    m_dev->adopt(&users);
    users.setUser(&m_dev->user());
    waitLists(users, 2);
    QCOMPARE(users.rows().first().markName, QStringLiteral("Owner"));
    QCOMPARE(users.data(users.index(0), V2UserListModel::UserSizeRole).toString(), used);
    QCOMPARE(users.userInfo().property("userStore").toString(), used);
    // Lin keeps no files on the device.
    QCOMPARE(users.data(users.index(1), V2UserListModel::UserSizeRole).toString(), QStringLiteral("0 B"));
    // The server and its device folder are shared by all tests, so the file is taken away again to
    // keep it out of later sizes.
    QVERIFY(QDir(m_sim.deviceRoot(0) + "/big").removeRecursively());
}

void TestDeviceManage::localLoginAsksNoBindRequests()
{
    // Set before the model exists, so that its first load already runs as a local login. Only the
    // users' list is then expected, hence the wait for one answer: waiting for two would run into
    // the time limit.
    m_dev->session().setLocalLogin(true);
    V2UserListModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    waitLists(model, 1);
    QTest::qWait(200);
    QCOMPARE(m_sim.requests("getV2UserList").size(), 1);
    QVERIFY(m_sim.requests("getApplyBindList").isEmpty());
}

void TestDeviceManage::approveAndReject_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QStringList>("authorized");
    QTest::newRow("agree") << true << QStringList{"Owner", "Lin", "Tao"};
    QTest::newRow("reject") << false << QStringList{"Owner", "Lin"};
}

void TestDeviceManage::approveAndReject()
{
    QFETCH(bool, agree);
    QFETCH(QStringList, authorized);
    V2UserListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    waitLists(model, 2);
    model.setDataType(V2UserListModel::Applying);
    QCOMPARE(model.rowCount(), 1);
    // Created after the first load, so the answer it waits for below can only be the list fetched
    // again after the decision.
    Recorder users(&m_dev->user(), &ZandorilUser::rV2UserList);
    QSignalSpy toasts(&model, &V2UserListModel::sg_notifyStatus);
    model.confirmBind(agree);
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(model.rowCount(), 0); // gone before the lists come again
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    const QJsonObject body = bodyOf(m_sim.requests("confirmBind").at(0));
    // The applicant is taken from the selected row. Tao is the only one, so the request has to
    // name his id.
    QCOMPARE(body.value("otherAccessId").toString(), QStringLiteral("zr-user-0004"));
    QCOMPARE(body.value("deviceId").toString(), m_sim.deviceId(0));
    QCOMPARE(body.value("isAllow").toBool(), agree);
    QVERIFY(QTest::qWaitFor([&] { users.settle(); return !users.isEmpty(); }, kWait));
    QCoreApplication::processEvents();
    model.setDataType(V2UserListModel::Authorized);
    QCOMPARE(namesOf(model.rows()), authorized);
    model.setDataType(V2UserListModel::Applying);
    QCOMPARE(model.rowCount(), 0);
}

void TestDeviceManage::aliasAndStorageFollowTheirUser()
{
    V2UserListModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    waitLists(model, 2);
    model.setSelectIndex(1); // Lin
    QSignalSpy toasts(&model, &V2UserListModel::sg_notifyStatus);
    model.setUserAlias("Lin"); // the same name sends nothing
    // The alias and the storage switch are both sent for Lin and then the selection moves to the
    // owner. An answer applied to the current row instead of the user it names would change the
    // owner's row, which the checks below would show.
    model.setUserAlias("Linda");
    model.setAuthorExteral(true);
    model.setSelectIndex(0); // the answers come with another row selected
    QTRY_COMPARE_WITH_TIMEOUT(toasts.size(), 2, kWait);
    QCOMPARE(m_sim.requests("setUserAlias").size(), 1);
    QCOMPARE(bodyOf(m_sim.requests("setUserAlias").at(0)).value("accessId").toString(), QStringLiteral("zr-user-0002"));
    QCOMPARE(namesOf(model.rows()), (QStringList{"Owner", "Linda"}));
    QCOMPARE(model.rows().at(1).exteralDevice, 1);
    QCOMPARE(model.rows().at(0).exteralDevice, 2); // the row selected at the answer keeps its own
    QCOMPARE(bodyOf(m_sim.requests("authorExteral").at(0)).value("type").toInt(), 1);

    model.setSelectIndex(1);
    model.setAuthorExteral(false);
    // The count runs on from the two answers above. Switching off is sent and kept as 2, switching
    // on as 1.
    QTRY_COMPARE_WITH_TIMEOUT(toasts.size(), 3, kWait);
    QCOMPARE(model.rows().at(1).exteralDevice, 2);
    QCOMPARE(model.userInfo().property("exteralDevice").toInt(), 2);
}

// One list's answer comes after a user of another was selected: the same
// user stays selected, wherever the answer puts the rows.
void TestDeviceManage::listAnswerKeepsTheSelection_data()
{
    // The first column names the command whose answer is held back. The selected row is always 1:
    // row 0 is what a fresh list selects by itself, so only another row can show that the
    // selection was kept.
    QTest::addColumn<QString>("late");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::newRow("Authorized, the bind requests late") << "getApplyBindList" << int(V2UserListModel::Authorized)
                                                        << "Lin" << 1;
    QTest::newRow("Unlocked, the bind requests late") << "getApplyBindList" << int(V2UserListModel::Released)
                                                      << "Rui" << 1;
    QTest::newRow("Authorizing, the users late") << "getV2UserList" << int(V2UserListModel::Applying) << "Kai" << 1;
}

void TestDeviceManage::listAnswerKeepsTheSelection()
{
    QFETCH(QString, late);
    QFETCH(int, list);
    QFETCH(QString, name);
    QFETCH(int, row);
    // Authorized: Owner, Lin; Unlocked: Mei, Rui; Authorizing: Tao, Kai.
    QVERIFY(putUser("zr-user-0006", "Rui", 0));
    QVERIFY(putUser("zr-user-0005", "Kai", -1));
    // The server takes the request but keeps its reply under this name until the test releases it.
    // This fixes the order of the two answers without depending on timing.
    DeviceSimFixture::Fault hold;
    hold.command = late;
    hold.holdName = late;
    QVERIFY(m_sim.scriptFault(hold));
    V2UserListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    model.setDataType(list);
    // Only one answer can come, as the other is held. The check after it makes sure that the held
    // reply is really waiting at the server before a row is selected.
    waitLists(model, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(late), 1, kWait);
    model.setSelectIndex(row);
    QCOMPARE(model.userInfo().property("markName").toString(), name);

    // Created after the selection, so that the change it waits for comes from the released answer
    // and not from setSelectIndex().
    QSignalSpy shown(&model, &V2UserListModel::userInfoChanged);
    QVERIFY(m_sim.releaseHeldReplies(late));
    QVERIFY(shown.wait(kWait));
    QCOMPARE(model.userInfo().property("markName").toString(), name);
    QCOMPARE(model.selectIndex(), row);
    QCOMPARE(model.rows().at(row).markName, name);
    QVERIFY(model.data(model.index(row), V2UserListModel::SelectedRole).toBool());
    QVERIFY(!model.data(model.index(0), V2UserListModel::SelectedRole).toBool());
}

// Set to owner, Termination of right of use and Clear Data, asked for in a
// dialog, act on the user selected when it opened, by id, whatever is
// selected when the code comes; nothing held, nothing sent.
void TestDeviceManage::heldActionActsOnItsUser_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("command");
    // The body field that carries the user's id, which each of the three commands names
    // differently.
    QTest::addColumn<QString>("key");
    QTest::newRow("Set to owner") << int(V2UserListModel::Authorized) << "changeDeviceOwner" << "changer";
    QTest::newRow("Termination of right of use") << int(V2UserListModel::Authorized) << "unBind" << "delAccessId";
    QTest::newRow("Clear Data") << int(V2UserListModel::Released) << "delInvalidUserRecord" << "accessId";
}

void TestDeviceManage::heldActionActsOnItsUser()
{
    QFETCH(int, list);
    QFETCH(QString, command);
    QFETCH(QString, key);
    // Places Rui in the list under test, where he comes last: row 2 after Owner and Lin, or row 1
    // after Mei.
    QVERIFY(putUser("zr-user-0006", "Rui", list == V2UserListModel::Released ? 0 : 1));
    V2UserListModel model;
    loadWithCode(model);
    model.setDataType(list);
    model.setSelectIndex(model.rowCount() - 1); // Rui
    // Taken while Rui is selected. The selection then moves to row 0, so an operation that read
    // the current row would send another user's id.
    const QVariant held = model.selectionSnapshot();
    QCOMPARE(BaseModel::heldOf(held).ids(), QVariantList{QStringLiteral("zr-user-0006")});
    model.setSelectIndex(0);

    QSignalSpy cancel(&model, &V2UserListModel::sg_cancelLading);
    // The order must match the command names in the list below, whose index picks the operation.
    const std::function<void(const QString&)> operations[] = {
        [&](const QString& code) { model.setOwerUser(code); },
        [&](const QString& code) { model.unBindUser(code); },
        [&](const QString& code) { model.clearUserData(code); },
    };
    const int which = QStringList{"changeDeviceOwner", "unBind", "delInvalidUserRecord"}.indexOf(command);
    model.actOn(BaseModel::heldOf(held), [&] { operations[which]("1234"); });
    QVERIFY(cancel.wait(kWait));
    QCOMPARE(m_sim.requests(command).size(), 1);
    QCOMPARE(bodyOf(m_sim.requests(command).at(0)).value(key).toString(), QStringLiteral("zr-user-0006"));

    // A dialog opened on an empty list acts on no one and says so.
    QSignalSpy toasts(&model, &V2UserListModel::sg_notifyStatus);
    // The same operation with nothing held. The request count stays at 1, the one sent for Rui,
    // and the single notice is information and not an error.
    model.actOn(HeldSelection(), [&] { operations[which]("1234"); });
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastInfo));
    QTest::qWait(200);
    QCOMPARE(m_sim.requests(command).size(), 1);
}

void TestDeviceManage::ownerChangeTakesManagement()
{
    V2UserListModel model;
    loadWithCode(model);
    model.setSelectIndex(1);
    QSignalSpy changed(&model, &V2UserListModel::deviceOnwerChange);
    model.setOwerUser("1234");
    QVERIFY(changed.wait(kWait));
    QCOMPARE(bodyOf(m_sim.requests("changeDeviceOwner").at(0)).value("changer").toString(),
             QStringLiteral("zr-user-0002"));
    QCOMPARE(m_dev->user().getCurrentDeviceInfo().devicePermission, 0);
    // The running model loses its rights at once, together with the current device's
    // devicePermission, without being loaded again.
    QVERIFY(!model.isPermission());

    // The panel's new model shows everyone in one list.
    V2UserListModel after;
    m_dev->adopt(&after);
    after.setUser(&m_dev->user());
    QCOMPARE(after.dataType(), int(V2UserListModel::Applying));
    waitLists(after, 2);
    // Two authorized users, one released and one applying, which managers see in separate lists: 2
    // + 1 + 1 = 4.
    QCOMPARE(after.rowCount(), 4);
    QCOMPARE(after.userInfo().property("isPermission").toBool(), false);
}

void TestDeviceManage::failedOperationsShowTheirMessage()
{
    V2UserListModel model;
    m_dev->adopt(&model);
    model.setUser(&m_dev->user());
    waitLists(model, 2);
    model.setSelectIndex(1);
    QSignalSpy toasts(&model, &V2UserListModel::sg_notifyStatus);
    QSignalSpy cancel(&model, &V2UserListModel::sg_cancelLading);
    model.unBindUser("1234"); // no operate code on the device yet
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(0).toInt(), 1013);
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastError));
    QCOMPARE(cancel.size(), 1);
    QCOMPARE(namesOf(model.rows()), (QStringList{"Owner", "Lin"}));

    // Nothing selected: nothing sent.
    model.setDataType(V2UserListModel::Released);
    model.setDataType(V2UserListModel::Applying);
    // The refused unBind above was recorded too, so the records are cleared before checking that
    // none is sent.
    m_sim.clearRequests();
    // A model that was never loaded has no rows and so no selected user for the operations to
    // name.
    V2UserListModel empty;
    m_dev->adopt(&empty);
    empty.setUser(&m_dev->user());
    empty.unBindUser("1234");
    empty.setUserAlias("x");
    QTest::qWait(200);
    QVERIFY(m_sim.requests("unBind").isEmpty());
    QVERIFY(m_sim.requests("setUserAlias").isEmpty());
}

// The account service's requests run on the shared pool and use the service
// until they report: freeing it while one is on the wire waits for that one,
// which is then done, instead of leaving it to write into freed memory.
void TestDeviceManage::serviceGoesAfterItsRequests()
{
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("getV2UserList");
    // Long enough for the request to be still unanswered when the client is freed below.
    slow.delayMs = 300;
    QVERIFY(m_sim.scriptFault(slow));
    std::atomic<int> answers{0};
    QObject watcher;
    // A direct connection runs the lambda in the thread that emits, which is why the counter is
    // atomic. A queued one would need this thread's event loop, and that does not run while the
    // reset below waits.
    connect(&m_dev->user(), &ZandorilUser::rV2UserList, &watcher, [&answers] { ++answers; }, Qt::DirectConnection);
    QVERIFY(m_dev->user().getV2UserList(7, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getV2UserList").size(), 1, kWait);
    m_dev.reset();
    // Read without any waiting: the answer has to be counted by the time reset() returns, or the
    // service was freed before its request had ended.
    QCOMPARE(answers.load(), 1);
}

// Supplies main() with the application object that the waits need for their event loop. The moc
// file is included after it because the class with Q_OBJECT is declared in this source and not in
// a header.
QTEST_MAIN(TestDeviceManage)
#include "tst_devicemanage.moc"
