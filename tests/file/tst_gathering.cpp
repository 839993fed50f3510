// The gathering of "select all" alone, over a small list of its own: a
// listing the test changes between pages, read in pages of a fixed size from
// an offset, as a device lists a folder. The list answers a page only when
// the test says so, so that a change lands exactly while a page is out. With
// a total the list's source counts its items; without one, only a reading
// again can show an item taken out under the paging.

#include "models/file/allgathering.h"
#include "models/file/basemodel.h"
#include "utils/counttext.h"
#include "zrresources.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <utility>

namespace {

constexpr int kPage = 60;

QStringList names(int count, const QString& stem = QStringLiteral("f"))
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1%2").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// A list of names, paged from its source by offset.
class PagedList : public BaseModel, public GatheredList {
public:
    explicit PagedList(bool givesTotal)
        : m_givesTotal(givesTotal)
    {
        connect(this, &BaseModel::sg_notifyStatus, this, [this](int, const QString& words) { said << words; });
    }

    QStringList source; // the listing as the device holds it now
    QStringList rows;
    QSet<int> ticked;
    QStringList said;
    int pagesAsked = 0;
    QString failNext; // the next page fails with these words
    std::function<void()> taken; // once a page is in, before the gathering goes on
    AllGathering gathering{this, *this};

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows.value(index.row())) : QVariant();
    }

    // The first page, shown before the user selects all.
    void show()
    {
        m_offset = 0;
        m_out = true;
        answer();
    }
    bool pageOut() const override { return m_out; }

    // The page out is answered, then the gathering goes on, as a page answer
    // reaches it once the list took it in.
    void answer()
    {
        QVERIFY(m_out);
        m_out = false;
        if (!failNext.isEmpty()) {
            m_more = false;
            if (!gathering.failed(std::exchange(failNext, QString())))
                said << QStringLiteral("list's own failure");
            return gathering.pageAnswered();
        }
        takePage(source.mid(m_offset, kPage));
        if (taken)
            taken();
        gathering.pageAnswered();
    }

    // The user's click on a row's box.
    void untick(int row)
    {
        ticked.remove(row);
        gathering.check();
    }

private:
    void takePage(const QStringList& page)
    {
        gathering.pageTaken();
        const bool first = m_offset == 0;
        if (first) {
            m_moved = false;
            m_firstTotal = source.size();
        } else if (m_givesTotal && source.size() != m_firstTotal) {
            m_moved = true; // the source's total moved
        }
        m_offset += page.size();
        m_more = m_offset < source.size() && !page.isEmpty();
        if (!gathering.keepsChoice())
            ticked.clear();
        if (first) {
            beginResetModel();
            rows = page;
            endResetModel();
            return;
        }
        QStringList fresh;
        for (const QString& name : page) {
            if (rows.contains(name))
                m_moved = true; // the listing moved under the paging
            else
                fresh << name;
        }
        if (fresh.isEmpty())
            return;
        beginInsertRows(QModelIndex(), rows.size(), rows.size() + fresh.size() - 1);
        rows << fresh;
        endInsertRows();
    }

    // What the gathering reads of the list.
    bool pageLeft() const override { return m_more; }
    void askPage() override
    {
        ++pagesAsked;
        m_out = true;
    }
    void selectRows(const QList<int>& r) override { ticked = QSet<int>(r.cbegin(), r.cend()); }
    int selectedCount() const override { return ticked.size(); }
    bool everyRowSelected() const override { return ticked.size() >= rows.size(); }
    bool changedWhileGathered() const override
    {
        return m_moved || (m_givesTotal && source.size() != rows.size());
    }
    bool gatherAgain() override
    {
        m_offset = 0;
        m_more = true;
        ++pagesAsked;
        m_out = true;
        return true;
    }
    qint64 sourceTotal() const override { return m_givesTotal ? qint64(source.size()) : qint64(-1); }
    bool confirmsByReadingAgain() const override { return !m_givesTotal; }
    QSet<ItemIdentity> readingItems() const override
    {
        QSet<ItemIdentity> items;
        for (const QString& name : rows)
            items.insert(ItemIdentity::ofEntry(name, 0, 0));
        return items;
    }

    const bool m_givesTotal;
    int m_offset = 0;
    bool m_more = true;
    bool m_out = false;
    bool m_moved = false;
    int m_firstTotal = 0;
};

