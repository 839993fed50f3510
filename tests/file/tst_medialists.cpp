// The media and favourites list against the test device server: paging by row
// offset and the end of the list, the media kinds, the sort direction,
// favourites, failures and refusals, and answers meant for another list.

#include "listprobe.h"

#include "models/file/composelistmodel.h"
#include "models/file/doclistmodel.h"
#include "models/file/searchlistmodel.h"
#include "types/toastcode.h"

namespace {

using Compose = ListProbe<ComposeListModel>;
using Search = ListProbe<SearchListModel>;
using Docs = ListProbe<DocListModel>;

// The kind is captured by value, so the callable stays valid after this call returns, whenever the
// probe runs it on its model.
std::function<void(ComposeListModel&)> kindOf(Common::FileType type)
{
    return [type](ComposeListModel& m) { m.setModelType(type); };
}

// Moves a file's modification time by days.
bool touch(const QString& path, int days)
{
    // Setting a file's time needs an open file. ReadWrite keeps the content, where WriteOnly alone
    // would truncate it, but it also creates a missing file, so write the file before moving its
    // time. Failing to open or to set the time both give false.
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addDays(days), QFileDevice::FileModificationTime);
}

} // namespace

// Every test here drives a real model through a ListProbe against one device server, then checks
// three sides: the rows in the model, what the probe's feedback recorded, and the requests the
// server received. Functions ending in _data fill the rows that the function of the same name runs
// through. Files and scripted refusals are set up before the load that should meet them.
class TestMediaLists : public QObject {
    Q_OBJECT

private slots:
    // If this check fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    // Qt Test calls this before each data row too, not just each function, and skips the row's
    // body if the check fails. The rows rely on it: the same names, such as a.jpg, are written
    // again and exact counts are expected.
    void init() { QVERIFY(m_kit.reset()); }

    void pagesByOffset_data();
    void pagesByOffset();
    void sortDirectionReloads();
    void favouritesListTheMarkedFiles();
    void failedLoads_data();
    void failedLoads();
    void answersForAnotherListAreIgnored();
    void searchPagesByNumber_data();
    void searchPagesByNumber();
    void newSearchReplacesRows();
    void failedSearch_data();
    void failedSearch();
    void documentsByKind_data();
    void documentsByKind();
    void documentSearchAndFailures();

private:
    // Marks every picture of the device as a favourite.
    void lovePictures();

    // One kit serves the whole run: initTestCase starts it, init resets it between rows,
    // cleanupTestCase ends it.
    ListTestKit m_kit;
};

void TestMediaLists::pagesByOffset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("count");
    // The offset of each request expected, in order. A page holds 60 rows, and only a short one
    // proves the end: 61 files need a second request at 60 for the last row, exactly 60 need it
    // too and get nothing back, while 59 or none end with the first answer.
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::newRow("pictures, 61") << int(Common::FT_Image) << "jpg" << 61 << QList<qint64>{0, 60};
    QTest::newRow("videos, exactly 60") << int(Common::FT_Video) << "mp4" << 60 << QList<qint64>{0, 60};
    QTest::newRow("music, 59") << int(Common::FT_Audio) << "mp3" << 59 << QList<qint64>{0};
    QTest::newRow("no pictures") << int(Common::FT_Image) << "jpg" << 0 << QList<qint64>{0};
}

void TestMediaLists::pagesByOffset()
{
    QFETCH(int, type);
    QFETCH(QString, ext);
    QFETCH(int, count);
    QFETCH(QList<qint64>, offsets);
    // The files are spread over three folders, so a listing by kind has to gather them: i = 4
    // gives d1/m004.jpg.
    for (int i = 0; i < count; ++i)
        QVERIFY(m_kit.write(QStringLiteral("d%1/m%2.%3").arg(i % 3).arg(i, 3, 10, QLatin1Char('0')).arg(ext)));
    QVERIFY(m_kit.write("other/readme.txt")); // another kind: never listed
    Compose list(m_kit, kindOf(Common::FileType(type)));
    QVERIFY(list.loadAll());

    QCOMPARE(list.model.rowCount(), count);
    QVERIFY(!list.model.canFetchMore(QModelIndex()));
    // The answers carry no total: the rows loaded are the total once the list ended.
    QVERIFY(list.model.totalKnown());
    QCOMPARE(list.model.fileNum(), qint64(count));
    QVERIFY(!list.names().contains("readme.txt"));
    const QJsonArray sent = m_kit.sent("getFileFromClassForDate3");
    QList<qint64> got;
    // A request without a numeric offset reads as -1, so it cannot pass for the first page at 0.
    for (const QJsonValue& r : sent)
        got << qint64(bodyOf(r).value("offset").toDouble(-1));
    // Compares number and order at once: a repeated, skipped or superfluous request fails here
    // even when the rows came out right.
    QCOMPARE(got, offsets);
    QCOMPARE(list.feedback.lastState(), count ? int(BaseModel::DS_Normal) : int(BaseModel::DS_Empty));
    QCOMPARE(list.feedback.shown.count(), list.feedback.hidden.count());
}

