#include "basemodel.h"

#include "types/toastcode.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <QtCore/QCoreApplication>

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
