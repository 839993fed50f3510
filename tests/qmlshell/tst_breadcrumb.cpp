// The breadcrumb trail model: trail edits, search mode and the signals the
// file pages follow, checked under QAbstractItemModelTester.
#include <QtTest/QAbstractItemModelTester>
#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include "base/breadcrumbnavhelper.h"
#include "zrresources.h"

namespace {

// Runs "op:arg" steps: append:name, search:keyword, popIndex:n, pop, endSearch,
// renameRoot:name
void run(BreadcrumbNavHelper& m, const QStringList& ops)
{
    // Only the first colon splits a step, so "search:" gives an empty keyword and an argument may
    // hold colons itself. A step without an argument, such as "pop", gets an empty one. QFAIL on
    // an unknown step returns from this helper only; the failure is recorded, but the calling test
    // goes on.
    for (const QString& op : ops) {
        const QString name = op.section(':', 0, 0);
        const QString arg = op.section(':', 1);
        if (name == "append")
            m.append(arg);
        else if (name == "search")
            m.search(arg);
        else if (name == "popIndex")
            m.popIndex(arg.toInt());
        else if (name == "pop")
            m.pop();
        else if (name == "endSearch")
            m.endSearch();
        else if (name == "renameRoot")
            m.renameRoot(arg);
        else
            QFAIL(qPrintable("unknown step " + op));
    }
}

// Reads the names through data(), as a view would, so the comparison also covers the role handling
// and the row count.
QStringList names(const BreadcrumbNavHelper& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r), BreadcrumbNavHelper::NavNameRole).toString();
    return out;
}

} // namespace

// The trail rows give a setup, an action and the exact signals of that action. The order is part
// of the contract, since the file pages follow these signals.
class TestBreadcrumb : public QObject {
    Q_OBJECT
private slots:
    void trail_data();
    void trail();
    void roles();
    void displayNameTranslated();
};

