#pragma once

#include "models/file/baselistmodel.h"
#include "protocols/apibase.h"
#include "storages/thumb/thumbinfo.h"

#include <QtCore/QList>

class ZandorilDevice;

// What the group-file and shared-file lists have in common: rows of files,
// the selection (row to file id) with its single, multiple and select-all
// rules, the row roles, thumbnails matched by id and checksum, preview lists,
// the hand-off of a selection to the download queue and the paging flags.
class FileRowsModel : public BaseListModel {
    Q_OBJECT
public:
    explicit FileRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE int count() const { return m_rows.size(); }

    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int itemIndex) override;
    Q_INVOKABLE QVariantMap get(int itemIndex) override;
    Q_INVOKABLE virtual void openFileItem(int itemIndex);
    Q_INVOKABLE void fileOpen() override;
    Q_INVOKABLE void fileDownload(QString savePath) override;
    Q_INVOKABLE void refreshData() override { resetData(); }
    Q_INVOKABLE void resetData() override;
    int previews(QList<ZrFileInfo>& out, Common::MediaType type) override;

    qint64 loadFileNum() const override { return m_rows.size(); }
    bool isCheck() const override { return !m_selectedItems.isEmpty(); }
    bool isAll() const override { return coversAll(); }
    void dataCheck() override;
    // Asks for the next page (each list its own command).
    virtual void loadData() {}

    const QList<ZrFileInfo>& rows() const { return m_rows; }
    bool resetPending() const { return m_resetPending; }

signals:
    void openFolder(QVariantMap fileInfo);

public slots:
    void onAddDownFiles(ZR_HANDLE handle, bool rs);
    void onThumbFinished(ThumbInfo info, int code, QString msg);

protected:
    ZandorilDevice* device() const;
    void bind(bool service) override;
    // The time a row shows.
    virtual qint64 timeOf(const ZrFileInfo& file) const { return file.lastModified; }
    // The download kind of the queue (6 group files, 1 shared files) and
    // whether the session's overlay, not the list's, covers the hand-off.
    virtual int downloadKind() const = 0;
    virtual bool sessionOverlay() const { return false; }
    // The copy of a row with its media type computed, as a map.
    QVariantMap mapOf(int row) const;
    // Nothing selected: the info toast, and false.
    bool requireSelection();
    void announceRows();
    // A page: replaces the rows on the first one (the selection kept on the
    // same files, by id), else appends those not held yet.
    void takeRows(const QList<ZrFileInfo>& rows, bool replace);
    // "Select all" checks the rows against the device's total, and lists
    // again from the first page when the listing moved under its paging.
    bool changedWhileGathered() const override { return listingDiffers(); }
    bool gatherAgain() override;
    qint64 sourceTotal() const override { return m_fileNum; }
    // A failed page: a toast over shown rows, else the error placeholder.
    void pageFailed(const APIBase& resp, const char* where);
    // Removes the rows whose index is in rows (highest first); returns how many.
    int removeRows(const QList<int>& rows);
    // Removes the rows of those files (highest row first); returns how many.
    int removeIds(const QList<qint64>& ids);
    QList<int> selectedRowList() const;
    HeldSelection selectionNow() const override { return heldFiles(m_rows); }
    QVariant idOfRow(int row) const override { return fileIdAt(m_rows, row); }
    // The rows once a batched action has ended: a whole reading's, rows
    // still there in their place, or the rows of the files that left out.
    void actionSettled(const BatchedAction::Items& left, BaseListModel* whole) override;
    // What an operation acts on (acting()): the ids in row order.
    QList<qint64> selectedIds() const { return acting().ids(); }
    void clearSelection() { singleSelect(-1); }
    void loadingDone();
    // A page asked for before the last reset: its answer is dropped (true).
    bool staleReply();

    QList<ZrFileInfo> m_rows;
    bool m_resetPending = false;
    int m_staleReplies = 0;
};
