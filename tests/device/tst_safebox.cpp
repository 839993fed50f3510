// Safe-box commands of the device file service against the test device
// server's safe box ("/.safebox", behind a password): the password rules, the
// session's device record marked before the answer of a password set, no
// password or digest in any log line, moves into a box folder one file at a
// time that stop at the first refusal, listings that answer without an unlock,
// moves in and out, and the offline gate of all ten commands.

#include "commandtest.h"

#include "types/deviceinfo.h"

#include <QtCore/QLoggingCategory>

namespace {

// Digests as the safe-box page sends them (upper-case SHA-1 of six digits).
const QString kFirst = QStringLiteral("7C4A8D09CA3762AF61E59520943DC26494F8941B");
const QString kSecond = QStringLiteral("6367C48DD193D56EA7B0BAAD25B19455E529F5EE");
const QString kThird = QStringLiteral("F7C3BC1D808E04732ADF679965CCC34CA7AE3441");

QMutex g_logLock;
QStringList g_log;

// Every category on, whatever rules the environment sets.
void everything(QLoggingCategory* category)
{
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, true);
}

void keepLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker locker(&g_logLock);
    g_log << text;
}

} // namespace

class TestSafeBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    void init() { QVERIFY(t.reset()); }

    void passwordRules_data();
    void passwordRules();
    void passwordSetMarksTheDeviceRecordFirst_data();
    void passwordSetMarksTheDeviceRecordFirst();
    void passwordsNeverReachTheLog();
    void moveIntoBoxFolderFileByFile_data();
    void moveIntoBoxFolderFileByFile();
    void listingAnswersWithoutUnlock();
    void movesInAndOut();
    void offlineRefusesEveryCommand_data();
    void offlineRefusesEveryCommand();

private:
    int setPassword(const QString& old, const QString& pwd, int type)
    {
        const QVariantList r = t.resultOf("rSetSafetyBoxPwd", [&] {
            QVERIFY(t.device().setSafetyBoxPwd(t.handle(), old, pwd, type));
        });
        return r.size() == 5 ? answerOf(r.at(4)).code : 0;
    }
    int checkPassword(const QString& pwd)
    {
        const QVariantList r = t.resultOf("rCheckSafetyBoxPwd", [&] {
            QVERIFY(t.device().checkSafetyBoxPwd(t.handle(), pwd));
        });
        return r.size() == 3 ? answerOf(r.at(2)).code : 0;
    }
    bool hasPassword()
    {
        const QVariantList r = t.resultOf("rCheckSafetyBox", [&] { QVERIFY(t.device().checkSafetyBox(t.handle())); });
        return r.size() == 2 && r.at(1).value<CheckSafetyBoxResp>().hasSafetyBoxCode;
    }

    CommandTest t;
};

void TestSafeBox::passwordRules_data()
{
    QTest::addColumn<QString>("first"); // set before, when not empty
    QTest::addColumn<QString>("command"); // set or check
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("works"); // the password that checks afterwards; empty: none set
    QTest::newRow("first password") << "" << "set" << "" << kFirst << 1 << kFirst;
    QTest::newRow("first password again") << kFirst << "set" << "" << kSecond << 1010 << kFirst;
    QTest::newRow("change with the old one") << kFirst << "set" << kFirst << kThird << 1 << kThird;
    QTest::newRow("change with a wrong old one") << kFirst << "set" << kSecond << kThird << 1010 << kFirst;
    QTest::newRow("right password") << kFirst << "check" << "" << kFirst << 1 << kFirst;
    QTest::newRow("wrong password") << kFirst << "check" << "" << kSecond << 1010 << kFirst;
    QTest::newRow("check before any is set") << "" << "check" << "" << kFirst << 1011 << "";
}

void TestSafeBox::passwordRules()
{
    QFETCH(QString, first);
    QFETCH(QString, command);
    QFETCH(QString, old);
    QFETCH(QString, pwd);
    QFETCH(int, code);
    QFETCH(QString, works);
    if (!first.isEmpty())
        QCOMPARE(setPassword("", first, 0), 1);

    QCOMPARE(command == "set" ? setPassword(old, pwd, old.isEmpty() ? 0 : 1) : checkPassword(pwd), code);

    QCOMPARE(hasPassword(), !works.isEmpty());
    if (!works.isEmpty())
        QCOMPARE(checkPassword(works), 1);
}

void TestSafeBox::passwordSetMarksTheDeviceRecordFirst_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<int>("code");
    QTest::newRow("set") << "" << 1;
    QTest::newRow("refused") << kSecond << 1010;
}

