#pragma once

#include "storages/zandoril.h"

#include <QtCore/QAbstractListModel>

#include <functional>

// Base of every list model a QML page creates: the feedback a page turns into a
// busy overlay, a toast and an empty-state placeholder, and the handle its
// requests carry. It owns no data.
class BaseModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What the placeholder of an empty view shows (kept spelling: QML and the
    // other models use it).
    enum DefalutState {
        DS_Normal = 0, // rows present, no placeholder
        DS_Empty = 1, // the list is empty
        DS_Error = 2, // a request failed; the placeholder shows the message
    };
    Q_ENUM(DefalutState)

    // The toast levels as QML sees them (the values of ToastLevel).
    enum ToastLevelValue {
        TL_Info = ToastInfo,
        TL_Success = ToastSuccess,
        TL_Error = ToastError,
    };
    Q_ENUM(ToastLevelValue)

    using QAbstractListModel::QAbstractListModel;

    void showLoading();
    void cancelLading();
    void notifyStatus(int code, const QString& message, ToastLevel level);
    // An action found nothing to act on: the one notice every list gives.
    void notifyNothingSelected();
    // message: a device's words, or empty.
    void setDefaultState(DefalutState state, const QString& message);
    // The same with words of the client's own: worded again when the user
    // switches the language, so that a placeholder on screen follows at once.
    void setDefaultState(DefalutState state, std::function<QString()> wording);

    // What this model's page requests carry; an answer is the model's while
    // it carries the same.
    ZR_HANDLE handle() const { return m_handle.value(); }
    // What its operations carry (delete, move, queueing a download...): the
    // same for the model's whole life, so that the answer still ends what the
    // operation started after the list has moved on.
    ZR_HANDLE opHandle() const { return m_opHandle.value(); }

protected:
    // The answer belongs to this model (a page of its current generation, or
    // one of its operations); otherwise logged and false.
    bool isMine(ZR_HANDLE handle, const char* slot) const;
    // The model moved on (reset, another root, a reload): answers to the page
    // requests sent so far are no longer its own.
    void moveOn() { m_handle.renew(); }

signals:
    void sg_showLoading();
    void sg_cancelLading();
    // The level travels as an int: QML compares it with 1 and 2.
    void sg_notifyStatus(int code, QString message, int level);
    void sg_DefaultStateChange(int dState, QString message);

private:
    ZrHandle m_handle;
    ZrHandle m_opHandle;
    // The placeholder shown last, when the client worded it.
    DefalutState m_wordedState = DS_Normal;
    std::function<QString()> m_wording;
    bool m_followsLanguage = false;
};