void TestMediaLists::sortDirectionReloads()
{
    QVERIFY(m_kit.write("a.jpg"));
    QVERIFY(m_kit.write("b.jpg"));
    QVERIFY(m_kit.write("c.jpg"));
    // Written moments apart, the three files would have almost the same time. Now a is two days
    // old, b is from now and c lies a day ahead, which fixes the order: newest first gives c, b,
    // a.
    QVERIFY(touch(m_kit.root() + "/a.jpg", -2));
    QVERIFY(touch(m_kit.root() + "/c.jpg", 1));
    Compose list(m_kit, kindOf(Common::FT_Image));
    QVERIFY(list.loadAll());
    QCOMPARE(list.names(), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));

    QSignalSpy sortChanged(&list.model, &ComposeListModel::isSortChanged);
    list.model.setIsSort(true);
    list.model.setIsSort(true); // announced every time
    QCOMPARE(sortChanged.count(), 2);
    // Starts the list over, so the rows read in the old direction are replaced before the names
    // are compared.
    list.model.refreshData();
    QVERIFY(list.loadAll());
    QCOMPARE(list.names(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    // The last request belongs to the reload; those of the first load come before it. A missing
    // isSort would read as false and fail.
    QCOMPARE(bodyOf(m_kit.sent("getFileFromClassForDate3").last()).value("isSort").toBool(), true);
}

void TestMediaLists::favouritesListTheMarkedFiles()
{
    QVERIFY(m_kit.write("p/one.jpg"));
    // Stays unmarked, so its absence below shows that the list goes by the mark and not by what
    // the folder holds.
    QVERIFY(m_kit.write("p/two.mp3"));
    {
        // The block ends this probe before the favourites list is made, which then has to load its
        // row from the device.
        Compose pictures(m_kit, kindOf(Common::FT_Image));
        QVERIFY(pictures.loadAll());
        QCOMPARE(pictures.model.rowCount(), 1);
        pictures.selectOnly(0);
        QVERIFY(pictures.toastOf([&] { pictures.model.fileCollect(); }));
        QCOMPARE(pictures.feedback.lastLevel(), int(ToastSuccess));
    }
    Compose loves(m_kit, kindOf(Common::FT_Love));
    QVERIFY(loves.loadAll());
    QCOMPARE(loves.names(), QStringList{"one.jpg"});
    QVERIFY(loves.model.data(loves.model.index(0, 0), BaseListModel::FileIsLoveRole).toBool());
}

void TestMediaLists::failedLoads_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("message");
    // The message must be the text scripted in failedLoads, since the empty view is expected to
    // repeat it unchanged.
    QTest::newRow("device refuses") << false << "class listing refused";
    // A listing is not held back offline: it fails on its way.
    QTest::newRow("offline") << true << "Network Error";
}

void TestMediaLists::failedLoads()
{
    QFETCH(bool, offline);
    QFETCH(QString, message);
    QVERIFY(m_kit.write("a.jpg"));
    if (offline)
        m_kit.m_session.setOnline(false);
    else
        QVERIFY(m_kit.fail("getFileFromClassForDate3", 4001, "class listing refused"));
    Compose list(m_kit, kindOf(Common::FT_Image));
    // The load is expected to fail, so the probe only waits for it to settle; loadAll is kept for
    // lists that come in whole.
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 0);
    QVERIFY(!list.model.isLoading());
    QCOMPARE(list.feedback.lastState(), int(BaseModel::DS_Error));
    QCOMPARE(list.feedback.lastStateText(), message);
    QCOMPARE(list.feedback.toasts.count(), 0); // the empty view says it
    QCOMPARE(list.feedback.shown.count(), list.feedback.hidden.count());

    // The next scroll tries again.
    m_kit.m_session.setOnline(true);
    // A failed first page must not count as the end of the list, or scrolling could not recover.
    // The refusal is not cleared before this second load, so the test relies on it having been
    // used up by the first.
    QVERIFY(list.model.canFetchMore(QModelIndex()));
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 1);
}

