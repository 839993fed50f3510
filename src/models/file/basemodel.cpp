#include "basemodel.h"

#include "types/toastcode.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSet>

void BaseModel::showLoading()
{
    emit sg_showLoading();
}

void BaseModel::cancelLading()
{
    emit sg_cancelLading();
}

void BaseModel::notifyStatus(int code, const QString& message, ToastLevel level)
{
    emit sg_notifyStatus(code, ToastText::of(code, message, int(level)), int(level));
    // What an answer says first is its outcome.
    const ZR_HANDLE answering = m_answering;
    m_answering = 0;
    answered(answering, level == ToastSuccess);
}

void BaseModel::notifyNothingSelected()
{
    notifyStatus(ToastCode::NothingSelected, QCoreApplication::translate("FileListModel", "not selected item."),
                 ToastInfo);
}

void BaseModel::setDefaultState(DefalutState state, const QString& message)
{
    m_wording = nullptr;
    emit sg_DefaultStateChange(int(state), message);
}

void BaseModel::setDefaultState(DefalutState state, std::function<QString()> wording)
{
    if (!m_followsLanguage) {
        m_followsLanguage = true;
        connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
            if (m_wording)
                emit sg_DefaultStateChange(int(m_wordedState), m_wording());
        });
    }
    m_wordedState = state;
    m_wording = std::move(wording);
    emit sg_DefaultStateChange(int(state), m_wording());
}

ZR_HANDLE BaseModel::opHandle() const
{
    if (!m_sending)
        return m_opHandle.value();
    m_sendingTaken = true;
    return m_sending;
}

qint64 BaseModel::newRequest()
{
    auto request = std::make_unique<ZrHandle>();
    const ZR_HANDLE value = request->value();
    m_requests.emplace(value, std::move(request));
    return value;
}

void BaseModel::sendAs(qint64 request, QJSValue operation)
{
    if (m_sending || !m_requests.count(ZR_HANDLE(request)) || !operation.isCallable()) {
        qCWarning(lcUi) << metaObject()->className() << "sendAs - not a request of its own, or not a function.";
        answered(ZR_HANDLE(request), false);
        return;
    }
    m_sending = ZR_HANDLE(request);
    m_sendingTaken = false;
    // What the operation says at once (nothing chosen, offline) answers it.
    m_answering = m_sending;
    const QJSValue result = operation.call();
    if (result.isError())
        qCWarning(lcUi) << metaObject()->className() << "sendAs -" << result.toString();
    const bool sent = m_sendingTaken;
    m_sending = 0;
    m_answering = 0;
    if (!sent)
        answered(ZR_HANDLE(request), false);
}

void BaseModel::answered(ZR_HANDLE request, bool success)
{
    if (m_requests.erase(request) > 0)
        emit sg_answered(request, success);
}

bool BaseModel::isMine(ZR_HANDLE handle, const char* slot) const
{
    if (m_handle.owns(handle) || m_opHandle.owns(handle) || m_requests.count(handle)) {
        m_answering = handle;
        return true;
    }
    qCDebug(lcUi) << metaObject()->className() << slot << handle << " ZR_MYSELF is not me" << this;
    return false;
}

// ---- held selection -------------------------------------------------------------

HeldSelection BaseModel::heldOf(const QVariant& held)
{
    return held.userType() == qMetaTypeId<HeldSelection>() ? held.value<HeldSelection>() : HeldSelection();
}

QVariant BaseModel::selectionSnapshot() const
{
    HeldSelection now = vouchedNow();
    now.partial = m_allFetching;
    return QVariant::fromValue(now);
}

HeldSelection BaseModel::vouchedNow() const
{
    HeldSelection now = selectionNow();
    for (int i = now.items.size() - 1; i >= 0; --i) {
        const HeldItem& item = now.items.at(i);
        const QVariant there = item.row >= 0 ? idOfRow(item.row) : QVariant();
        if (there.isValid() && there != item.id) {
            qCWarning(lcUi) << metaObject()->className() << "selection - row" << item.row << "holds" << there
                            << "not" << item.id << "; left out";
            now.items.removeAt(i);
        }
    }
    return now;
}