void TestBreadcrumb::trail_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("action");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<bool>("expectedSearch");
    QTest::addColumn<QStringList>("expectedSignals");

    // Rows 0, 1 and 2 of the trail. Most rows that change nothing must also stay silent, which
    // their empty signal list checks.
    const QStringList base{"append:All", "append:A", "append:B"};
    // pushIndex carries the row that is now last. Two crumbs go, but countChanged comes once for
    // the whole step.
    QTest::newRow("popIndex to root") << base << QStringList{"popIndex:0"} << QStringList{"All"} << false
                                      << QStringList{"pushIndex(0)", "countChanged"};
    QTest::newRow("popIndex on last does nothing") << base << QStringList{"popIndex:2"}
                                                   << QStringList{"All", "A", "B"} << false << QStringList{};
    QTest::newRow("popIndex past end does nothing") << base << QStringList{"popIndex:7"}
                                                    << QStringList{"All", "A", "B"} << false << QStringList{};
    QTest::newRow("negative popIndex keeps the trail") << base << QStringList{"popIndex:-1"}
                                                       << QStringList{"All", "A", "B"} << false << QStringList{};
    // The root stays: pop() needs at least two crumbs to do anything.
    QTest::newRow("pop on root only does nothing") << QStringList{"append:All"} << QStringList{"pop"}
                                                   << QStringList{"All"} << false << QStringList{};
    QTest::newRow("pop on empty does nothing") << QStringList{} << QStringList{"pop"} << QStringList{} << false
                                               << QStringList{};
    QTest::newRow("pop one folder") << base << QStringList{"pop"} << QStringList{"All", "A"} << false
                                    << QStringList{"pushIndex(1)", "countChanged"};
    // pushIndex tells of going back to a crumb that is already there, so adding one emits only
    // countChanged.
    QTest::newRow("append emits no push") << base << QStringList{"append:C"} << QStringList{"All", "A", "B", "C"}
                                          << false << QStringList{"countChanged"};
    // The second value of searchData says whether a search crumb was there before: false here,
    // true when a later search reuses the crumb.
    QTest::newRow("first search adds a crumb")
        << QStringList{"append:All", "append:A"} << QStringList{"search:x"}
        << QStringList{"All", "A", "Search x Results"} << true
        << QStringList{"countChanged", "isSearchChanged", "searchData(x,false)"};
    // The search crumb is row 2 and C is row 3. C is dropped first, which gives pushIndex(2) and
    // countChanged; then row 2 gets the new keyword. Search mode was on already, so
    // isSearchChanged stays out.
    QTest::newRow("second search drops folders after the search crumb")
        << QStringList{"append:All", "append:A", "search:x", "append:C"} << QStringList{"search:y"}
        << QStringList{"All", "A", "Search y Results"} << true
        << QStringList{"pushIndex(2)", "countChanged", "dataChanged(2,257)", "searchData(y,true)"};
    // Nothing lies after the crumb, so there is no push and no new count, just the rename of row
    // 1.
    QTest::newRow("search again on the last crumb only renames")
        << QStringList{"append:All", "search:x"} << QStringList{"search:z"}
        << QStringList{"All", "Search z Results"} << true
        << QStringList{"dataChanged(1,257)", "searchData(z,true)"};
    // Search mode is left before pushIndex goes out, so a listener that asks isSearch() at the
    // push gets false already.
    QTest::newRow("pop removes the search crumb")
        << QStringList{"append:All", "append:A", "search:x"} << QStringList{"pop"} << QStringList{"All", "A"}
        << false << QStringList{"isSearchChanged", "pushIndex(1)", "countChanged"};
    // Only C goes. The search crumb at row 1 is still in the trail, and that is what keeps search
    // mode on.
    QTest::newRow("pop inside results keeps search mode")
        << QStringList{"append:All", "search:x", "append:C"} << QStringList{"pop"}
        << QStringList{"All", "Search x Results"} << true << QStringList{"pushIndex(1)", "countChanged"};
    QTest::newRow("popIndex before the search crumb leaves search mode")
        << QStringList{"append:All", "append:A", "search:x", "append:C"} << QStringList{"popIndex:1"}
        << QStringList{"All", "A"} << false << QStringList{"isSearchChanged", "pushIndex(1)", "countChanged"};
    // The crumb sits at row 2, so the trail goes back to row 1, the one before it, and the folder
    // opened from the results goes too.
    QTest::newRow("ending a search goes back to where it started")
        << QStringList{"append:All", "append:A", "search:x", "append:C"} << QStringList{"endSearch"}
        << QStringList{"All", "A"} << false << QStringList{"isSearchChanged", "pushIndex(1)", "countChanged"};
    QTest::newRow("ending a search from the root's search")
        << QStringList{"append:All", "search:x"} << QStringList{"endSearch"} << QStringList{"All"} << false
        << QStringList{"isSearchChanged", "pushIndex(0)", "countChanged"};
    QTest::newRow("ending a search outside one does nothing")
        << QStringList{"append:All", "append:A"} << QStringList{"endSearch"} << QStringList{"All", "A"} << false
        << QStringList{};
    // The keyword is put between the two words as it is, so an empty one leaves two spaces in the
    // name.
    QTest::newRow("empty keyword still makes a search crumb")
        << QStringList{"append:All"} << QStringList{"search:"} << QStringList{"All", "Search  Results"} << true
        << QStringList{"countChanged", "isSearchChanged", "searchData(,false)"};
    // The language changed: the root's new name, and every crumb shown again.
    QTest::newRow("renaming the root shows every crumb again")
        << QStringList{"append:All", "append:A", "search:x"} << QStringList{"renameRoot:Tout"}
        << QStringList{"Tout", "A", "Search x Results"} << true << QStringList{"dataChanged(0..2,257)"};
    QTest::newRow("renaming the root of an empty trail does nothing")
        << QStringList{} << QStringList{"renameRoot:Tout"} << QStringList{} << false << QStringList{};
}

