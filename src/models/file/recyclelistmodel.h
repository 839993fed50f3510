#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/getrecyclelistresp.h"
#include "protocols/recycleclearresp.h"
#include "protocols/recycledeletefileresp.h"
#include "protocols/recyclerestoreresp.h"

// The device's recycle bin by pages: restore, delete for good, empty.
class RecycleListModel : public FileListModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RecycleListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    bool isFileModel() const override { return false; }
    Q_INVOKABLE void fileClearUp() override;
    Q_INVOKABLE void fileDeletePermanently() override;
    Q_INVOKABLE void fileRestore() override;
    void bind(bool service) override;
    void unbind() override {}
    // The bin lists by the time of deletion, the last first: an entry that
    // stays keeps its place.
    ItemIdentities itemsInOrder() const override { return keysOfFiles(m_list); }

public slots:
    void rRecycleFilelist(ZR_HANDLE handle, GetRecycleListResp resp);
    void rRecycleClear(ZR_HANDLE handle, RecycleClearResp resp);
    void rRecycleDeleteFile(ZR_HANDLE handle, QMap<int, qint64> rows, RecycleDeleteFileResp resp);
    void rRecycleRestoreFile(ZR_HANDLE handle, QMap<int, qint64> rows, RecycleRestoreResp resp);

private:
    bool isBin() const { return m_modelType == Common::FT_Recycle; }
    // Rows leave the bin: removed by id, total lowered, reloaded when few remain.
    void leftBin(const QMap<int, qint64>& rows, OperType kind);
};