bool BaseModel::holdsRows(const QVariant& held)
{
    const HeldSelection picked = heldOf(held);
    if (refusesPartial(picked))
        return false;
    if (!picked.isEmpty())
        return true;
    notifyNothingSelected();
    return false;
}

bool BaseModel::waitsForAll()
{
    if (!m_allFetching)
        return false;
    notifyStillLoading();
    return true;
}

bool BaseModel::refusesPartial(const HeldSelection& held)
{
    if (!held.partial)
        return false;
    notifyStillLoading();
    return true;
}

void BaseModel::notifyStillLoading()
{
    notifyStatus(ToastCode::NothingSelected, tr("Still loading all items. Try again once they are loaded."), ToastInfo);
}

int BaseModel::heldCount(const QVariant& held) const
{
    return heldOf(held).size();
}

QVariantList BaseModel::heldRows(const QVariant& held) const
{
    QVariantList out;
    for (const HeldItem& item : heldOf(held).items)
        out << heldRecordMap(item.record);
    return out;
}

bool BaseModel::selectHeld(const QVariant& held)
{
    const HeldSelection picked = heldOf(held);
    if (picked.size() != 1)
        return true;
    const int row = rowOfHeld(picked.items.first().id);
    if (row == kNoRowLookup)
        return true;
    if (row < 0) {
        notifyNothingSelected();
        return false;
    }
    selectHeldRow(row);
    return true;
}

void BaseModel::actOn(const QVariant& held, QJSValue operation)
{
    if (!operation.isCallable()) {
        qCWarning(lcUi) << metaObject()->className() << "actOn - not a function.";
        return;
    }
    actOn(heldOf(held), [this, &operation] {
        const QJSValue result = operation.call();
        if (result.isError())
            qCWarning(lcUi) << metaObject()->className() << "actOn -" << result.toString();
    });
}

void BaseModel::actOn(const HeldSelection& held, const std::function<void()>& operation)
{
    if (refusesPartial(held))
        return;
    // Nothing was chosen when the menu or dialog opened: nothing is sent, ever.
    if (held.isEmpty()) {
        notifyNothingSelected();
        return;
    }
    const QScopedValueRollback<const HeldSelection*> acting(m_held, &held);
    operation();
}

int BaseModel::showHeld(const QVariant& held)
{
    const HeldSelection picked = heldOf(held);
    if (picked.isEmpty())
        return 0;
    selectAgain(picked);
    return selectionNow().size();
}