void TestMediaLists::answersForAnotherListAreIgnored()
{
    QVERIFY(m_kit.write("a.jpg"));
    QVERIFY(m_kit.write("b.mp4"));
    QVERIFY(m_kit.write("c.mp4"));
    // Both lists are alive together and ask with the same command, differing only in kind. An
    // answer taken by the wrong one would show as extra or foreign rows: one picture and two
    // videos are expected.
    Compose pictures(m_kit, kindOf(Common::FT_Image));
    Compose videos(m_kit, kindOf(Common::FT_Video));
    QVERIFY(pictures.loadAll());
    QVERIFY(videos.loadAll());
    QCOMPARE(pictures.names(), QStringList{"a.jpg"});
    QCOMPARE(videos.model.rowCount(), 2);
}

// Goes through the model's own choose-all and favourite actions and returns after the success
// toast, so a search made next can count on the marks.
void TestMediaLists::lovePictures()
{
    Compose pictures(m_kit, kindOf(Common::FT_Image));
    QVERIFY(pictures.loadAll());
    pictures.model.allSelect();
    // The list gives no total: "all" holds once it has been read again.
    QTRY_VERIFY_WITH_TIMEOUT(!pictures.model.fetchingAll() && pictures.model.isAll(), 20000);
    QVERIFY(pictures.toastOf([&] { pictures.model.fileCollect(); }));
    QCOMPARE(pictures.feedback.lastLevel(), int(ToastSuccess));
}

void TestMediaLists::searchPagesByNumber_data()
{
    // The same search model sends a different command for favourites than for a media kind, and
    // the test counts pages under the one named here.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("command");
    QTest::newRow("pictures") << int(Common::FT_Image) << "findFileForType";
    QTest::newRow("favourites") << int(Common::FT_Love) << "findCollectFile";
}

void TestMediaLists::searchPagesByNumber()
{
    QFETCH(int, type);
    QFETCH(QString, command);
    for (int i = 0; i < 61; ++i)
        QVERIFY(m_kit.write(QStringLiteral("trip%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    // Each decoy fails one condition: home.jpg is a picture without the keyword, trip.txt has the
    // keyword but is no picture.
    QVERIFY(m_kit.write("home.jpg"));
    QVERIFY(m_kit.write("trip.txt"));
    // This marks home.jpg as well, so in the favourites row the keyword alone keeps it out.
    if (type == Common::FT_Love)
        lovePictures();
    QVERIFY(m_kit.m_sim.clearRequests());
    Search search(m_kit, [type](SearchListModel& m) {
        m.setModelType(Common::FileType(type));
        m.setKeyword("trip");
    });
    QVERIFY(search.loadAll());
    QCOMPARE(search.model.rowCount(), 61);
    QCOMPARE(search.model.fileNum(), qint64(61));
    QVERIFY(!search.names().contains("home.jpg"));
    QVERIFY(!search.names().contains("trip.txt"));
    QList<qint64> pages;
    for (const QJsonValue& r : m_kit.sent(command))
        pages << qint64(bodyOf(r).value("pageNo").toDouble());
    // Searches count pages from 1, where the class listing counts row offsets from 0: page 1
    // brings 60 of the 61 rows, page 2 the last. A missing pageNo would read as 0 and fail.
    QCOMPARE(pages, (QList<qint64>{1, 2}));
}

void TestMediaLists::newSearchReplacesRows()
{
    QVERIFY(m_kit.write("red.mp3"));
    QVERIFY(m_kit.write("blue.mp3"));
    QVERIFY(m_kit.write("blue2.mp3"));
    Search search(m_kit, [](SearchListModel& m) {
        m.setModelType(Common::FT_Audio);
        m.setKeyword("red");
    });
    QVERIFY(search.loadAll());
    QCOMPARE(search.names(), QStringList{"red.mp3"});
    search.model.search("blue");
    QVERIFY(search.loadAll());
    // Two rows, not three: the new keyword's matches replace the row of the old search instead of
    // joining it.
    QCOMPARE(search.model.rowCount(), 2);
    QVERIFY(!search.names().contains("red.mp3"));

    search.model.search("green");
    QVERIFY(search.loadAll());
    QCOMPARE(search.model.rowCount(), 0);
    // An empty answer ends the list, unlike a failed one, after which failedLoads expects another
    // fetch to be possible.
    QVERIFY(!search.model.canFetchMore(QModelIndex()));
    QCOMPARE(search.feedback.lastState(), int(BaseModel::DS_Empty));
}

void TestMediaLists::failedSearch_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("state");
    QTest::newRow("media: empty view") << int(Common::FT_Video) << "findFileForType" << int(BaseModel::DS_Empty);
    // Here -1 stands for no view state announced: the toast is all that tells of the failure.
    QTest::newRow("favourites: toast only") << int(Common::FT_Love) << "findCollectFile" << -1;
}

void TestMediaLists::failedSearch()
{
    QFETCH(int, type);
    QFETCH(QString, command);
    QFETCH(int, state);
    QVERIFY(m_kit.fail(command, 4007, "index busy"));
    Search search(m_kit, [type](SearchListModel& m) {
        m.setModelType(Common::FileType(type));
        m.setKeyword("x");
    });
    QVERIFY(search.settle());
    QCOMPARE(search.feedback.lastToast(), int(ToastCode::Failure));
    // The toast turns the device's words into a sentence, with a capital and a full stop; the
    // empty view in failedLoads shows them as sent.
    QCOMPARE(search.feedback.lastText(), QStringLiteral("Index busy."));
    QCOMPARE(search.feedback.lastState(), state);
    QVERIFY(!search.model.isLoading());
    QCOMPARE(search.feedback.shown.count(), search.feedback.hidden.count());
}

void TestMediaLists::documentsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    // Names are given in alphabetical order because the test sorts what it got; the order of the
    // listing is not checked here. The d.jpg it also writes belongs to no row.
    QTest::newRow("all") << int(Common::DT_ALL) << QStringList{"a.pdf", "b.docx", "c.xlsx"};
    QTest::newRow("pdf") << int(Common::DT_PDF) << QStringList{"a.pdf"};
    QTest::newRow("spreadsheets") << int(Common::DT_XLS) << QStringList{"c.xlsx"};
    QTest::newRow("e-books") << int(Common::DT_EBOOK) << QStringList{};
}

void TestMediaLists::documentsByKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    for (const char* f : {"a.pdf", "b.docx", "c.xlsx", "d.jpg"})
        QVERIFY(m_kit.write(QStringLiteral("docs/") + f));
    Docs docs(m_kit, [kind](DocListModel& m) {
        m.setModelType(Common::FT_Doc);
        m.setDocType(Common::DocType(kind));
    });
    QVERIFY(docs.loadAll());
    QStringList got = docs.names();
    got.sort();
    QCOMPARE(got, names);
    QCOMPARE(docs.model.fileNum(), qint64(names.size()));
    QCOMPARE(docs.feedback.lastState(), names.isEmpty() ? int(BaseModel::DS_Empty) : int(BaseModel::DS_Normal));
    QCOMPARE(bodyOf(m_kit.sent("getDocForType").first()).value("pageNo").toInt(), 1);

    // A model of another kind never loads.
    QVERIFY(m_kit.m_sim.clearRequests());
    Docs other(m_kit, [](DocListModel& m) { m.setModelType(Common::FT_Image); });
    QVERIFY(other.settle());
    // The requests were cleared after the first list loaded, so one found here could only come
    // from this second model.
    QCOMPARE(m_kit.sent("getDocForType").size(), 0);
}

