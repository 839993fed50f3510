#pragma once

#include "models/file/baselistmodel.h"
#include "models/file/listorder.h"
#include "models/file/pagesinflight.h"
#include "models/file/rowtally.h"

#include "protocols/addtosafetyboxresp.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/copytoperipheralresp.h"
#include "protocols/copytosambresp.h"
#include "protocols/createdirresp.h"
#include "protocols/createexternallinkresp.h"
#include "protocols/deletedirorfileresp.h"
#include "protocols/delrelatelabelresp.h"
#include "protocols/dirpathresp.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfileresp.h"
#include "protocols/myloveresp.h"
#include "protocols/relatelabelresp.h"
#include "protocols/usbdeletefileresp.h"
#include "storages/thumb/thumbinfo.h"

#include <QtCore/QList>

#include <functional>

class ZandorilDevice;

// The list of one device folder: pages its entries from the session's device
// service (by position, or by page number while searching), keeps the
// selection, serves rows, thumbnails and map forms to the file pages, and runs
// every file operation with its toast and state change.
class FileListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(QVariantMap my READ my WRITE setMy NOTIFY myChanged)
    Q_PROPERTY(bool isFileModel READ isFileModel WRITE setIsFileModel NOTIFY isFileModelChanged)
public:
    // Invokable: the outcome of a batched action reads into a list of its own kind.
    Q_INVOKABLE explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;

    virtual QVariantMap my() const;
    virtual void setMy(QVariantMap my);
    virtual bool isFileModel() const { return true; }
    virtual void setIsFileModel(bool isFileModel);
    Q_INVOKABLE virtual void addEditorData();
    Q_INVOKABLE virtual void setDataEditor(int rowIndex);
    Q_INVOKABLE virtual void fileDelFromLabel(qint64 labelId);
    virtual QString diskNo() const { return QString(); }

    // Loading, paging and selection.
    Q_INVOKABLE QVariantMap get(int row) override;
    Q_INVOKABLE void resetData() override;
    Q_INVOKABLE void refreshData() override;
    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int row, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int row) override;
    Q_INVOKABLE void search(QString keyword) override;
    int previews(QList<ZrFileInfo>& out, Common::MediaType type) override;
    bool isAll() const override;
    qint64 loadFileNum() const override { return m_list.size(); }
    bool isCheck() const override { return !m_selectedItems.isEmpty(); }
    bool selectIsFiles() const override;
    bool selectIsLoves() const override;
    void stateChanged(OperType kind) override;
    int removeItems(const QMap<int, qint64>& rows) override;
    int removeItem(qint64 fileId) override;
    void bind(bool service) override;
    void dataCheck() override;

    // File operations.
    Q_INVOKABLE void newFolder(QString name) override;
    Q_INVOKABLE void fileOpen() override;
    Q_INVOKABLE void fileDownload(QString savePath) override;
    Q_INVOKABLE void fileRename(int row, QString newName) override;
    Q_INVOKABLE void fileDelete() override;
    Q_INVOKABLE void fileMove(qint64 folderId, QString diskSerial) override;
    Q_INVOKABLE void fileMove(QVariantMap target) override;
    Q_INVOKABLE QVariantList getSelectFolderIds() override;
    Q_INVOKABLE void fileCopyTo2(qint64 kind, QString target) override;
    Q_INVOKABLE void fileCopyTo(QVariantMap target) override;
    Q_INVOKABLE void fileSharing(QJSValue data) override;
    Q_INVOKABLE void fileCollect() override;
    Q_INVOKABLE void fileCancelCollect() override;
    Q_INVOKABLE void fileAddToLabel(QList<int> labelIds) override;
    Q_INVOKABLE void fileMoveToSafeBox() override;
    Q_INVOKABLE void fileCreateExtlink(QString title, QString extractedCode) override;

    // The rows as they stand (tests and the pages' helpers).
    const QList<ZrFileInfo>& rows() const { return m_list; }

signals:
    void myChanged();
    void isFileModelChanged();

