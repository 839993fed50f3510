#pragma once

#include "models/file/actioncover.h"
#include "models/file/allgathering.h"
#include "models/file/basemodel.h"
#include "models/file/batchedaction.h"
#include "models/file/fileselection.h"
#include "models/file/listreading.h"
#include "models/file/pageagain.h"
#include "models/file/unheldentries.h"
#include "protocols/apibase.h"
#include "types/zrfileinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/common.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>

#include <atomic>

class ZandorilDevice;

// Base of every file list: the two services a list talks to, paging, the
// selection (row to 64-bit file id), the keyword, the page kind and the set of
// file operations a page invokes on whatever list it holds. An operation a list
// does not answer does nothing.
class BaseListModel : public BaseModel, public ListReading, public GatheredList {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* thumb READ thumb WRITE setThumb NOTIFY thumbChanged)
    Q_PROPERTY(qint64 fileNum READ fileNum WRITE setFileNum NOTIFY fileNumChanged)
    Q_PROPERTY(qint64 loadFileNum READ loadFileNum NOTIFY loadFileNumChanged)
    Q_PROPERTY(qint64 selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(bool isEditor READ isEditor NOTIFY isEditorChanged)
    Q_PROPERTY(qint64 currentSelected READ currentSelected WRITE setCurrentSelected NOTIFY currentSelectedChanged)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    Q_PROPERTY(Common::FileType modelType READ modelType WRITE setModelType NOTIFY modelTypeChanged)
    Q_PROPERTY(Common::DocType docType READ docType WRITE setDocType NOTIFY docTypeChanged)
    Q_PROPERTY(int menuType READ menuType WRITE setMenuType NOTIFY menuTypeChanged)
    Q_PROPERTY(bool selectIsFiles READ selectIsFiles NOTIFY selectIsFileChanged)
    Q_PROPERTY(bool selectIsLoves READ selectIsLoves NOTIFY selectIsLovesChanged)
    // How far a batched action sent in more than one batch has come: items
    // done of the chosen ones; 0 of 0 while none is under way.
    Q_PROPERTY(int actionDone READ actionDone NOTIFY actionProgressChanged)
    Q_PROPERTY(int actionTotal READ actionTotal NOTIFY actionProgressChanged)
    // What the action waits for while its outcome waits or reads ("Checking
    // 1,440 of 19,203…"); empty otherwise.
    Q_PROPERTY(QString actionWords READ actionWords NOTIFY actionWordsChanged)
public:
    // Role ids of every file list (the values are interface to QML).
    enum BaseListRole {
        FileNameRole = 257,
        FileIconRole,
        FileSizeRole,
        FileTimeRole,
        FileItemModelRole,
        FileMediaTypeRole,
        FileThumbUrlRole,
        FileIsLoveRole,
        FileIsShareRole,
        FileIsLabelRole,
        SectionNameRole,
        SelectedRole,
        UserHeadRole,
        UserNameRole,
        FilePictureMediumUrlRole,
        FilePictureThumbUrlRole,
        EditTypeRole,
        ExtlinkTitle,
        ExtlinkSource,
        ExtlinkUrl,
        ExtlinkCreateTime,
    };
    Q_ENUM(BaseListRole)

    // The finished operation a list's stateChanged receives.
    enum OperType {
        OT_Page = 0,
        OT_NewFolder = 1,
        OT_Rename = 2,
        OT_Move = 3,
        OT_Delete = 4,
        OT_Collect = 5,
        OT_CancelCollect = 6,
        OT_SafeBox = 7,
        OT_Restore = 8,
        OT_DeletePermanently = 9,
        OT_ClearUp = 10,
        OT_NewLabel = 11,
        OT_RenameLabel = 12,
        OT_DeleteLabel = 13,
        OT_AddToLabel = 14,
        OT_DelFromLabel = 15,
        OT_Download = 16,
        OT_Copy = 17,
        OT_SambCopyToDisk = 18,
        OT_UsbCopyToDisk = 19,
        OT_UsbDelete = 20,
        OT_Share = 21,
    };
    Q_ENUM(OperType)

    static constexpr int kPageSize = 60;

    explicit BaseListModel(QObject* parent = nullptr);
    ~BaseListModel() override;

    QObject* zr() const { return m_zr; }
    QObject* thumb() const { return m_thumb; }
    qint64 fileNum() const { return m_fileNum; }
    bool isEditor() const { return m_isEditor; }
    void setIsEditor(bool editor) { m_isEditor = editor; emit isEditorChanged(); }
    qint64 currentSelected() const { return m_currentSelected; }
    QString keyword() const { return m_keyword; }
    Common::FileType modelType() const { return m_modelType; }
    Common::DocType docType() const { return m_docType; }
    int menuType() const { return m_menuType; }
    // A page request is outstanding.
    bool isLoading() const { return m_isLoading; }
    int actionDone() const { return m_cover->done(); }
    int actionTotal() const { return m_cover->total(); }
    QString actionWords() const { return m_cover->words(); }
    bool fetchingAll() const override { return m_gathering.fetching(); }
    void cancelAll() override { m_gathering.cancel(); }

    // Back to the first page: flags, counts and selection; rows stay.
    void clear();
    void reset() { unbind(); }

    virtual bool hasKeyword() const { return !m_keyword.isEmpty(); }
    Q_INVOKABLE virtual void refreshData() {}
    Q_INVOKABLE virtual void allSelect() {}
    Q_INVOKABLE virtual void singleSelect(int row, bool isFocus = false) { Q_UNUSED(row) Q_UNUSED(isFocus) }
    Q_INVOKABLE virtual void multiSelect(int row) { Q_UNUSED(row) }
    Q_INVOKABLE virtual void newFolder(QString name) { Q_UNUSED(name) }
    Q_INVOKABLE virtual void search(QString keyword) { Q_UNUSED(keyword) }
    Q_INVOKABLE virtual void switchView() {}
    Q_INVOKABLE virtual void newLabel(QString name) { Q_UNUSED(name) }
    Q_INVOKABLE virtual void renameLabel(QString name) { Q_UNUSED(name) }
    Q_INVOKABLE virtual void deleteLabel() {}
    Q_INVOKABLE virtual void back() {}
    Q_INVOKABLE virtual void switchDisk() {}
    Q_INVOKABLE virtual QVariantMap get(int row) { Q_UNUSED(row) return {}; }
    Q_INVOKABLE virtual void sortRow() {}
    Q_INVOKABLE virtual void selectedChanged(int row) { Q_UNUSED(row) }
    Q_INVOKABLE virtual void fileOpen() {}
    Q_INVOKABLE virtual void fileDownload(QString savePath) { Q_UNUSED(savePath) }
    Q_INVOKABLE virtual void fileRename(int row, QString newName) { Q_UNUSED(row) Q_UNUSED(newName) }
    Q_INVOKABLE virtual void fileRename(QString newName) { Q_UNUSED(newName) }
    Q_INVOKABLE virtual void fileDelete() {}
    Q_INVOKABLE virtual void fileMove(qint64 folderId, QString diskSerial) { Q_UNUSED(folderId) Q_UNUSED(diskSerial) }
    Q_INVOKABLE virtual void fileMove(QVariantMap target) { Q_UNUSED(target) }
    // 64-bit ids: QML numbers carry them exactly up to 2^53.
    Q_INVOKABLE virtual QVariantList getSelectFolderIds() { return QVariantList(); }
    Q_INVOKABLE virtual void fileCopyTo2(qint64 kind, QString target) { Q_UNUSED(kind) Q_UNUSED(target) }
    Q_INVOKABLE virtual void fileCopyTo(QVariantMap target) { Q_UNUSED(target) }
    Q_INVOKABLE virtual void fileSharing(QJSValue data) { Q_UNUSED(data) }
    Q_INVOKABLE virtual void fileCancelShare() {}
    Q_INVOKABLE virtual void fileCollect() {}
    Q_INVOKABLE virtual void fileCancelCollect() {}
    Q_INVOKABLE virtual void fileAddToLabel(QList<int> labelIds) { Q_UNUSED(labelIds) }
    Q_INVOKABLE virtual void fileMoveToSafeBox() {}
    Q_INVOKABLE virtual void fileClearUp() {}
    Q_INVOKABLE virtual void fileDeletePermanently() {}
    Q_INVOKABLE virtual void fileRestore() {}
    Q_INVOKABLE virtual void fileCreateExtlink(QString title, QString extractedCode)
    {
        Q_UNUSED(title) Q_UNUSED(extractedCode)
    }

    virtual int previews(QList<ZrFileInfo>& out, Common::MediaType type) { Q_UNUSED(out) Q_UNUSED(type) return 0; }

    virtual void setZr(QObject* zr);
    virtual void setThumb(QObject* thumb);
    virtual void setFileNum(qint64 num);
    virtual qint64 selectNum() const { return m_selectedItems.size(); }
    virtual QMap<int, qint64> selectedItems() const { return m_selectedItems; }
    virtual bool isAll() const { return false; }
    virtual qint64 loadFileNum() const { return 0; }
    virtual bool isCheck() const { return false; }
    Q_INVOKABLE virtual bool modeExtlink() const { return false; }
    Q_INVOKABLE virtual bool deviceMode() const { return true; }
    virtual void setCurrentSelected(qint64 row);
    virtual void setKeyword(QString keyword);
    virtual void setModelType(Common::FileType type) { m_modelType = type; emit modelTypeChanged(); }
    virtual void setDocType(Common::DocType type) { m_docType = type; emit docTypeChanged(); }
    virtual void setMenuType(int type) { m_menuType = type; emit menuTypeChanged(); }
    virtual bool selectIsFiles() const { return true; }
    virtual bool selectIsLoves() const { return false; }
    virtual void stateChanged(OperType kind) { Q_UNUSED(kind) }
    virtual int removeItems(const QMap<int, qint64>& rows) { Q_UNUSED(rows) return 0; }
    virtual int removeItem(qint64 fileId) { Q_UNUSED(fileId) return 0; }
    virtual void bind(bool service) { Q_UNUSED(service) }
    virtual void unbind() {}
    virtual int nextPage() { return m_pageNo++; }
    // The icon URL of a row: its cached thumbnail for pictures and videos of
    // the session's own device, else the default icon of its type.
    virtual QUrl getThumb(const ZrFileInfo& file) const;
    Q_INVOKABLE virtual void resetData() {}
    virtual void dataCheck() {}

signals:
    void zrChanged();
    void thumbChanged();
    void fileNumChanged();
    void loadFileNumChanged();
    void selectNumChanged();
    void isAllChanged();
    void isCheckChanged();
    void isEditorChanged();
    void currentSelectedChanged();
    void keywordChanged();
    void modelTypeChanged();
    void docTypeChanged();
    void menuTypeChanged();
    void selectIsFileChanged();
    void selectIsLovesChanged();
    void actionProgressChanged();
    void actionWordsChanged();

protected:
    // Emits the selection-derived signals after a change of m_selectedItems.
    void announceSelection();
    // "Select all" of this list (AllGathering), over its own pages (see
    // GatheredList): a list whose chosen set needs no pages answers
    // canFetchMore() false, and "all" then holds at once.
    void toggleAll() { m_gathering.toggle(); }
    bool allChosen() const override { return m_gathering.holds(); }
    // Every item is selected and no page is left to fetch: what a head box
    // shows ticked.
    bool coversAll() const { return m_gathering.covers(); }
    // After any change of the selection: a row left out ends "all".
    void checkAll() { m_gathering.check(); }
    // Rows that came in without an insertion of rows (a page that grew the
    // rows there were) are selected while "all" holds.
    void keepAll() { m_gathering.keep(); }
    // A page of a gathering failed: "all" ends, said with reason; false when
    // no gathering was under way (the list says the failure itself).
    bool gatheringFailed(const QString& reason) { return m_gathering.failed(reason); }
    // The page a gathering asked for has come, with more behind it: the next
    // is asked now (rowsAfter: the rows once this page is in); false when the
    // gathering does not ask it.
    bool gatherAhead(int rowsAfter) { return m_gathering.askAhead(rowsAfter); }
    // Every page the list took in, even one whose items were all held already.
    void pageTaken()
    {
        ++m_pagesTaken;
        m_gathering.pageTaken();
        m_pageAgain->pageIn();
    }
    // Whether the page that has just come in leaves the selection as it is:
    // while "all" holds, and for the page a gathering asked for even when
    // the user ended "all" meanwhile (an untick stays the user's choice).
    bool pageKeepsChoice() const { return m_gathering.keepsChoice(); }
    int selectedCount() const override { return selectionNow().size(); }
    bool everyRowSelected() const override { return m_selectedItems.size() >= rowCount(); }
    // An answer of this kind drops the selection; a page that comes in under
    // "select all" is selected instead, and one a gathering asked for keeps
    // what the user left chosen.
    bool dropsSelection(OperType kind) const { return kind != OT_Page || !pageKeepsChoice(); }
    // The selection now, in ascending row order; rows no longer in the list
    // are left out. The base knows no records: only the row-to-id map.
    HeldSelection selectionNow() const override;
    // A held row is made the current row, selected as a right click selects it.
    void selectHeldRow(int row) override;
    // The selection becomes these rows, keyed by their ids.
    void selectRows(const QList<int>& rows) override;
    // The files of ids that are listed become the selection again (a refused
    // action keeps the choice).
    virtual void chooseAgain(const QList<qint64>& ids);
    // The same by identity: by default the items of ids; a list whose
    // entries go by path chooses them by theirs.
    virtual void chooseAgain(const BatchedAction::Items& items);

    // The reading of a batched action's outcome (ListReading) and of "select
    // all" (GatheredList): the list's own pages, and its items by identity
    // (by default the ids of its rows).
    QSet<ItemIdentity> readingItems() const override;
    void readFromStart() override { refreshData(); }
    bool pageLeft() const override { return canFetchMore(QModelIndex()); }
    void askPage() override { fetchMore(QModelIndex()); }
    bool pageOut() const override { return m_isLoading; }
    int pagesTaken() const override { return m_pagesTaken; }
    // A held file reads as its map form.
    QVariantMap heldRecordMap(const QVariant& record) const override;
    // The selection now over rows, the list's files: each selected row's
    // id and a copy of its file; and the id of the file at row.
    HeldSelection heldFiles(const QList<ZrFileInfo>& rows) const;
    static QVariant fileIdAt(const QList<ZrFileInfo>& rows, int row)
    {
        return row >= 0 && row < rows.size() ? QVariant(qlonglong(rows.at(row).id)) : QVariant();
    }
    // The outcome of this list's batched actions: after a refusal it reads
    // the list again, sends again what is still there and says what was done.
    BatchedAction& batched() { return *m_batched; }
    // A page of the list's own failed while an action is under way: the
    // action's words end it, the rows stay, and the page is asked again once
    // it has ended (true). False: the list says the failure itself.
    bool pageFailedUnderAction();
    // Deletes chosen as a batched action: call asks the device service to
    // delete a batch of it (false: nothing went out), then sent shows that it
    // is on its way (the device's loading or the list's own). False when
    // nothing went out.
    using DeleteCall = std::function<bool(ZandorilDevice& zr, const BatchedAction::Items& keys)>;
    bool startDelete(const BatchedAction::Items& chosen, const DeleteCall& call,
                     const std::function<void(ZandorilDevice& zr)>& sent);
    // The outcome's reading of its own (ListReading::newReading): a list of
    // this kind made by its invokable constructor, set as this one is
    // (settleLike), bound to the same service, which no view shows.
    ListReading* newReading(QObject* parent, std::function<void()> pageIn) override;
    void endReading() override;
    bool canRead() const override { return onlineAt(m_zr.data()); }
    int entriesRead() const override { return rowCount(); }
    qint64 sourceTotal() const override { return -1; }
    // A list made for a reading takes what its pages go by from the list shown.
    virtual void settleLike(const BaseListModel& shown);
    bool isReading() const { return m_readingOnly; }
    // A batched action has ended: the rows become those of whole (a list of
    // this kind read whole, since its last request or before a first one
    // done whole), where it is given, and the items that left go. Nothing by
    // default.
    virtual void actionSettled(const BatchedAction::Items& /*left*/, BaseListModel* /*whole*/) {}
    // What an operation acts on (chosen()), as files: the snapshot actOn runs
    // it on, else the selection now.
    FileSelection acting() const { return FileSelection(chosen()); }

    // A page's entries that held (the rows, unless the page replaces them)
    // has not: each entry is held once, whatever a page brings again (the
    // listing moved under the paging, or a device that repeats itself).
    // Marks the listing moved when it leaves any out, and a new one on replace.
    // heldIds: the ids of held's rows told apart by id, where they are kept.
    QList<ZrFileInfo> newEntries(const QList<ZrFileInfo>& held, const QList<ZrFileInfo>& page, bool replace,
                                 const QSet<qint64>* heldIds = nullptr);
    // The same for entries of another kind, told apart by key(entry) (an
    // empty key tells nothing apart).
    template <typename Entry, typename Key>
    QList<Entry> newEntriesBy(const QList<Entry>& held, const QList<Entry>& page, bool replace, Key key);
    // The total a page's answer gives (first: the listing's first page). The
    // list's own changes (a new folder, rows deleted) are in m_fileNum: any
    // other difference is the source's, and marks the listing moved.
    void takeTotal(qint64 total, bool first);
    // The rows are not the listing as its source counts it: it moved under
    // the paging, or its total differs from the rows.
    bool listingDiffers() const;
    // Since its first page, the listing moved under the paging: an entry
    // came again, the total changed, or a page came empty before the end.
    bool m_listingMoved = false;

private:
    // newEntriesBy's end: left entries of the page were held already.
    void entriesLeftOut(int left, bool replace);
    // The device service took a batch of an operation of this list.
    void batchTaken(ZR_HANDLE handle, int done, int asked);
    ActionCover* m_cover = nullptr; // a child: the action's progress and words
    bool m_readingOnly = false; // made for a reading: no view shows it
    PageAgain* m_pageAgain = nullptr; // a child: a page failed under an action
    AllGathering m_gathering{this, *this};
    int m_pagesTaken = 0; // a failed page is not one

protected:
    QPointer<QObject> m_zr;
    BatchedAction* m_batched = nullptr; // a child of the list
    QPointer<QObject> m_thumb;
    std::atomic<int> m_working{0};
    bool m_hasMore = true;
    bool m_isLoading = false;
    int m_pageNo = 1;
    int m_loadNum = 0;
    int m_pageSize = kPageSize;
    qint32 m_fileNum = 0;
    bool m_isEditor = false;
    QMap<int, qint64> m_selectedItems;
    qint32 m_currentSelected = 0;
    bool m_firstMore = true;
    QString m_keyword;
    Common::FileType m_modelType = Common::FT_ALL;
    Common::DocType m_docType = Common::DT_ALL;
    int m_menuType = 0;
};

template <typename Entry, typename Key>
QList<Entry> BaseListModel::newEntriesBy(const QList<Entry>& held, const QList<Entry>& page, bool replace, Key key)
{
    pageTaken();
    bool moved = false;
    const QList<Entry> fresh = unheldEntries(replace ? QList<Entry>() : held, page, key, moved);
    entriesLeftOut(page.size() - fresh.size(), replace);
    return fresh;
}