// A set password marks the session's device record before the answer leaves,
// so that a page reading the record on that answer sees the mark; a refused
// one leaves the record alone.
void TestSafeBox::passwordSetMarksTheDeviceRecordFirst()
{
    QFETCH(QString, old);
    QFETCH(int, code);
    const int storedBefore = t.m_session.stored().size();
    t.m_session.deviceInfo().hasSafetyBoxCode = false;
    QList<DeviceInfo> storedAtAnswer;
    QMetaObject::Connection atAnswer = connect(
        &t.device(), &ZandorilDevice::rSetSafetyBoxPwd, this,
        [&](ZR_HANDLE) { storedAtAnswer = t.m_session.stored().mid(storedBefore); }, Qt::DirectConnection);

    const QVariantList r = t.resultOf("rSetSafetyBoxPwd", [&] {
        QVERIFY(t.device().setSafetyBoxPwd(t.handle(), old, kFirst, 0));
    });
    disconnect(atAnswer);

    QCOMPARE(answerOf(r.at(4)).code, code);
    QCOMPARE(r.at(1).toString(), old);
    QCOMPARE(r.at(2).toString(), kFirst);
    QCOMPARE(storedAtAnswer.size(), code == 1 ? 1 : 0);
    if (code == 1) {
        QVERIFY(storedAtAnswer.first().hasSafetyBoxCode);
        QCOMPARE(storedAtAnswer.first().deviceId, t.m_sim.deviceId(0)); // the session's record, marked
    }
    QCOMPARE(t.m_session.stored().size(), storedBefore + storedAtAnswer.size());
}

// Decision 1: a safe-box password and its digest reach no log line, from the
// request, the answer or the signals that echo them.
void TestSafeBox::passwordsNeverReachTheLog()
{
    const QLoggingCategory::CategoryFilter rules = QLoggingCategory::installFilter(everything);
    {
        QMutexLocker locker(&g_logLock);
        g_log.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);

    const int set = setPassword("", kFirst, 0);
    const int wrong = checkPassword(kSecond);
    const int changed = setPassword(kFirst, kThird, 1);

    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(rules);
    QCOMPARE(set, 1);
    QCOMPARE(wrong, 1010);
    QCOMPARE(changed, 1);
    QMutexLocker locker(&g_logLock);
    QVERIFY2(g_log.join('\n').contains("setSafetyBoxPwd"), "the commands were logged");
    for (const QString& secret : {kFirst, kSecond, kThird})
        for (const QString& line : g_log)
            QVERIFY2(!line.contains(secret, Qt::CaseInsensitive), qPrintable(line));
}

void TestSafeBox::moveIntoBoxFolderFileByFile_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("refused"); // the position of a file whose name the box folder has; -1 none
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("three") << 3 << -1 << 3 << 1 << "ok";
    QTest::newRow("second refused") << 3 << 1 << 2 << 1005 << "target exists";
    QTest::newRow("none") << 0 << -1 << 0 << 1 << "ok";
}

void TestSafeBox::moveIntoBoxFolderFileByFile()
{
    QFETCH(int, files);
    QFETCH(int, refused);
    QFETCH(int, requests);
    QFETCH(int, code);
    QFETCH(QString, message);
    QVERIFY(t.mkdir(".safebox/Private"));
    const qint64 folder = t.id(".safebox/Private");
    QMap<int, qint64> selection;
    for (int i = 0; i < files; ++i) {
        const QString rel = QStringLiteral("docs/f%1.txt").arg(i);
        QVERIFY(t.write(rel, "mine"));
        selection.insert(9 - i, t.id(rel)); // rows in reverse: the last file goes first
        if (i == refused)
            QVERIFY(t.write(QStringLiteral(".safebox/Private/f%1.txt").arg(i), "already here"));
    }
    const QString serial = QStringLiteral("DISK-") + t.m_sim.deviceId(0);

    const QVariantList r = t.resultOf("rFileMoveToSafeBox2", [&] {
        QVERIFY(t.device().fileMoveToSafeBox2(t.handle(), serial, selection, folder));
    });

    QCOMPARE(r.size(), 5);
    QCOMPARE(r.at(1).toString(), serial);
    QCOMPARE(mapOf(r.at(2)), selection); // the whole selection, also after a refusal
    QCOMPARE(r.at(3).toLongLong(), folder);
    QCOMPARE(answerOf(r.at(4)).code, code);
    QCOMPARE(QString::fromStdString(answerOf(r.at(4)).message), message);
    const QJsonArray sent = t.sent("movieFiles");
    QCOMPARE(sent.size(), requests);
    for (int i = 0; i < sent.size(); ++i) {
        const QJsonObject body = bodyOf(sent.at(i));
        QCOMPARE(qint64(body.value("movieFileId").toDouble()), selection.values().at(i));
        QCOMPARE(qint64(body.value("targetId").toDouble()), folder);
        QCOMPARE(body.value("isSafeBox").toBool(), true);
        QCOMPARE(body.value("diskSerial").toString(), serial);
    }
    // Files are taken in row order: the last file first; the moves before a
    // refusal stay, the ones after it are never sent.
    for (int i = 0; i < files; ++i) {
        const int position = files - 1 - i;
        const bool moved = refused < 0 || position < files - 1 - refused;
        QCOMPARE(t.exists(QStringLiteral("docs/f%1.txt").arg(i)), !moved);
    }
}

