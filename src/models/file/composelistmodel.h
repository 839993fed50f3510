#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/getmediafilegroupresp.h"

// Pictures, videos, music or favourites of the whole device in one flat list,
// paged by row offset in the chosen sort direction; every file operation is
// the folder list's. The device's answers carry no total: it is known (the
// rows loaded) once a short page ends the list.
class ComposeListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(bool totalKnown READ totalKnown NOTIFY fileNumChanged)
public:
    explicit ComposeListModel(QObject* parent = nullptr);

    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    void bind(bool service) override;
    void unbind() override {}

    bool isSort() const { return m_isSort; }
    void setIsSort(bool sort);
    // False while more rows may come: fileNum then counts the rows loaded so far.
    bool totalKnown() const { return !m_hasMore; }
    qint64 sourceTotal() const override { return totalKnown() ? m_fileNum : -1; }

signals:
    void isSortChanged();

public slots:
    void rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp);

private:
    bool m_isSort = false;
};
