#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/getdocfortyperesp.h"
#include "protocols/searchdirpathresp.h"

// The device's documents of one kind, or those matching a keyword, by page
// number; every file operation is the folder list's.
class DocListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
public:
    Q_INVOKABLE explicit DocListModel(QObject* parent = nullptr);

    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    void bind(bool service) override;
    void unbind() override {}

    bool isSort() const { return m_isSort; }
    void setIsSort(bool sort);
    void settleLike(const BaseListModel& shown) override;

signals:
    void isSortChanged();

public slots:
    void rDocFilelist(ZR_HANDLE handle, Common::DocType docType, GetDocForTypeResp resp);
    void rSearchDocFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp);

private:
    bool m_isSort = false;
};
