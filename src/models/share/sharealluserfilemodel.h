#pragma once

#include "models/share/sharebasemodel.h"
#include "protocols/getsharefileresp.h"

// Every file shared on the device, by any user, with its sharer.
class ShareAllUserFileModel : public ShareBaseModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ShareAllUserFileModel(QObject* parent = nullptr);
    void loadData() override;

public slots:
    void onGetShareFile(ZR_HANDLE handle, GetShareFileResp dataRsp);

protected:
    void bind(bool service) override;
};