void BaseModel::showWhileOpen(const QVariant& held)
{
    m_open = heldOf(held);
    m_openRowsMoved = false;
    if (m_openWired || m_open.isEmpty())
        return;
    m_openWired = true;
    // Rows replaced under the open menu: its items are found again by id,
    // now and after the list has said its selection (a page drops it).
    const auto moved = [this] {
        if (m_open.isEmpty())
            return;
        m_openRowsMoved = true;
        keepOpenShown();
    };
    connect(this, &QAbstractItemModel::modelReset, this, moved);
    connect(this, &QAbstractItemModel::rowsInserted, this, moved);
    connect(this, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(this, &QAbstractItemModel::layoutChanged, this, moved);
}

void BaseModel::keepOpenShown()
{
    // "All" holds or pages, or the menu was opened while it paged: the
    // gathering's choice stays as it is.
    if (!m_openRowsMoved || m_openShowing || m_all || m_open.partial)
        return;
    const QScopedValueRollback<bool> showing(m_openShowing, true);
    selectAgain(m_open);
}

int BaseModel::rowOfHeld(const QVariant& id) const
{
    const int n = rowCount();
    for (int row = 0; row < n; ++row) {
        if (idOfRow(row) == id)
            return row;
    }
    return -1;
}

void BaseModel::selectAgain(const HeldSelection& before)
{
    // One pass over the rows, whatever the number held: a reload under a
    // select-all must not cost rows times items.
    QSet<QString> held;
    for (const HeldItem& item : before.items)
        held.insert(item.id.toString());
    QList<int> rows;
    const int n = held.isEmpty() ? 0 : rowCount();
    for (int row = 0; row < n; ++row) {
        const QVariant id = idOfRow(row);
        if (id.isValid() && held.contains(id.toString()))
            rows << row;
    }
    selectRows(rows);
}

// ---- select all ------------------------------------------------------------------

namespace {
// A bound on the pages one "select all" asks for (a list that never says it
// has ended stops here).
constexpr int kMostAllPages = 5000;
// How often a list that changed while it was gathered is gathered again
// before the user is told.
constexpr int kMostGatherings = 3;
} // namespace

void BaseModel::wireAll()
{
    if (m_allWired)
        return;
    m_allWired = true;
    // Rows that come in while "all" holds are selected at once, so that no
    // count ever reads them as left out; replaced rows end "all", but for
    // the list gathered again.
    // A list that selected the rows itself (a page appended) leaves none.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_all && !everyRowSelected())
            selectEveryRow();
    });
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        // The list gathered again resets its rows twice (emptied, then its
        // first page): "all" holds through both.
        if (m_allRegathering && m_all) {
            selectEveryRow();
        } else if (m_all) {
            endAll();
            selectRows({});
        }
    });
    // Every page answer ends its overlay: the next page goes out once the
    // answer has been taken in.
    connect(this, &BaseModel::sg_cancelLading, this, &BaseModel::fetchRest, Qt::QueuedConnection);
}

void BaseModel::toggleAll()
{
    if (m_all || coversAll()) {
        endAll();
        selectRows({});
        return;
    }
    if (gathersAll()) {
        // Every item as it is now, named at once: no page arithmetic, and
        // nothing that arrives later is chosen by it. Until the answer the
        // rows there are show selected, and no count says "all".
        m_all = true;
        const bool gathering = canFetchMore(QModelIndex());
        if (gathering) {
            m_allFetching = true;
            emit fetchingAllChanged();
        }
        selectEveryRow();
        if (gathering)
            gatherAll();
        else if (rowCount() == 0)
            endAll();
        return;
    }
    wireAll();
    m_all = true;
    m_allRows = -1;
    m_allPages = 0;
    m_allRounds = 0;
    m_allPageTaken = false;
    m_allGatheredOnce = false;
    selectEveryRow();
    // A whole list is checked against its source as well: it ends here at once.
    m_allFetching = true;
    emit fetchingAllChanged();
    fetchRest();
}

void BaseModel::allGathered(bool whole)
{
    if (m_allFetching) {
        m_allFetching = false;
        emit fetchingAllChanged();
    }
    if (!whole)
        endAll();
}

void BaseModel::cancelAll()
{
    if (!m_all)
        return;
    endAll();
    selectRows({});
}

void BaseModel::endAll()
{
    m_all = false;
    m_allGathered.clear();
    m_allRegathering = false;
    if (m_allFetching) {
        m_allFetching = false;
        emit fetchingAllChanged();
    }
}

bool BaseModel::coversAll() const
{
    return rowCount() > 0 && everyRowSelected() && !canFetchMore(QModelIndex());
}

void BaseModel::checkAll()
{
    if (m_all && !m_allSelecting && !everyRowSelected())
        endAll();
}

bool BaseModel::pageKeepsChoice() const
{
    return m_all || m_allPageOut;
}

void BaseModel::selectEveryRow()
{
    const QScopedValueRollback<bool> selecting(m_allSelecting, true);
    QList<int> rows;
    const int n = rowCount();
    rows.reserve(n);
    for (int row = 0; row < n; ++row)
        rows << row;
    selectRows(rows);
}