void TestMediaLists::documentSearchAndFailures()
{
    for (int i = 0; i < 61; ++i)
        QVERIFY(m_kit.write(QStringLiteral("r%1-report.pdf").arg(i, 2, 10, QLatin1Char('0'))));
    QVERIFY(m_kit.write("notes.pdf"));
    Docs search(m_kit, [](DocListModel& m) {
        m.setModelType(Common::FT_Doc);
        m.setKeyword("report");
    });
    QVERIFY(search.loadAll());
    QCOMPARE(search.model.rowCount(), 61);
    // With a keyword set, the model sends findDocFile instead of getDocForType. The 61 matches
    // take two pages, 60 and 1, and notes.pdf is not among them.
    QCOMPARE(m_kit.sent("findDocFile").size(), 2);

    QVERIFY(m_kit.fail("findDocFile", 4010, "busy"));
    search.model.search("notes");
    // The fetch runs inside toastOf so that the toast of the refused search is waited for before
    // its text is read.
    QVERIFY(search.toastOf([&] { search.model.fetchMore(QModelIndex()); }));
    QCOMPARE(search.feedback.lastText(), QStringLiteral("Busy."));
    QVERIFY(!search.model.isLoading());

    QVERIFY(m_kit.fail("getDocForType", 4011, "kind refused"));
    Docs kinds(m_kit, [](DocListModel& m) { m.setModelType(Common::FT_Doc); });
    QVERIFY(kinds.settle());
    // Without a keyword the refusal shows as an error state in the view, with the device's words
    // unchanged.
    QCOMPARE(kinds.feedback.lastState(), int(BaseModel::DS_Error));
    QCOMPARE(kinds.feedback.lastStateText(), QStringLiteral("kind refused"));
}

// Supplies main for this test program. The moc output is included after it because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_MAIN(TestMediaLists)
#include "tst_medialists.moc"