public slots:
    virtual void rFilelist(ZR_HANDLE handle, DirPathResp resp);
    virtual void rSearchFilelist(ZR_HANDLE handle, QString keyword, bool isSafeBox, DirPathResp resp);
    void rThumbFinished(ThumbInfo info, int code, QString msg);
    void rNewFolder(ZR_HANDLE handle, qint64 parentId, QString dirName, bool isSafeBox, CreateDirResp resp);
    void rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyFileResp resp);
    void rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool isSafeBox, ModifyDirResp resp);
    void rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows, DeleteDirOrFileResp resp);
    void rFileMove(ZR_HANDLE handle, APIBase resp, QMap<int, qint64> rows);
    void onFileCopy(ZR_HANDLE handle, APIBase resp);
    void rDiskCopyToUsb(ZR_HANDLE handle, QString path, QMap<int, qint64> rows, CopyToPeripheralResp resp);
    void rDiskCopyToSamb(ZR_HANDLE handle, QString diskSerial, QString path, QMap<int, qint64> rows,
                         CopyToSambResp resp);
    void onShareFileToAll(ZR_HANDLE handle, int code, QString message);
    void onShareFileToUsers(ZR_HANDLE handle, int code, QString message);
    void rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool isCollect, MyLoveResp resp);
    void rLabelRelate(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds, RelateLabelResp resp);
    void rDelLabelRelate(ZR_HANDLE handle, QMap<int, qint64> rows, qint64 labelId, DelRelateLabelResp resp);
    void rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows, AddToSafetyBoxResp resp);
    void rAddDownFiles(ZR_HANDLE handle, bool rs);
    void rFileCreateExtlink(ZR_HANDLE handle, CreateExternalLinkResp resp);