void BaseModel::fetchRest()
{
    if (pageOutstanding())
        return;
    // Runs after every answer has been taken in: the page asked for, if any,
    // has landed, and a list gathered again has its first page.
    m_allPageOut = false;
    m_allRegathering = false;
    if (!m_allFetching)
        return;
    if (!everyRowSelected())
        selectEveryRow();
    if (!canFetchMore(QModelIndex()))
        return finishGathering();
    // The page before brought nothing new and moved nothing on (the device
    // ran dry, or a list that does not tell its pages): "all" stops here.
    const bool advanced = rowCount() != m_allRows || m_allPageTaken;
    m_allPageTaken = false;
    if (!advanced || ++m_allPages > kMostAllPages) {
        qCWarning(lcUi) << metaObject()->className() << "select all - stopped at" << rowCount() << "rows.";
        return stopGathering(QString());
    }
    m_allRows = rowCount();
    fetchMore(QModelIndex());
    if (!pageOutstanding()) // refused on its way (the list said why): nothing went out
        return stopGathering(QString());
    m_allPageOut = true;
}

QSet<QString> BaseModel::itemIds() const
{
    QSet<QString> ids;
    const int n = rowCount();
    ids.reserve(n);
    for (int row = 0; row < n; ++row)
        ids.insert(idOfRow(row).toString());
    return ids;
}

void BaseModel::finishGathering()
{
    const bool moved = changedWhileGathered();
    // The first gathering without a repeated item of a list with no total:
    // read once more to confirm it, not a change.
    bool confirming = false;
    bool whole = !moved;
    if (!moved && confirmsByReadingAgain()) {
        QSet<QString> ids = itemIds();
        confirming = !m_allGatheredOnce;
        whole = !confirming && ids == m_allGathered;
        m_allGathered = std::move(ids);
    }
    m_allGatheredOnce = !moved;
    if (whole) {
        // Every item is listed, once, and selected: "all" holds, and the counts say so.
        m_allFetching = false;
        emit fetchingAllChanged();
        m_allGathered.clear();
        return;
    }
    if (!confirming)
        qCWarning(lcUi) << metaObject()->className() << "select all - the list changed while it was gathered;"
                        << rowCount() << "rows, the source says" << sourceTotal();
    if (++m_allRounds < kMostGatherings) {
        m_allRegathering = true;
        m_allRows = -1;
        m_allPageTaken = false;
        if (gatherAgain() && pageOutstanding()) {
            m_allPageOut = true;
            return;
        }
        m_allRegathering = false;
        // The reading that was to confirm the list could not go out: the
        // list did not change, "all" just stops.
        if (confirming)
            return stopGathering(QString());
    }
    const qint64 total = sourceTotal();
    const int selected = selectionNow().size();
    endAll();
    // Nothing has been sent: the user knows before acting on it.
    const QString words = total >= 0
        ? tr("The list changed while all its items were loading: %1 of %n items are selected. Check them before "
             "you act on them.", "", int(total)).arg(selected)
        : tr("The list changed while all its items were loading: %n items are selected. Check them before you act "
             "on them.", "", selected);
    notifyStatus(ToastCode::NothingSelected, words, ToastInfo);
}

bool BaseModel::gatheringFailed(const QString& reason)
{
    if (!m_allFetching)
        return false;
    stopGathering(reason);
    return true;
}

void BaseModel::stopGathering(const QString& reason)
{
    const qint64 total = sourceTotal();
    const int selected = selectionNow().size();
    endAll();
    QString words = total >= 0
        ? tr("Select all stopped: %1 of %n items are selected.", "", int(total)).arg(selected)
        : tr("Select all stopped: %n items are selected.", "", selected);
    const QString why = ToastText::of(ToastCode::Failure, reason, ToastError).trimmed();
    if (!why.isEmpty())
        words += QLatin1Char(' ') + why;
    notifyStatus(ToastCode::Failure, words, ToastError);
}
