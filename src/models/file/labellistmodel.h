#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/createlabelresp.h"
#include "protocols/deletelabelresp.h"
#include "protocols/findlabelfileresp.h"
#include "protocols/findlabelresp.h"
#include "protocols/getlabelfilelistresp.h"
#include "protocols/getlabellistresp.h"
#include "protocols/updatelabelresp.h"
#include "types/labelinfo.h"

#include <functional>

// Without a label: the user's labels (create, rename, delete, move to the safe
// box). With one: the files attached to it, with the folder list's operations.
class LabelListModel : public FileListModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit LabelListModel(QObject* parent = nullptr);
    ~LabelListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;

    QVariantMap my() const override { return m_label.toJSValue(); }
    void setMy(QVariantMap my) override;
    void settleLike(const BaseListModel& shown) override;
    bool isFileModel() const override { return m_label.id != 0; }
    Q_INVOKABLE QVariantMap get(int row) override;
    Q_INVOKABLE QList<int> getSelectIds() const;
    Q_INVOKABLE void newLabel(QString name) override;
    Q_INVOKABLE void renameLabel(QString name) override;
    Q_INVOKABLE void deleteLabel() override;
    Q_INVOKABLE void fileAddToLabel(QList<int> labelIds) override;
    Q_INVOKABLE void fileDelFromLabel(qint64 labelId) override;
    Q_INVOKABLE void fileMoveToSafeBox() override;
    Q_INVOKABLE void resetData() override;
    Q_INVOKABLE void refreshData() override;
    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int row, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int row) override;
    bool isAll() const override;
    qint64 loadFileNum() const override { return isFileModel() ? m_list.size() : m_labels.size(); }
    bool isCheck() const override { return !m_selectedItems.isEmpty(); }
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    QVariantMap heldRecordMap(const QVariant& record) const override;
    void stateChanged(OperType kind) override;
    int removeItems(const QMap<int, qint64>& rows) override;
    int removeItem(qint64 id) override;
    void bind(bool service) override;
    void unbind() override {}
    const QList<LabelInfo>& labels() const { return m_labels; }
    // Label mode: the label counts count more (or, negative, fewer) files.
    void countFiles(qint64 labelId, qint64 delta);

public slots:
    void rLabelList(ZR_HANDLE handle, GetLabelListResp resp);
    void rLabelFilelist(ZR_HANDLE handle, qint64 labelId, GetLabelFileListResp resp);
    void rSearchLabellist(ZR_HANDLE handle, QString keyword, FindLabelResp resp);
    void rSearchLabelFilelist(ZR_HANDLE handle, qint64 labelId, QString keyword, FindLabelFileResp resp);
    void rLabelCreate(ZR_HANDLE handle, QString name, CreateLabelResp resp);
    void rLabelRename(ZR_HANDLE handle, qint64 labelId, QString name, UpdateLabelResp resp);
    void rLabelDelete(ZR_HANDLE handle, QMap<int, qint64> labelIds, DeleteLabelResp resp);
    void rLabelRelateHere(ZR_HANDLE handle, QMap<int, qint64> rows, QList<int> labelIds, RelateLabelResp resp);
    void rDelLabelRelateHere(ZR_HANDLE handle, QMap<int, qint64> rows, qint64 labelId, DelRelateLabelResp resp);
    void rNewFolderHere(ZR_HANDLE handle, qint64 parentId, QString dirName, bool isSafeBox, CreateDirResp resp);
    void rLabelFilelist2(ZR_HANDLE handle, qint64 labelId, qint64 dirId, qint64 pageNo, qint64 pageCount,
                         GetLabelFileListResp resp);
    void rFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder,
                             AddToSafetyBoxResp resp);

private:
    bool isLabelType() const { return m_modelType == Common::FT_Tag; }
    void fetchLabels();
    void fetchLabelFiles();
    void fetchRefused();
    void takeLabels(const QList<LabelInfo>& labels, qint64 totalPages, qint64 total);
    void announceAllSelected();
    // After page 1 replaced the rows: the current row moved to the label
    // current before, or to none when it is gone.
    void currentAgain(qint64 current);
    qint64 labelIdAt(int row) const;
    // Files taken off this label (or put on another) leave the list.
    void leftLabel(const QMap<int, qint64>& rows, const APIBase& resp, OperType kind);
    // The next page of the label being moved into the safe box.
    void askMovePage();
    // Runs act on every label list (label mode) of this model's device: what
    // one page changes in a label's files, the label lists show at once, the
    // one under a label's file page included.
    void forLabelLists(const std::function<void(LabelListModel*)>& act);

    LabelInfo m_label;
    QList<LabelInfo> m_labels;
    qint64 m_safeBoxTarget = -1;
    // The label being moved into the safe box, the files gathered so far and
    // the page asked for next.
    qint64 m_moveLabel = 0;
    QMap<int, qint64> m_moveFiles;
    qint64 m_movePage = 1;
    // File mode: rows that left this label's list since the last operation ended.
    int m_filesLeft = 0;
};
