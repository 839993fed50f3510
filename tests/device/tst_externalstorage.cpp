// External storage commands of the device file service against the test
// device server's attached storage (folders "/storage/usb", "/storage/sd",
// "/storage/samba"): deletes in batches of ten whose per-path results line up
// with the paths whatever the device answers, copies both ways with their
// echoed arguments, a 32-bit folder id that refuses an id it cannot carry, and
// the offline gate.

#include "commandtest.h"

namespace {

// The index is padded to two digits, so 3 gives "/storage/usb/f03.txt". The leading slash is what
// the device command takes; the fixture's file calls want the path without it, hence the mid(1)
// throughout this class.
QList<QString> usbPaths(int count)
{
    QList<QString> paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/storage/usb/f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    return paths;
}

// Flattens the per-path results into plain numbers, in their order, so that a test can compare
// length, positions and values in one QCOMPARE.
QList<int> resultsOf(const UsbDeleteFileResp& answer)
{
    QList<int> out;
    for (const FileResult& r : answer.deleteFiles)
        out << r.isDelete;
    return out;
}

} // namespace

// Each test puts files on the test server, runs one command through the fixture, then checks three
// things: the arguments of the result signal, the requests the server received, and the files left
// behind.
class TestExternalStorage : public QObject {
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions, so they can take a started server
    // for granted.
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    // Qt Test calls this before each test function and again before each data row, so a row must
    // create all the files it needs and can count requests from its own start.
    void init() { QVERIFY(t.reset()); }

    void deleteInBatches_data();
    void deleteInBatches();
    void deleteResultsLineUpWithPaths();
    void deleteStopsAtFailedBatch_data();
    void deleteStopsAtFailedBatch();
    void oddResultsDeleteNothingOfTheirBatch_data();
    void oddResultsDeleteNothingOfTheirBatch();
    void emptyDeleteSendsNothing();
    void copies_data();
    void copies();
    void offlineGate_data();
    void offlineGate();

private:
    // Returns the signal's arguments: the echoed paths are at 1 and the UsbDeleteFileResp at 2.
    // The signal name has to match the service's spelling, "rUsbDelteFile". A QVERIFY inside the
    // lambda records a failure but leaves just the lambda, so the test body goes on.
    QVariantList deleteOnUsb(const QList<QString>& paths)
    {
        return t.resultOf("rUsbDelteFile", [&] { QVERIFY(t.device().usbDelteFile(t.handle(), paths)); });
    }
    // Stops at the first file that cannot be written. Callers wrap it in QVERIFY, since a file
    // missing from the start would later look like one that was deleted.
    bool writeAll(const QList<QString>& paths)
    {
        for (const QString& p : paths)
            if (!t.write(p.mid(1)))
                return false;
        return true;
    }

    CommandTest t;
};

// The counts sit around multiples of ten: ten still fits one request, eleven leaves a batch of
// one, and twenty and thirty must not be followed by an empty batch.
void TestExternalStorage::deleteInBatches_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("ten") << 10 << QList<int> {10};
    QTest::newRow("eleven") << 11 << QList<int> {10, 1};
    QTest::newRow("twenty") << 20 << QList<int> {10, 10};
    QTest::newRow("twenty-five") << 25 << QList<int> {10, 10, 5};
    QTest::newRow("thirty") << 30 << QList<int> {10, 10, 10};
}

void TestExternalStorage::deleteInBatches()
{
    QFETCH(int, count);
    QFETCH(QList<int>, batches);
    const QList<QString> paths = usbPaths(count);
    QVERIFY(writeAll(paths));

    const QVariantList result = deleteOnUsb(paths);

    QCOMPARE(result.size(), 3);
    QCOMPARE(result.at(1).value<QList<QString>>(), paths);
    const UsbDeleteFileResp answer = result.at(2).value<UsbDeleteFileResp>();
    QCOMPARE(answer.code, 1);
    // The answers of all batches are joined: 25 paths sent as 10, 10 and 5 give one list of 25
    // ones.
    QCOMPARE(resultsOf(answer), QList<int>(QVector<int>(count, 1).toList()));
    const QJsonArray sent = t.sent("deleteFile");
    QCOMPARE(sent.size(), batches.size());
    // Names are gathered over all requests in sending order. Comparing the whole list with the
    // paths shows that no path is left out, sent twice or moved at a batch border.
    QStringList order;
    for (int b = 0; b < sent.size(); ++b) {
        const QJsonArray names = bodyOf(sent.at(b)).value("fileNames").toArray();
        QCOMPARE(names.size(), batches.at(b));
        for (const QJsonValue& n : names)
            order << n.toString();
    }
    QCOMPARE(order, QStringList(paths));
    for (const QString& p : paths)
        QVERIFY(!t.exists(p.mid(1)));
}

