#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/findfilefortyperesp.h"
#include "protocols/searchdirpathresp.h"

// Matches of a keyword among the files of one media kind, or among the
// favourites, by page number; every file operation is the folder list's.
class SearchListModel : public FileListModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SearchListModel(QObject* parent = nullptr);

    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    void bind(bool service) override;
    void unbind() override {}

public slots:
    void rSearchMediaFilelist(ZR_HANDLE handle, Common::FileType fileType, QString keyword, FindFileForTypeResp resp);
    void rSearchCollectFilelist(ZR_HANDLE handle, QString keyword, SearchDirPathResp resp);

private:
    // A failed search: the toast, and for media searches the state after a load.
    void searchFailed(const APIBase& resp, bool media);
};