void TestSafeBox::listingAnswersWithoutUnlock()
{
    QCOMPARE(setPassword("", kFirst, 0), 1);
    for (const char* rel : {".safebox/a.jpg", ".safebox/b.txt", ".safebox/Trips/sea.jpg", "outside.jpg"})
        QVERIFY(t.write(rel));

    // Never unlocked with checkSafetyBoxPwd: the device lists all the same.
    QVariantList r = t.resultOf("rGetSafetyBoxList", [&] { QVERIFY(t.device().getSafetyBoxList(t.handle(), 0, 0, 1, 60)); });
    QCOMPARE(r.size(), 6);
    GetSafetyBoxListResp listed = r.at(5).value<GetSafetyBoxListResp>();
    QCOMPARE(listed.code, 1);
    QCOMPARE(namesOf(listed.list), (QStringList {"Trips", "a.jpg", "b.txt"}));
    const QJsonObject body = bodyOf(t.sent("getSafetyBoxList").first());
    QCOMPARE(body.value("fileNameSortType").toInt(-1), 0);
    QCOMPARE(body.value("fileTimeSortType").toInt(-1), 0);

    r = t.resultOf("rGetSafetyBoxList", [&] { t.device().getSafetyBoxList(t.handle(), 0, 1, 1, 60); });
    QCOMPARE(r.at(2).toInt(), 1);
    QCOMPARE(namesOf(r.at(5).value<GetSafetyBoxListResp>().list), QStringList {"a.jpg"}); // pictures only

    const qint64 trips = t.id(".safebox/Trips");
    r = t.resultOf("rGetSafetyBoxList", [&] { t.device().getSafetyBoxList(t.handle(), trips, 0, 1, 60); });
    QCOMPARE(r.at(1).toLongLong(), trips);
    QCOMPARE(namesOf(r.at(5).value<GetSafetyBoxListResp>().list), QStringList {"sea.jpg"});

    r = t.resultOf("rGetSafetyBoxFileDirPath", [&] {
        QVERIFY(t.device().getSafetyBoxFileDirPath(t.handle(), 0, "S", 1, 60));
    });
    QCOMPARE(answerOf(r.at(5)).code, 1);

    // A search inside the box: "isSafetyBox" true, "type" 1, "dirId" the folder.
    r = t.resultOf("rSearchSafetyBoxFile", [&] {
        QVERIFY(t.device().searchSafetyBoxFile(t.handle(), 0, "S", "JPG", 1, 60));
    });
    QCOMPARE(r.at(3).toString(), QStringLiteral("JPG"));
    QStringList found = namesOf(r.at(4).value<SearchDirPathResp>().list);
    found.sort();
    QCOMPARE(found, (QStringList {"a.jpg", "sea.jpg"})); // never the file outside
    const QJsonObject search = bodyOf(t.sent("findFile2").first());
    QCOMPARE(search.value("isSafetyBox").toBool(), true);
    QCOMPARE(search.value("type").toInt(), 1);
    QCOMPARE(search.value("dirId").toInt(-1), 0);
}