// Results of several batches come back as one list, each at the position of
// its path: a list removes exactly the rows that went.
void TestExternalStorage::deleteResultsLineUpWithPaths()
{
    // Fifteen paths make batches of ten and five. Position 3 is in the first batch; position 12 is
    // the third entry of the second, so its 0 lands at 12 only if the second batch's results are
    // placed after the first ten.
    const QList<QString> paths = usbPaths(15);
    QVERIFY(writeAll(paths));
    QVERIFY(QFile::remove(t.root() + paths.at(3)));
    QVERIFY(QFile::remove(t.root() + paths.at(12)));

    const QVariantList result = deleteOnUsb(paths);

    QList<int> want = QVector<int>(15, 1).toList();
    want[3] = 0;
    want[12] = 0;
    QCOMPARE(result.at(1).value<QList<QString>>(), paths);
    QCOMPARE(resultsOf(result.at(2).value<UsbDeleteFileResp>()), want);
    QCOMPARE(t.sent("deleteFile").size(), 2);
}

// With 25 paths, position 4 spoils the first batch: one request, ten paths echoed, nothing
// deleted. Position 14 spoils the second: two requests, twenty echoed, the first ten deleted. The
// last batch of five is not sent in either row.
void TestExternalStorage::deleteStopsAtFailedBatch_data()
{
    QTest::addColumn<int>("refused"); // the position of a path outside attached storage
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("echoed");
    QTest::addColumn<int>("deleted");
    QTest::newRow("first batch fails") << 4 << 1 << 10 << 0;
    QTest::newRow("second batch fails") << 14 << 2 << 20 << 10;
}

void TestExternalStorage::deleteStopsAtFailedBatch()
{
    QFETCH(int, refused);
    QFETCH(int, requests);
    QFETCH(int, echoed);
    QFETCH(int, deleted);
    QList<QString> paths = usbPaths(25);
    QVERIFY(writeAll(paths));
    QVERIFY(t.write("docs/keep.txt"));
    // The swapped-in path names a real file, so the check further down that it still exists means
    // something. The USB file it replaces is on disk but no longer in the list.
    paths[refused] = QStringLiteral("/docs/keep.txt");

    const QVariantList result = t.resultOf("rUsbDelteFile", [&] { t.device().usbDelteFile(t.handle(), paths); });

    QCOMPARE(t.sent("deleteFile").size(), requests);
    // The echo covers the batches that were sent, the failed one included, and leaves out paths
    // that were not tried.
    QCOMPARE(result.at(1).value<QList<QString>>(), paths.mid(0, echoed));
    const UsbDeleteFileResp answer = result.at(2).value<UsbDeleteFileResp>();
    QCOMPARE(answer.code, 1007);
    QCOMPARE(QString::fromStdString(answer.message), QStringLiteral("not a path on attached storage"));
    // The result list is as long as the echoed paths: batches before the failure keep their ones
    // and the failed batch is filled with zeros. For the second row that is ten ones, then ten
    // zeros.
    QList<int> want = QVector<int>(echoed, 0).toList();
    for (int i = 0; i < deleted; ++i)
        want[i] = 1;
    QCOMPARE(resultsOf(answer), want);
    QVERIFY(t.exists("docs/keep.txt"));
    // The failed batch is refused as a whole, so even its paths before the refused one must
    // remain. The refused position now holds the docs path, which is checked above.
    for (int i = deleted; i < 25; ++i)
        if (i != refused)
            QVERIFY(t.exists(paths.at(i).mid(1)));
}