protected:
    ZandorilDevice* device() const;
    // Drops the page out, if any, before a reload.
    void abandonLoad();
    bool inList(int row) const { return row >= 0 && row < m_list.size(); }
    // Replaces the rows (first page) or appends them, announcing either.
    void takeRows(const QList<ZrFileInfo>& rows, bool replace);
    // takeRows in two steps: the page's entries not held yet, then those put in.
    QList<ZrFileInfo> freshRows(const QList<ZrFileInfo>& rows, bool replace);
    void putRows(const QList<ZrFileInfo>& fresh, bool replace);
    // A page answer in its turn: rows, position and counts taken in.
    void takeAnswer(const DirPathResp& resp);
    // While "select all" gathers, the pages after this answer are asked
    // before its rows go in, up to kPagesOut out at once.
    void askAhead(const DirPathResp& resp, int fresh, bool first);
    // One page asked ahead from position at; false when it did not go out.
    bool askAt(qint64 at, int rowsAfter);
    // The pages out ahead are let go: asked where the listing has no page
    // to give now, or behind a page that failed.
    void dropPagesOut();
    // A page asked for by number: rows taken, next page or the end, counts announced.
    void takePage(const QList<ZrFileInfo>& rows, qint64 totalPages, qint64 fileNum);
    // "Select all" checks the rows against the device's total, and lists
    // again from the first page when the listing moved under its paging.
    bool changedWhileGathered() const override;
    bool gatherAgain() override;
    qint64 sourceTotal() const override { return m_fileNum; }
    // Its items as a batched action's reading and "select all" count them.
    QSet<ItemIdentity> readingItems() const override { return identitiesOf(m_list); }
    void settleLike(const BaseListModel& shown) override;
    void actionSettled(const BatchedAction::Items& left, BaseListModel* whole) override;
    // The rows become those of a whole reading of this kind; rows still
    // there keep their place.
    void takeRowsOf(const FileListModel& read);
    // Nothing selected: the info toast, and false.
    bool requireSelection(int code = 100200);
    // A request the device service refused to send: the network toast.
    void refused();
    HeldSelection selectionNow() const override { return heldFiles(m_list); }
    QVariant idOfRow(int row) const override { return fileIdAt(m_list, row); }
    // What an operation acts on (acting()): ids and records, in row order.
    QList<qint64> selectedIds() const { return acting().ids(); }
    QList<ZrFileInfo> selectedRows() const { return acting().files; }
    // Announces role for row, or for every row when row is -1.
    void changedRole(int row, int role);
    void toastFailure(int code, const QString& text);
    void toastSuccess(int code, const QString& text);
    // A failed list answer: empty view without rows, else an error toast.
    void listFailed(const APIBase& resp, bool toastWithRows);
    // The rows an operation's answer names left the folder: those still listed
    // (found by id) are taken out and the total lowered by as many. Returns
    // how many went.
    int dropRows(const QMap<int, qint64>& rows);
    // Changes every row a request carried (found again by id) and announces role.
    void markRows(const QMap<int, qint64>& rows, const std::function<void(ZrFileInfo&)>& mark, int role);
    // The row that now holds the file a request carried at row, or -1.
    int rowOf(int row, qint64 fileId) const;
    // Samba and USB entries go by path: the paths of what an operation acts
    // on, and the row of a path taken out (false when no row holds it). A list
    // that keeps its entries in rows of its own passes those.
    QStringList selectedPaths() const { return acting().paths(); }
    bool removeByPath(const QString& path) { return removeByPathIn(m_list, path); }
    template <typename Rows>
    bool removeByPathIn(Rows& rows, const QString& path)
    {
        return removeFirstIn(rows, [&path](const auto& entry) { return entry.filePath == path; });
    }
    // Takes the first of rows that matches out of the list; false when none does.
    template <typename Rows, typename Match>
    bool removeFirstIn(Rows& rows, Match matches);
    // Takes every row that matches out of the list; gives how many.
    template <typename Rows, typename Match>
    int removeAllIn(Rows& rows, Match matches);
    // The selected Samba entries copied into a device folder, and the answer
    // (failure: its toast, else the page state and the success toast). Each
    // list passes its own texts: their translations differ.
    void copySambaToDisk(qint64 saveDirId, const QString& diskSerial);
    void sambaCopiedToDisk(const CopySambToDeviceResp& resp, const QString& failure, const QString& success);
    // The selected entries of a Samba or USB folder deleted by path, and what
    // its answer tells the outcome of the batched action (failure: the list's
    // words for a refusal that did nothing).
    void deleteByPaths();
    // BaseListModel::startDelete; nothing sent: the network toast.
    void startDelete(const BatchedAction::Items& chosen, const DeleteCall& call,
                     const std::function<void(ZandorilDevice& zr)>& sent);
    // Starts a batched action on what an operation acts on: call sends it for
    // the ids given (false: nothing went out), with the loading shown.
    using DeviceCall = std::function<bool(ZandorilDevice& zr, const QMap<int, qint64>& ids)>;
    void startBatched(BatchedAction::Verb verb, BatchedAction::Effect effect, const DeviceCall& call,
                      BatchedAction::Destination destination = BatchedAction::Destination());
    // Starts the copy of what an operation acts on to a USB disk's (kind 2)
    // or a Samba share's (kind 3) folder at target.
    void startCopyOut(qint64 kind, const QString& target);
    // A copy to attached storage answered: true when the outcome took the
    // answer or it was a refusal (said); the loading ends either way.
    bool copiedOut(const APIBase& resp, const QMap<int, qint64>& rows);
    static BatchedAction::Answer pathAnswerOf(const UsbDeleteFileResp& rsp, const QList<QString>& paths,
                                              const QString& failure);
    // A share answer: the rows the request carried get publicType.
    void shared(int code, const QString& message, int publicType);
    // Shares what an operation acts on with everyone, or with the users data
    // names, as a batched action.
    void startSharing(const QJSValue& data);
    // A share answer: true when it ended there (the outcome took it, or it
    // was a refusal, said); the loading ends either way.
    bool shareEnded(int code, const QString& message);
    // The rename answer, for files and folders alike.
    void renamed(qint64 fileId, const QString& newName, const APIBase& resp, const QString& filePath);
    // Moves a row this list changed or made itself to where the listing's
    // order puts it among the rows held (Samba entries stay on top). A place
    // past the rows held while more are to come is not known yet: the row
    // leaves, and the page that holds its place brings it. Gives its row, or
    // -1 when it left.
    int placeRow(int row);
    // Row numbers of the selection and the current row follow rows that moved
    // or left: newRow gives a row's new number, or -1 for one that left.
    void followRows(const std::function<int(int)>& newRow);

    ZrFileInfo m_my;
    QList<ZrFileInfo> m_list;
    // The order the rows were asked for in; unknown while searching.
    ListOrder m_listOrder;
    bool m_isFileModel = true;
    // What an answer without rows of its own applies to: the files the last
    // share request carried and the number of files handed to the download queue.
    QMap<int, qint64> m_shareRows;
    int m_downloadCount = 0;

private:
    // Whether the selection is every row: the tally answers for it.
    bool everyRowChosen() const;
    PagesInFlight m_inFlight;
    RowTally m_tally{this, m_list, SelectedRole};
};

template <typename Rows, typename Match>
int FileListModel::removeAllIn(Rows& rows, Match matches)
{
    int removed = 0;
    for (int row = rows.size() - 1; row >= 0; --row) {
        if (!matches(rows.at(row)))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

template <typename Rows, typename Match>
bool FileListModel::removeFirstIn(Rows& rows, Match matches)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (!matches(rows.at(row)))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        endRemoveRows();
        return true;
    }
    return false;
}