void TestSafeBox::movesInAndOut()
{
    for (const char* rel : {"docs/a.txt", "docs/b.txt"})
        QVERIFY(t.write(rel, "mine"));
    QVERIFY(t.mkdir("back"));
    const qint64 a = t.id("docs/a.txt");
    const qint64 b = t.id("docs/b.txt");

    // In with one request carrying the ids.
    QVariantList r = t.resultOf("rFileMoveToSafeBox", [&] {
        QVERIFY(t.device().fileMoveToSafeBox(t.handle(), {{1, b}, {0, a}}));
    });
    QCOMPARE(answerOf(r.at(2)).code, 1);
    QCOMPARE(bodyOf(t.sent("addToSafetyBox").first()).value("fileIds").toArray(), (QJsonArray {double(a), double(b)}));
    QVERIFY(t.exists(".safebox/a.txt"));
    QVERIFY(!t.exists("docs/a.txt"));

    // Within: into a folder of the box.
    QVERIFY(t.mkdir(".safebox/Deep"));
    const qint64 deep = t.id(".safebox/Deep");
    r = t.resultOf("rMoveInSafetyBox", [&] { QVERIFY(t.device().moveInSafetyBox(t.handle(), deep, "S", a)); });
    QCOMPARE(r.at(1).toLongLong(), deep);
    QCOMPARE(r.at(3).toLongLong(), a);
    QCOMPARE(answerOf(r.at(4)).code, 1);
    QVERIFY(t.exists(".safebox/Deep/a.txt"));

    // Out, into a device folder, with the ids they had.
    const qint64 back = t.id("back");
    const QMap<int, qint64> both {{3, b}, {2, a}};
    r = t.resultOf("rRemoveFromSafetyBox", [&] {
        QVERIFY(t.device().removeFromSafetyBox(t.handle(), back, "S", both));
    });
    QCOMPARE(r.at(1).toLongLong(), back);
    QCOMPARE(r.at(2).toString(), QStringLiteral("S"));
    QCOMPARE(mapOf(r.at(3)), both);
    QCOMPARE(answerOf(r.at(4)).code, 1);
    QCOMPARE(t.id("back/a.txt"), a);
    QCOMPARE(t.id("back/b.txt"), b);
    QVERIFY(!t.exists(".safebox/Deep/a.txt"));
}

void TestSafeBox::offlineRefusesEveryCommand_data()
{
    QTest::addColumn<QString>("method");
    for (const char* m : {"checkSafetyBox", "setSafetyBoxPwd", "checkSafetyBoxPwd", "getSafetyBoxList",
             "getSafetyBoxFileDirPath", "searchSafetyBoxFile", "fileMoveToSafeBox", "fileMoveToSafeBox2",
             "moveInSafetyBox", "removeFromSafetyBox"})
        QTest::newRow(m) << m;
}

void TestSafeBox::offlineRefusesEveryCommand()
{
    QFETCH(QString, method);
    QVERIFY(t.write("docs/a.txt"));
    const QMap<int, qint64> one {{0, t.id("docs/a.txt")}};
    t.m_session.setOnline(false);
    ZandorilDevice& d = t.device();
    const ZR_HANDLE h = t.handle();
    const QMap<QString, std::function<bool()>> calls {
        {"checkSafetyBox", [&] { return d.checkSafetyBox(h); }},
        {"setSafetyBoxPwd", [&] { return d.setSafetyBoxPwd(h, "", kFirst, 0); }},
        {"checkSafetyBoxPwd", [&] { return d.checkSafetyBoxPwd(h, kFirst); }},
        {"getSafetyBoxList", [&] { return d.getSafetyBoxList(h, 0, 0, 1, 60); }},
        {"getSafetyBoxFileDirPath", [&] { return d.getSafetyBoxFileDirPath(h, 0, "S", 1, 60); }},
        {"searchSafetyBoxFile", [&] { return d.searchSafetyBoxFile(h, 0, "S", "a", 1, 60); }},
        {"fileMoveToSafeBox", [&] { return d.fileMoveToSafeBox(h, one); }},
        {"fileMoveToSafeBox2", [&] { return d.fileMoveToSafeBox2(h, "S", one, 0); }},
        {"moveInSafetyBox", [&] { return d.moveInSafetyBox(h, 0, "S", one.first()); }},
        {"removeFromSafetyBox", [&] { return d.removeFromSafetyBox(h, 0, "S", one); }},
    };

    QVERIFY(!calls.value(method)());

    QCoreApplication::processEvents();
    QCOMPARE(d.runningJobs(), 0);
    t.m_session.setOnline(true);
    QCOMPARE(t.m_sim.requests().size(), 0);
    QVERIFY(t.exists("docs/a.txt"));
    QVERIFY(!hasPassword());
}

QTEST_GUILESS_MAIN(TestSafeBox)
#include "tst_safebox.moc"
