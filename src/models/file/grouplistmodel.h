#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/getmediafilegroupresp.h"

#include <QtCore/QList>

class MediaListModel;

// The device's files of one media kind grouped by day: one row per day, each
// carrying a section model (MediaListModel) with that day's files. The group
// pages the date listing, sorts every page into sections, combines the
// sections' selections and runs the file operations on them.
//
// Selection keys are 64-bit: section × 2^24 + row, so that they work for any
// number of days; the maps sent with device requests are keyed by position
// and their answers are matched to rows by file id.
class GroupListModel : public FileListModel {
    Q_OBJECT
public:
    static constexpr qint64 kRowBits = 24;

    Q_INVOKABLE explicit GroupListModel(QObject* parent = nullptr);
    ~GroupListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE void fetchGroup() { fetchMore(QModelIndex()); }
    Q_INVOKABLE void search(QString keyword) override;
    Q_INVOKABLE void refreshData() override;
    Q_INVOKABLE QObject* getItem(int index) const;
    Q_INVOKABLE QVariantMap get(int index) override;
    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int row, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int row) override;
    Q_INVOKABLE void sortRow() override;
    Q_INVOKABLE void selectedChanged(int row) override;

    Q_INVOKABLE void fileDownload(QString savePath) override;
    Q_INVOKABLE void fileRename(int row, QString newName) override;
    Q_INVOKABLE void fileDelete() override;
    Q_INVOKABLE void fileMove(qint64 folderId, QString diskSerial) override;
    Q_INVOKABLE void fileMove(QVariantMap target) override;
    Q_INVOKABLE void fileCopyTo2(qint64 kind, QString target) override;
    Q_INVOKABLE void fileSharing(QJSValue data) override;
    Q_INVOKABLE void fileCollect() override;
    Q_INVOKABLE void fileCancelCollect() override;
    Q_INVOKABLE void fileAddToLabel(QList<int> labelIds) override;
    Q_INVOKABLE void fileMoveToSafeBox() override;
    Q_INVOKABLE QVariantList getSelectFolderIds() override { return QVariantList(); }

    int previews(QList<ZrFileInfo>& out, Common::MediaType type) override;
    qint64 selectNum() const override;
    // The selection as the device requests carry it: position -> file id.
    QMap<int, qint64> selectedItems() const override;
    HeldSelection selectionNow() const override;
    // Rows live in the sections: the current row stays as it is.
    int rowOfHeld(const QVariant& id) const override
    {
        Q_UNUSED(id)
        return kNoRowLookup;
    }
    bool isAll() const override;
    bool everyRowSelected() const override;
    // Its rows are days; the device gives no total of them: a "select all"
    // reads the list once more to confirm the files it gathered.
    qint64 sourceTotal() const override { return -1; }
    // A row is a day: selecting it selects every file of the day.
    void selectRows(const QList<int>& rows) override;
    // The rows are days: each day chooses again the files of ids it lists.
    void chooseAgain(const QList<qint64>& ids) override;
    qint64 loadFileNum() const override;
    bool isCheck() const override { return selectNum() > 0; }
    void stateChanged(OperType kind) override;
    int removeItems(const QMap<int, qint64>& rows) override
    {
        Q_UNUSED(rows)
        return 0;
    }
    int removeItem(qint64 fileId) override
    {
        Q_UNUSED(fileId)
        return 0;
    }
    void bind(bool service) override;
    void unbind() override {}

    bool groupSelecting() const { return m_groupSelecting; }
    // Whether the page that has just come in keeps what is chosen: a day
    // that grows by it keeps what is chosen in it too.
    using BaseListModel::pageKeepsChoice;
    // section -> (row -> file id) of every selected file, and its 64-bit key form.
    QMap<qint64, qint64> selectedKeys() const;
    static QMap<int, QMap<int, qint64>> groupItems(const QMap<qint64, qint64>& keys);
    static qint64 keyOf(int section, int row) { return (qint64(section) << kRowBits) + row; }
    // The rows of each section that hold the given file ids.
    QMap<int, QMap<int, qint64>> rowsOf(const QList<qint64>& fileIds) const;
    QList<ZrFileInfo> selectedFileInfos() const;
    MediaListModel* section(int index) const;
    qint64 loadedCount() const { return m_loadNum; }

public slots:
    void rMediaFilelist(ZR_HANDLE handle, GetMediaFileGroupResp resp);
    void rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyFileResp resp);
    void rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyDirResp resp);
    void rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows, DeleteDirOrFileResp resp);
    void rFileMove(ZR_HANDLE handle, APIBase resp, QMap<int, qint64> rows);
    void rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows, AddToSafetyBoxResp resp);
    void rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool isCollect, MyLoveResp resp);
    void rAddDownFiles(ZR_HANDLE handle, bool rs);
    void rLabelRelate(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds, RelateLabelResp resp);
    void rDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> rows,
                         CopyToSambResp resp);
    void rDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> rows, CopyToPeripheralResp resp);
    void onShareFileToAll(ZR_HANDLE handle, int code, QString message);
    void onShareFileToUsers(ZR_HANDLE handle, int code, QString message);
    void rThumbFinished(ThumbInfo info, int code, QString message);

protected:
    bool confirmsByReadingAgain() const override { return true; }
    // The files of every day: a day's header is no item.
    QSet<ItemIdentity> readingItems() const override { return identitiesOf(files()); }
    int entriesRead() const override { return m_loadNum; }
    void actionSettled(const BatchedAction::Items& left, BaseListModel* whole) override;

private:
    // Every day's files, day after day.
    QList<ZrFileInfo> files() const;
    void addToSection(const QString& key, const QList<ZrFileInfo>& files);
    // Files put into the days they belong to, in their order.
    void addToSections(const QList<ZrFileInfo>& files);
    void announceHeaders();
    // The headers and the selection's counts, after the days' selection changed.
    void announceSelected();
    // Nothing selected: the info toast, and false.
    bool needSelection();
    // A sent request shows loading; a refused one says so.
    void sentOrRefused(bool sent);
    // A failed answer: the failure toast; true when it failed.
    bool failed(const APIBase& resp, int code, const QString& text);
    // A successful answer: the toast, then settle().
    void done(int code, OperType kind, const QList<qint64>& fileIds);
    // The state after an operation: the files its request was sent for leave
    // the selection, by id; nothing else selected changes.
    void settle(OperType kind, const QList<qint64>& fileIds);
    // The counts, selection signals and placeholder after an operation.
    void announceState(OperType kind);
    // The section that lists the file, wherever it is now.
    MediaListModel* sectionOf(qint64 fileId) const;
    QList<qint64> selectedFileIds() const;

    bool m_groupSelecting = false;
    QList<MediaListModel*> m_sections;
    // The files of the last download.
    QList<qint64> m_downloadIds;
};