// n with a comma between each three digits: how both catalogues' languages
// group a count.
QString withCommas(int n)
{
    QString digits = QString::number(n);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// Answers every page the gathering asks, making change(i) before the i-th
// answer; stops after most answers.
void answerAll(PagedList& list, const std::function<void(int)>& change = nullptr, int most = 50)
{
    for (int i = 0; list.pageOut() && i < most; ++i) {
        if (change)
            change(i);
        list.answer();
    }
}

// The rows of a table over a list with a total and one without, and the
// words each says.
void byTotal(const char* withTotal, const char* without)
{
    QTest::addColumn<bool>("total");
    QTest::addColumn<QString>("words");
    QTest::newRow("total") << true << withTotal;
    QTest::newRow("no total") << false << without;
}

} // namespace

class TestGathering : public QObject {
    Q_OBJECT

private slots:
    void gathersEveryItemOnce_data();
    void gathersEveryItemOnce();
    void keepsChangingIsSaidBeforeAnythingIsSent_data();
    void keepsChangingIsSaidBeforeAnythingIsSent();
    void failedPageSaysHowManyAreSelected_data();
    void failedPageSaysHowManyAreSelected();
    void untickWhileLoadingIsKept();
    void secondClickSelectsNothing();
    void saysAllOnlyOnceCheckedAgainstItsSource_data();
    void saysAllOnlyOnceCheckedAgainstItsSource();
    void countsReadGroupedInTheUsersLanguage_data();
    void countsReadGroupedInTheUsersLanguage();
};

void TestGathering::gathersEveryItemOnce_data()
{
    QTest::addColumn<bool>("total");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("items"); // what the source holds in the end
    QTest::addColumn<int>("pages"); // pages asked after the first one shown

    // With a total: pages 2 and 3. Without: the same, then a reading again
    // of three pages that names the same items.
    QTest::newRow("total, unchanged") << true << "none" << 130 << 2;
    QTest::newRow("no total, unchanged") << false << "none" << 130 << 5;
    // A file on top while page 2 is out: page 2 brings an item again; the
    // list is gathered again, whole.
    QTest::newRow("total, a file on top") << true << "on top" << 131 << 5;
    QTest::newRow("no total, a file on top") << false << "on top" << 131 << 8;
    // A listed file deleted while page 2 is out: the paging skips one item
    // unseen. The total shows it; without one, the reading again does.
    QTest::newRow("total, a listed file deleted") << true << "deleted" << 129 << 5;
    QTest::newRow("no total, a listed file deleted") << false << "deleted" << 129 << 8;
    // Every file goes while page 2 is out.
    QTest::newRow("total, emptied") << true << "emptied" << 0 << 2;
    QTest::newRow("no total, emptied") << false << "emptied" << 0 << 3;
}

void TestGathering::gathersEveryItemOnce()
{
    QFETCH(bool, total);
    QFETCH(QString, change);
    QFETCH(int, items);
    QFETCH(int, pages);
    PagedList list(total);
    list.source = names(130);
    list.show();
    QSignalSpy fetching(&list.gathering, &AllGathering::fetchingChanged);
    list.gathering.toggle();
    QVERIFY(list.gathering.fetching());
    answerAll(list, [&](int i) {
        if (i != 0)
            return;
        if (change == QLatin1String("on top"))
            list.source.prepend(QStringLiteral("new"));
        else if (change == QLatin1String("deleted"))
            list.source.removeAt(10);
        else if (change == QLatin1String("emptied"))
            list.source.clear();
    });

    QVERIFY(!list.pageOut());
    QVERIFY(!list.gathering.fetching());
    QCOMPARE(fetching.size(), 2);
    QCOMPARE(list.said, QStringList());
    QCOMPARE(list.rows, list.source);
    QCOMPARE(list.rows.size(), items);
    QCOMPARE(list.ticked.size(), items);
    QCOMPARE(list.gathering.holds(), true);
    QCOMPARE(list.gathering.covers(), items > 0);
    QCOMPARE(list.pagesAsked, pages);
}

