#include "allgathering.h"

#include "models/file/basemodel.h"
#include "types/toastcode.h"
#include "utils/counttext.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QScopedValueRollback>

namespace {
// A bound on the pages one "select all" asks for (a list that never says it
// has ended stops here).
constexpr int kMostAllPages = 5000;
// How often a list that changed while it was gathered is gathered again
// before the user is told.
constexpr int kMostGatherings = 3;
} // namespace

AllGathering::AllGathering(BaseModel* list, GatheredList& gathered)
    : m_list(list)
    , m_gathered(gathered)
{
}

const char* AllGathering::listName() const
{
    return m_list->metaObject()->className();
}

int AllGathering::rows() const
{
    return m_list->rowCount();
}

void AllGathering::wire()
{
    if (m_wired)
        return;
    m_wired = true;
    // Rows that come in while "all" holds are selected at once, so that no
    // count ever reads them as left out; replaced rows end "all", but for
    // the list gathered again.
    // A list that selected the rows itself (a page appended) leaves none.
    connect(m_list, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_all && !m_gathered.everyRowSelected())
            selectEveryRow();
    });
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
        // The list gathered again resets its rows twice (emptied, then its
        // first page): "all" holds through both.
        if (m_regathering && m_all)
            return selectEveryRow();
        // Any other reset reads the list as its source holds it now.
        m_rounds = 0;
        m_choiceSaid = false;
        if (m_all) {
            end();
            m_gathered.selectRows({});
        }
    });
    // Every page answer ends its overlay: the next page goes out once the
    // answer has been taken in.
    connect(m_list, &BaseModel::sg_cancelLading, this, &AllGathering::pageAnswered, Qt::QueuedConnection);
}

void AllGathering::setFetching(bool on)
{
    if (m_fetching == on)
        return;
    m_fetching = on;
    emit fetchingChanged();
}

void AllGathering::toggle()
{
    m_choiceSaid = false;
    if (m_all || covers()) {
        end();
        m_gathered.selectRows({});
        return;
    }
    if (m_gathered.gathersAll()) {
        // Every item as it is now, named at once: no page arithmetic, and
        // nothing that arrives later is chosen by it. Until the answer the
        // rows there are show selected, and no count says "all".
        m_all = true;
        const bool gathering = m_gathered.pageLeft();
        if (gathering)
            setFetching(true);
        selectEveryRow();
        if (gathering)
            m_gathered.gatherAll();
        else if (rows() == 0)
            end();
        return;
    }
    wire();
    m_all = true;
    m_rowsAsked = -1;
    m_pages = 0;
    m_rounds = 0;
    m_pageTaken = false;
    m_gatheredOnce = false;
    selectEveryRow();
    // A whole list is checked against its source as well: it ends here at once.
    m_fetching = true;
    emit fetchingChanged();
    pageAnswered();
}

void AllGathering::gathered(bool whole)
{
    setFetching(false);
    if (!whole)
        end();
}

void AllGathering::cancel()
{
    m_choiceSaid = false;
    if (!m_all)
        return;
    end();
    m_gathered.selectRows({});
}

void AllGathering::end()
{
    m_all = false;
    m_gatheredIds.clear();
    m_regathering = false;
    setFetching(false);
}

bool AllGathering::covers() const
{
    // Not while items are gathered: the last page in is not yet checked
    // against the source, which may gather the list again. Nor while the
    // gatherings stand used up on a list that kept changing: what is
    // selected is not proven to be the whole list, and the words said so.
    return !m_fetching && m_rounds < kMostGatherings && rows() > 0 && m_gathered.everyRowSelected()
        && !m_gathered.pageLeft();
}

void AllGathering::check()
{
    if (m_selecting)
        return;
    // The user chose anew: the words no longer name the selection.
    m_choiceSaid = false;
    if (m_all && !m_gathered.everyRowSelected())
        end();
}

void AllGathering::keep()
{
    if (m_all)
        selectEveryRow();
}

void AllGathering::selectEveryRow()
{
    const QScopedValueRollback<bool> selecting(m_selecting, true);
    QList<int> every;
    const int n = rows();
    every.reserve(n);
    for (int row = 0; row < n; ++row)
        every << row;
    m_gathered.selectRows(every);
}