void TestBreadcrumb::trail()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, action);
    QFETCH(QStringList, expectedNames);
    QFETCH(bool, expectedSearch);
    QFETCH(QStringList, expectedSignals);

    BreadcrumbNavHelper m;
    // Attached before the setup, so the inserts and removals of both phases are checked for
    // consistency; a breach is reported as a test failure.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    run(m, setup);

    // Connected after the setup, so the log holds the action's signals alone. The slots run
    // directly, which makes the log's order the order of emission.
    QStringList log;
    connect(&m, &BreadcrumbNavHelper::countChanged, this, [&] { log << "countChanged"; });
    connect(&m, &BreadcrumbNavHelper::isSearchChanged, this, [&] { log << "isSearchChanged"; });
    connect(&m, &BreadcrumbNavHelper::pushIndex, this, [&](int i) { log << QString("pushIndex(%1)").arg(i); });
    connect(&m, &BreadcrumbNavHelper::searchData, this, [&](const QString& k, bool has) {
        log << QString("searchData(%1,%2)").arg(k, has ? "true" : "false");
    });
    connect(&m, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& a, const QModelIndex& b, const QVector<int>& roles) {
                QStringList r;
                for (int role : roles)
                    r << QString::number(role);
                // A single row is written as "2", a range as "0..2", so a change sent for one row
                // and one sent for several cannot be mixed up in the expected lists.
                const QString rows = a == b ? QString::number(a.row()) : QString("%1..%2").arg(a.row()).arg(b.row());
                log << QString("dataChanged(%1,%2)").arg(rows, r.join('|'));
            });
    run(m, action);

    QCOMPARE(names(m), expectedNames);
    QCOMPARE(m.count(), expectedNames.size());
    QCOMPARE(m.isSearch(), expectedSearch);
    QCOMPARE(log, expectedSignals);
}

void TestBreadcrumb::roles()
{
    BreadcrumbNavHelper m;
    run(m, {"append:All", "append:A", "search:x"});
    const QHash<int, QByteArray> roles = m.roleNames();
    // QML finds the roles by these names, while the tests here use the numbers 257 and 258; both
    // must stay as they are.
    QCOMPARE(roles.value(257), QByteArray("$NavName"));
    QCOMPARE(roles.value(258), QByteArray("$NavIsSearch"));
    QVERIFY(roles.contains(Qt::DisplayRole));   // the base names stay

    QCOMPARE(m.data(m.index(0), 258).toBool(), false);
    QCOMPARE(m.data(m.index(1), 258).toBool(), false);
    QCOMPARE(m.data(m.index(2), 258).toBool(), true);
    // The display role keeps its name in roleNames() but has no data; a view must ask for role 257
    // to get the text.
    QVERIFY(!m.data(m.index(0), Qt::DisplayRole).isValid());
    QVERIFY(!m.data(m.index(0), 259).isValid());
    QVERIFY(!m.data(QModelIndex(), 257).isValid());
    // A crumb has no children. A list model has to answer 0 for a valid parent, or it would look
    // like a tree.
    QCOMPARE(m.rowCount(m.index(0)), 0);
    QCOMPARE(m.searchIndex(), 2);
}

void TestBreadcrumb::displayNameTranslated()
{
    // Makes the catalogues under :/i18n reachable; the loads below depend on it.
    zrInitResources();
    QTranslator tr;
    QVERIFY(tr.load(":/i18n/zandoril_ui_en.qm"));
    QCoreApplication::installTranslator(&tr);
    BreadcrumbNavHelper m;
    run(m, {"append:All", "search:x"});
    QCOMPARE(m.data(m.index(1), 257).toString(), QString("Results for \"x\""));
    // Taken out before the Chinese one goes in, so that a text missing there cannot be answered by
    // the English catalogue.
    QCoreApplication::removeTranslator(&tr);

    QTranslator zh;
    QVERIFY(zh.load(":/i18n/zandoril_ui_zh_CN.qm"));
    QCoreApplication::installTranslator(&zh);
    // The model has not been touched since the English check. The name is put together when data()
    // is asked, so a change of language needs only a dataChanged, as renameRoot() sends it, and no
    // new trail.
    QCOMPARE(m.data(m.index(1), 257).toString(), QString::fromUtf8("搜索 x 结果"));
    QCoreApplication::removeTranslator(&zh);
}

// The model needs no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBreadcrumb)
#include "tst_breadcrumb.moc"
