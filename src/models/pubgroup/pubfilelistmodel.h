#pragma once

#include "models/pubgroup/pubfilebasemodel.h"
#include "protocols/getpubfilelistresp.h"

// One folder of a public group, paged by offset; with a keyword, the files of
// that folder matching it.
class PubFileListModel : public PubFileBaseModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PubFileListModel(QObject* parent = nullptr);

    void loadData() override;

public slots:
    void onGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp);

protected:
    void bind(bool service) override;
};