void AllGathering::pageAnswered()
{
    if (m_gathered.pageOut())
        return;
    // Runs after every answer has been taken in: the page asked for, if any,
    // has landed, and a list gathered again has its first page.
    m_pageOut = false;
    m_regathering = false;
    if (!m_fetching)
        return;
    if (!m_gathered.everyRowSelected())
        selectEveryRow();
    if (!m_gathered.pageLeft())
        return finish();
    // The page before brought nothing new and moved nothing on (the device
    // ran dry, or a list that does not tell its pages): "all" stops here.
    const bool advanced = rows() != m_rowsAsked || m_pageTaken;
    m_pageTaken = false;
    if (!advanced || ++m_pages > kMostAllPages) {
        qCWarning(lcUi) << listName() << "select all - stopped at" << rows() << "rows.";
        return stop(QString());
    }
    m_rowsAsked = rows();
    m_gathered.askPage();
    if (!m_gathered.pageOut()) // refused on its way (the list said why): nothing went out
        return stop(QString());
    m_pageOut = true;
}

bool AllGathering::askAhead(int rowsAfter)
{
    // Only the pages of a gathering under way, after the first of a reading
    // (the list read again is checked once it is in), within the bound.
    if (!m_fetching || !m_pageOut || m_regathering || m_gathered.pageOut() || m_pages >= kMostAllPages)
        return false;
    ++m_pages;
    // The page asked now is checked as pageAnswered checks its own: it must
    // bring rows beyond these.
    m_rowsAsked = rowsAfter;
    m_pageTaken = false;
    m_gathered.askPage();
    return true;
}

bool AllGathering::isWhole(bool moved, bool& confirming)
{
    // The first gathering without a repeated item of a list with no total:
    // read once more to confirm it, not a change.
    confirming = false;
    bool whole = !moved;
    if (!moved && m_gathered.confirmsByReadingAgain()) {
        QSet<ItemIdentity> ids = m_gathered.readingItems();
        confirming = !m_gatheredOnce;
        whole = !confirming && ids == m_gatheredIds;
        m_gatheredIds = std::move(ids);
    }
    m_gatheredOnce = !moved;
    return whole;
}

void AllGathering::finish()
{
    bool confirming = false;
    if (!isWhole(m_gathered.changedWhileGathered(), confirming))
        return changedUnder(confirming);
    // Every item is listed, once, and selected: "all" holds, and the counts say so.
    m_fetching = false;
    emit fetchingChanged();
    m_gatheredIds.clear();
}

void AllGathering::changedUnder(bool confirming)
{
    if (!confirming)
        qCWarning(lcUi) << listName() << "select all - the list changed while it was gathered;" << rows()
                        << "rows, the source says" << m_gathered.sourceTotal();
    if (++m_rounds < kMostGatherings) {
        m_regathering = true;
        m_rowsAsked = -1;
        m_pageTaken = false;
        if (m_gathered.gatherAgain() && m_gathered.pageOut()) {
            m_pageOut = true;
            return;
        }
        m_regathering = false;
        // The reading that was to confirm the list could not go out: the
        // list did not change, "all" just stops.
        if (confirming)
            return stop(QString());
    }
    const qint64 total = m_gathered.sourceTotal();
    const int selected = m_gathered.selectedCount();
    // What is selected stays, and the words say how many; the head box does
    // not say "all" beside them (m_rounds stays used up until the rows are
    // read again or a gathering starts anew).
    end();
    // Nothing has been sent: the user knows before acting on it.
    // The plural follows n; the counts are grouped the user's way.
    const QString words = total >= 0
        ? tr("The list changed while all its items were loading: %1 of %2 items are selected. Check them before "
             "you act on them.", "", int(total)).arg(CountText::of(selected), CountText::of(total))
        : tr("The list changed while all its items were loading: %1 items are selected. Check them before you act "
             "on them.", "", selected).arg(CountText::of(selected));
    m_choiceSaid = true;
    m_list->notifyStatus(ToastCode::NothingSelected, words, ToastInfo);
}

bool AllGathering::failed(const QString& reason)
{
    if (!m_fetching)
        return false;
    stop(reason);
    return true;
}

void AllGathering::stop(const QString& reason)
{
    const qint64 total = m_gathered.sourceTotal();
    const int selected = m_gathered.selectedCount();
    end();
    const QString words = total >= 0
        ? tr("Select all stopped: %1 of %2 items are selected.", "", int(total))
              .arg(CountText::of(selected), CountText::of(total))
        : tr("Select all stopped: %1 items are selected.", "", selected).arg(CountText::of(selected));
    m_choiceSaid = true;
    // The device's reason as a sentence of its own after them, run on
    // without a space after a Chinese stop.
    m_list->notifyStatus(ToastCode::Failure, ToastText::joined(words, ToastText::sentence(reason)), ToastError);
}
