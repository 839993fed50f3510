/*
 * Gives list models their feedback signals, request handles and snapshot-based actions. A page
 * takes selectionSnapshot() when a menu or dialog opens and passes it back through actOn(), which
 * points m_held at it for the length of one operation. For a dialog that waits, newRequest() gives
 * a handle and sendAs() runs the operation under it. isMine() then recognises the answer by that
 * handle and notifies through notifyStatus(), which ends the wait. After rows change,
 * selectAgain() finds the held items by id.
 */
#include "basemodel.h"

#include "types/toastcode.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSet>

BaseModel::BaseModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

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
    // Cleared before answered() emits, so one answer is given once: a later toast with no isMine()
    // before it finds nothing to end. Any level but success counts as not done.
    m_answering = 0;
    answered(answering, level == ToastSuccess);
}

void BaseModel::notifyNothingSelected()
{
    // The text is looked up under the context FileListModel; tr() would look under this class's
    // own.
    notifyStatus(ToastCode::NothingSelected, QCoreApplication::translate("FileListModel", "not selected item."),
                 ToastInfo);
}

void BaseModel::setDefaultState(DefalutState state, const QString& message)
{
    // Drops the earlier wording, or the next language switch would put it over this message.
    m_wording = nullptr;
    emit sg_DefaultStateChange(int(state), message);
}

void BaseModel::setDefaultState(DefalutState state, std::function<QString()> wording)
{
    // Connected once per model, on first use; the slot reads m_wording when it fires, so later
    // calls need no new connection. wording must hold a function, as it is called right away.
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
    // Reading the handle is what counts as sending: sendAs() takes the request as under way after
    // this, so an operation should ask for it only when it really sends.
    m_sendingTaken = true;
    return m_sending;
}

qint64 BaseModel::newRequest()
{
    auto request = std::make_unique<ZrHandle>();
    // Read before the move, which leaves request null.
    const ZR_HANDLE value = request->value();
    m_requests.emplace(value, std::move(request));
    return value;
}

void BaseModel::sendAs(qint64 request, QJSValue operation)
{
    // One request runs at a time; a nested call is refused and its request answered as not done.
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
    // If a toast inside the operation already answered, the request is gone from m_requests and
    // this emits nothing. With nothing chosen, for example, the info toast answers false and this
    // second call is silent.
    if (!sent)
        answered(ZR_HANDLE(request), false);
}

void BaseModel::answered(ZR_HANDLE request, bool success)
{
    // Erased before the signal, so a slot that calls back in no longer finds the request and
    // sg_answered comes at most once for each.
    if (m_requests.erase(request) > 0)
        emit sg_answered(request, success);
}

bool BaseModel::isMine(ZR_HANDLE handle, const char* slot) const
{
    if (m_handle.owns(handle) || m_opHandle.owns(handle) || m_requests.count(handle)) {
        // Remembered even for a page's handle; answered() then finds no such request and stays
        // silent.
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
    now.partial = fetchingAll();
    return QVariant::fromValue(now);
}

HeldSelection BaseModel::vouchedNow() const
{
    HeldSelection now = selectionNow();
    // Runs backwards so that removeAt() shifts only items already checked. An item held as row 3,
    // id 7 is dropped when row 3 now gives id 8, but kept when the row gives no id.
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
    if (!fetchingAll())
        return false;
    notifyStillLoading();
    return true;
}

// Goes by the flag frozen in the snapshot, not by fetchingAll() now: a snapshot taken during
// paging stays refused after the paging ends.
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
    // Tested before the check below, since kNoRowLookup (-2) is negative too and would be reported
    // as a missing item.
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
    // Holds a pointer, not a copy, and puts back the previous one on return, so nested calls work.
    // Work that finishes later must copy chosen() while the operation runs.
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
    // The connections are made once and stay; an empty m_open is what silences them after the menu
    // closes.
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
    if (!m_openRowsMoved || m_openShowing || allChosen() || m_open.partial)
        return;
    // Selecting again changes the selection, which can lead back here; the flag stops that loop.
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
    // Ids are compared as text here, while rowOfHeld() compares the variants themselves.
    for (const HeldItem& item : before.items)
        held.insert(item.id.toString());
    QList<int> rows;
    // With nothing held the scan is skipped, but selectRows() still gets an empty list, which
    // means no rows selected.
    const int n = held.isEmpty() ? 0 : rowCount();
    for (int row = 0; row < n; ++row) {
        const QVariant id = idOfRow(row);
        if (id.isValid() && held.contains(id.toString()))
            rows << row;
    }
    selectRows(rows);
}
