#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/getmediafilegroupresp.h"

// Pictures, videos, music or favourites of the whole device in one flat list,
// paged by row offset in the chosen sort direction; every file operation is
// the folder list's. The device's answers carry no total: the rows loaded
// are the count once a short page ends the list, and a "select all" is
// confirmed by reading the list again.
class ComposeListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(bool totalKnown READ totalKnown NOTIFY fileNumChanged)
public:
    Q_INVOKABLE explicit ComposeListModel(QObject* parent = nullptr);

    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    void bind(bool service) override;
    void unbind() override {}

    bool isSort() const { return m_isSort; }
    void setIsSort(bool sort);
    void settleLike(const BaseListModel& shown) override;
    // False while more rows may come: fileNum then counts the rows loaded so far.
    bool totalKnown() const { return !m_hasMore; }
    // The device never says how many there are: a "select all" reads the
    // list once more to confirm what it gathered.
    qint64 sourceTotal() const override { return -1; }

protected:
    bool confirmsByReadingAgain() const override { return true; }

signals:
    void isSortChanged();

public slots:
    void rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp);

private:
    bool m_isSort = false;
};