void TestGathering::keepsChangingIsSaidBeforeAnythingIsSent_data()
{
    byTotal("The list changed while all its items were loading: %1 of %2 items are selected. Check them before you "
            "act on them.",
            "The list changed while all its items were loading: %1 items are selected. Check them before you act on "
            "them.");
}

// A file lands on top while every page is out: after three gatherings the
// user is told, with what is selected, and "all" no longer holds nor shows.
void TestGathering::keepsChangingIsSaidBeforeAnythingIsSent()
{
    QFETCH(bool, total);
    QFETCH(QString, words);
    PagedList list(total);
    list.source = names(130);
    list.show();
    list.gathering.toggle();
    answerAll(list, [&](int i) { list.source.prepend(QStringLiteral("new%1").arg(i)); });

    QVERIFY(!list.pageOut());
    QVERIFY(!list.gathering.fetching());
    QVERIFY(!list.gathering.holds());
    QCOMPARE(list.pagesAsked, 8); // pages 2 and 3, then twice three pages
    const QString expected = total ? words.arg(list.ticked.size()).arg(list.source.size())
                                   : words.arg(list.ticked.size());
    QCOMPARE(list.said, QStringList{expected});
    // What is selected stays, but the head box says "all" no more: the words
    // and the box say one thing, whatever the rows hold.
    QCOMPARE(list.ticked.size(), list.rows.size());
    QVERIFY(!list.gathering.covers());

    // Once the list stops changing, the head box gathers it anew, whole.
    list.gathering.toggle();
    answerAll(list);
    QVERIFY(list.gathering.covers());
    QCOMPARE(list.rows, list.source);
    QCOMPARE(list.said.size(), 1);
}

void TestGathering::failedPageSaysHowManyAreSelected_data()
{
    byTotal("Select all stopped: 60 of 130 items are selected. Disk asleep.",
            "Select all stopped: 60 items are selected. Disk asleep.");
}

void TestGathering::failedPageSaysHowManyAreSelected()
{
    QFETCH(bool, total);
    QFETCH(QString, words);
    PagedList list(total);
    list.source = names(130);
    list.show();
    list.gathering.toggle();
    list.failNext = QStringLiteral("disk asleep");
    answerAll(list);

    QCOMPARE(list.said, QStringList{words});
    QVERIFY(!list.gathering.fetching());
    QVERIFY(!list.gathering.holds());
    QCOMPARE(list.pagesAsked, 1);
    QCOMPARE(list.ticked.size(), kPage);
    // A failure of a page nobody gathers is the list's own to say.
    QVERIFY(!list.gathering.failed(QStringLiteral("disk asleep")));
}

// The user unticks a row while page 2 is out: "all" ends there, the page
// that lands keeps the user's choice, and no further page is asked.
void TestGathering::untickWhileLoadingIsKept()
{
    PagedList list(true);
    list.source = names(130);
    list.show();
    list.gathering.toggle();
    QVERIFY(list.pageOut());
    list.untick(3);
    QVERIFY(!list.gathering.holds());
    QVERIFY(!list.gathering.fetching());
    QVERIFY(list.gathering.keepsChoice());
    list.answer();

    QVERIFY(!list.pageOut());
    QCOMPARE(list.rows.size(), 2 * kPage);
    QCOMPARE(list.ticked.size(), kPage - 1);
    QVERIFY(!list.ticked.contains(3));
    QVERIFY(!list.gathering.keepsChoice());
    QVERIFY(!list.gathering.covers());
    QCOMPARE(list.said, QStringList());
}

// Once "all" holds, the head box again selects nothing; a reload of the
// rows ends "all" as well.
void TestGathering::secondClickSelectsNothing()
{
    PagedList list(true);
    list.source = names(70);
    list.show();
    list.gathering.toggle();
    answerAll(list);
    QVERIFY(list.gathering.covers());
    list.gathering.toggle();
    QVERIFY(list.ticked.isEmpty());
    QVERIFY(!list.gathering.holds());

    list.gathering.toggle();
    answerAll(list);
    QCOMPARE(list.ticked.size(), 70);
    list.show();
    QVERIFY(!list.gathering.holds());
    QVERIFY(list.ticked.isEmpty());
}

