#include "basemodel.h"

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
    emit sg_notifyStatus(code, message, int(level));
}

void BaseModel::setDefaultState(DefalutState state, const QString& message)
{
    emit sg_DefaultStateChange(int(state), message);
}
