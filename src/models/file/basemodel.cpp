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

bool BaseModel::isMine(ZR_HANDLE handle, const char* slot) const
{
    if (m_handle.owns(handle) || m_opHandle.owns(handle))
        return true;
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
} // namespace

void BaseModel::toggleAll()
{
    const int rows = rowCount();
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
        else if (rows == 0)
            endAll();
        return;
    }
    if (!m_allWired) {
        m_allWired = true;
        // Rows that come in while "all" holds are selected at once, so that no
        // count ever reads them as left out; replaced rows end "all".
        connect(this, &QAbstractItemModel::rowsInserted, this, [this] {
            if (m_all)
                selectEveryRow();
        });
        connect(this, &QAbstractItemModel::modelReset, this, [this] {
            if (m_all) {
                endAll();
                selectRows({});
            }
        });
        // Every page answer ends its overlay: the next page goes out once the
        // answer has been taken in.
        connect(this, &BaseModel::sg_cancelLading, this, &BaseModel::fetchRest, Qt::QueuedConnection);
    }
    m_all = true;
    m_allRows = -1;
    m_allPages = 0;
    selectEveryRow();
    if (!canFetchMore(QModelIndex()) && rows > 0)
        return;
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
    if (!m_allFetching || pageOutstanding())
        return;
    selectEveryRow();
    if (!canFetchMore(QModelIndex())) {
        // Every item is listed and selected: "all" holds, and the counts say so.
        m_allFetching = false;
        emit fetchingAllChanged();
        return;
    }
    // The page before brought nothing (it failed, or the device ran dry):
    // what is selected stays, and "all" no longer holds.
    if (rowCount() == m_allRows || ++m_allPages > kMostAllPages) {
        qCWarning(lcUi) << metaObject()->className() << "select all - stopped at" << rowCount() << "rows.";
        endAll();
        return;
    }
    m_allRows = rowCount();
    fetchMore(QModelIndex());
    if (!pageOutstanding()) // refused on its way: nothing went out
        endAll();
}