void TestExternalStorage::oddResultsDeleteNothingOfTheirBatch_data()
{
    // The first batch has ten paths. The rows answer it with two results, with eleven, and with
    // ten of which the second is a string, so the last row has the right length and still cannot
    // be matched.
    QTest::addColumn<QByteArray>("results"); // the first batch's answer
    QTest::newRow("fewer results than paths") << QByteArray(R"([{"isDelete":1},{"isDelete":1}])");
    QTest::newRow("more results than paths") << QByteArray(R"([{"isDelete":1},{"isDelete":1},{"isDelete":1},
        {"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},
        {"isDelete":1}])");
    QTest::newRow("an element that does not read") << QByteArray(R"([{"isDelete":1},"gone",{"isDelete":1},
        {"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1},{"isDelete":1}])");
}

// A device whose results do not line up with its batch says nothing sure of
// any path of it: none counts as deleted, and the later batches keep their
// places.
void TestExternalStorage::oddResultsDeleteNothingOfTheirBatch()
{
    QFETCH(QByteArray, results);
    const QList<QString> paths = usbPaths(13);
    QVERIFY(writeAll(paths));
    // The server is told to answer deleteFile with code 1 and the row's results. The script covers
    // the first batch; the second gets a real answer.
    const QJsonObject scripted = t.m_sim.control("fault",
        {{"command", "deleteFile"}, {"code", 1},
            {"data", QJsonObject {{"deleteFiles", QJsonDocument::fromJson(results).array()}}}});
    QCOMPARE(scripted.value("code").toInt(), 1);

    const QVariantList result = deleteOnUsb(paths);

    const UsbDeleteFileResp answer = result.at(2).value<UsbDeleteFileResp>();
    QCOMPARE(answer.code, 1);
    // Thirteen paths go as ten and three. The unusable answer counts as ten zeros without ending
    // the run, so the next three ones stand at 10 to 12. The extra parentheses keep the commas of
    // the braced list from splitting the macro's arguments.
    QCOMPARE(resultsOf(answer), (QList<int> {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

// An empty list still yields a result with code 1, so the requester is not left waiting, yet no
// request goes out. This differs from fileDelete in tst_fileops.cpp, which sends one request for
// an empty selection.
void TestExternalStorage::emptyDeleteSendsNothing()
{
    const QVariantList result = deleteOnUsb({});

    QCOMPARE(result.size(), 3);
    QVERIFY(result.at(1).value<QList<QString>>().isEmpty());
    QCOMPARE(answerOf(result.at(2)).code, 1);
    QCOMPARE(t.sent("deleteFile").size(), 0);
}

void TestExternalStorage::copies_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("copied"); // where the copy appears
    QTest::addColumn<int>("code");
    QTest::newRow("device to USB") << "diskCopyToUsb"
                                   << "docs/a.txt"
                                   << "storage/usb/in/a.txt" << 1;
    QTest::newRow("device to Samba") << "diskCopyToSamb"
                                     << "docs/a.txt"
                                     << "storage/samba/in/a.txt" << 1;
    QTest::newRow("USB to device") << "usbCopyToDisk"
                                   << "storage/usb/u.txt"
                                   << "dest/u.txt" << 1;
    QTest::newRow("Samba to device") << "sambCopyToDisk"
                                     << "storage/samba/s.txt"
                                     << "dest/s.txt" << 1;
    QTest::newRow("device to device folder") << "copyFilesUserToUser"
                                             << "docs/a.txt"
                                             << "dest/a.txt" << 1;
    // The folder's id goes whole, not cut to the id of another folder.
    QTest::newRow("device to a folder whose id needs 64 bits") << "copyFilesUserToUser wide"
                                                               << "docs/a.txt"
                                                               << "far/a.txt" << 1;
}

// One body serves all rows. Commands that start on the device take file ids, those that start on
// attached storage take paths; both are prepared here and each branch uses the one it needs.
void TestExternalStorage::copies()
{
    QFETCH(QString, method);
    QFETCH(QString, from);
    QFETCH(QString, copied);
    QFETCH(int, code);
    for (const char* rel : {"docs/a.txt", "storage/usb/u.txt", "storage/samba/s.txt"})
        QVERIFY(t.write(rel, QByteArray("content of ") + rel));
    for (const char* dir : {"dest", "far", "storage/usb/in", "storage/samba/in"})
        QVERIFY(t.mkdir(dir));
    // "dest" has an id that fits 32 bits, "far" one of the device's usual ids.
    const bool wide = method.endsWith(" wide");
    QVERIFY(t.pin("/dest", 70000));
    const qint64 dest = t.id(wide ? "far" : "dest");
    // Guards the test's own setup: the wide row would show nothing if the id of "far" happened to
    // fit 32 bits.
    QCOMPARE(dest > 0xffffffffLL, wide);
    const QMap<int, qint64> ids {{2, t.id(from)}};
    const QList<QString> names {"/" + from};
    const QString serial = QStringLiteral("DISK-") + t.m_sim.deviceId(0);

    QVariantList r;
    QVariantList echo;
    // Each branch lists in echo the call's arguments after the handle, in the order the signal
    // must repeat them. The " wide" row matches no name here and so reaches the last branch,
    // together with plain copyFilesUserToUser.
    if (method == "diskCopyToUsb") {
        r = t.resultOf("rDiskCopyToUsb", [&] { QVERIFY(t.device().diskCopyToUsb(t.handle(), "/storage/usb/in", ids)); });
        echo = {"/storage/usb/in", QVariant::fromValue(ids)};
    } else if (method == "diskCopyToSamb") {
        r = t.resultOf("rDiskCopyToSamb", [&] {
            QVERIFY(t.device().diskCopyToSamb(t.handle(), "SMB-1", "/storage/samba/in", ids));
        });
        echo = {"SMB-1", "/storage/samba/in", QVariant::fromValue(ids)};
    } else if (method == "usbCopyToDisk") {
        r = t.resultOf("rUsbCopyToDisk", [&] { QVERIFY(t.device().usbCopyToDisk(t.handle(), dest, serial, names)); });
        echo = {dest, serial, QVariant::fromValue(names)};
    } else if (method == "sambCopyToDisk") {
        r = t.resultOf("rSambCopyToDisk", [&] { QVERIFY(t.device().sambCopyToDisk(t.handle(), dest, serial, names)); });
        echo = {dest, serial, QVariant::fromValue(names)};
    } else {
        r = t.resultOf("rCopyFilesUserToUser", [&] {
            QVERIFY(t.device().copyFilesUserToUser(t.handle(), serial, dest, ids));
        });
        echo = {serial, dest, QVariant::fromValue(ids)};
    }

    // The two extra arguments are the one before the echo and the answer after it, which is why
    // the loop compares from position 1.
    QCOMPARE(r.size(), echo.size() + 2);
    for (int i = 0; i < echo.size(); ++i)
        QCOMPARE(r.at(i + 1), echo.at(i));
    QCOMPARE(answerOf(r.last()).code, code);
    // Each source file holds its own path as content, so a copy taken from the wrong file would be
    // noticed.
    QCOMPARE(t.m_sim.readDeviceFile(0, copied), "content of " + from.toUtf8());
    QVERIFY(t.exists(from));
}

// A gated command returns false and sends no signal; the other returns true and reports its
// failure through the signal.
void TestExternalStorage::offlineGate_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("gated");
    QTest::newRow("usbCopyToDisk") << "usbCopyToDisk" << true;
    QTest::newRow("sambCopyToDisk") << "sambCopyToDisk" << true;
    QTest::newRow("usbDelteFile") << "usbDelteFile" << true;
    QTest::newRow("diskCopyToUsb") << "diskCopyToUsb" << false;
}

// Offline, the copies into the device and the delete refuse at once and leave
// the storage as it is; a copy out of the device goes and fails in the bridge.
void TestExternalStorage::offlineGate()
{
    QFETCH(QString, method);
    QFETCH(bool, gated);
    QVERIFY(t.write("storage/usb/u.txt"));
    QVERIFY(t.write("docs/a.txt"));
    QVERIFY(t.mkdir("dest"));
    t.m_session.setOnline(false);
    QueuedSpy result(&t.device(), gated ? "rUsbDelteFile" : "rDiskCopyToUsb");

    bool sent = false;
    if (method == "usbCopyToDisk")
        sent = t.device().usbCopyToDisk(t.handle(), t.id("dest"), "S", {"/storage/usb/u.txt"});
    else if (method == "sambCopyToDisk")
        sent = t.device().sambCopyToDisk(t.handle(), t.id("dest"), "S", {"/storage/usb/u.txt"});
    else if (method == "usbDelteFile")
        sent = t.device().usbDelteFile(t.handle(), {"/storage/usb/u.txt"});
    else
        sent = t.device().diskCopyToUsb(t.handle(), "/storage/usb", {{0, t.id("docs/a.txt")}});

    QCOMPARE(sent, !gated);
    if (!gated) {
        QVERIFY(result.wait(20000));
        QCOMPARE(answerOf(result.first().last()).code, -1);
    }
    // Counting waits until no job is running, so a result that wrongly came late would still be
    // seen.
    QVERIFY(QTest::qWaitFor([this] { return t.device().runningJobs() == 0; }, 20000));
    result.settle();
    QCOMPARE(result.size(), gated ? 0 : 1);
    // Holds for the ungated copy too: its code -1 arises before anything reaches the device
    // server.
    QCOMPARE(t.m_sim.requests().size(), 0);
    QVERIFY(t.exists("storage/usb/u.txt"));
    QVERIFY(!t.exists("dest/u.txt"));
}

QTEST_GUILESS_MAIN(TestExternalStorage)
#include "tst_externalstorage.moc"