void TestGathering::saysAllOnlyOnceCheckedAgainstItsSource_data()
{
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("changes"); // a file lands on top before the last page
    QTest::newRow("total") << true << false;
    QTest::newRow("no total") << false << false;
    QTest::newRow("total, changed at the last page") << true << true;
    QTest::newRow("no total, changed at the last page") << false << true;
}

// Once the last page is in, every row is selected and none is left to ask,
// but the list is not yet checked against its source (and may be gathered
// again): the head box does not say "all" until it is.
void TestGathering::saysAllOnlyOnceCheckedAgainstItsSource()
{
    QFETCH(bool, total);
    QFETCH(bool, changes);
    PagedList list(total);
    list.source = names(130);
    list.show();
    QList<bool> said;
    list.taken = [&] { said << list.gathering.covers(); };
    list.gathering.toggle();
    answerAll(list, [&](int i) {
        if (changes && i == 1)
            list.source.prepend(QStringLiteral("new"));
    });

    QVERIFY(!list.gathering.fetching());
    QVERIFY(!said.isEmpty());
    QVERIFY2(!said.contains(true), qPrintable(QString::number(said.indexOf(true))));
    QVERIFY(list.gathering.covers());
    QCOMPARE(list.rows, list.source);
}

void TestGathering::countsReadGroupedInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("fails"); // page 18 fails; else the list keeps changing
    QTest::addColumn<QString>("words"); // %1 selected, %2 the total
    const QString stoppedOf = QStringLiteral("Select all stopped: %1 of %2 items are selected. Disk asleep.");
    const QString stopped = QStringLiteral("Select all stopped: %1 items are selected. Disk asleep.");
    const QString changedOf = QStringLiteral("The list changed while all its items were loading: %1 of %2 items are "
                                             "selected. Check them before you act on them.");
    const QString changed = QStringLiteral("The list changed while all its items were loading: %1 items are "
                                           "selected. Check them before you act on them.");
    QTest::newRow("en, stopped, total") << "en" << true << true << stoppedOf;
    QTest::newRow("en, stopped, no total") << "en" << false << true << stopped;
    QTest::newRow("en, changed, total") << "en" << true << false << changedOf;
    QTest::newRow("en, changed, no total") << "en" << false << false << changed;
    QTest::newRow("zh_CN, stopped, total")
        << "zh_CN" << true << true << QStringLiteral("全选已停止：共 %2 项，已选中 %1 项。Disk asleep.");
    QTest::newRow("zh_CN, stopped, no total")
        << "zh_CN" << false << true << QStringLiteral("全选已停止：已选中 %1 项。Disk asleep.");
    QTest::newRow("zh_CN, changed, total")
        << "zh_CN" << true << false << QStringLiteral("加载全部项目期间列表有变化：共 %2 项，已选中 %1 项。操作前请先核对。");
    QTest::newRow("zh_CN, changed, no total")
        << "zh_CN" << false << false << QStringLiteral("加载全部项目期间列表有变化：已选中 %1 项。操作前请先核对。");
}

// The words that end a gathering of more than a thousand items group their
// counts as every other count of the window does, in either catalogue.
void TestGathering::countsReadGroupedInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, total);
    QFETCH(bool, fails);
    QFETCH(QString, words);
    zrInitResources();
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    QCoreApplication::installTranslator(&catalogue);
    CountText::setLanguage(language);
    PagedList list(total);
    list.source = names(2000);
    list.show();
    list.gathering.toggle();
    answerAll(
        list,
        [&](int i) {
            if (fails && i == 16)
                list.failNext = QStringLiteral("disk asleep");
            else if (!fails)
                list.source.prepend(QStringLiteral("new%1").arg(i));
        },
        200);
    QCoreApplication::removeTranslator(&catalogue);

    QVERIFY(!list.gathering.fetching());
    QVERIFY(list.ticked.size() >= 1000);
    const QString selected = withCommas(list.ticked.size());
    QCOMPARE(list.said, QStringList{total ? words.arg(selected, withCommas(list.source.size())) : words.arg(selected)});
}

QTEST_MAIN(TestGathering)
#include "tst_gathering.moc"
