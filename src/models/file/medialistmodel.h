#pragma once

#include "models/file/baselistmodel.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfileresp.h"
#include "storages/thumb/thumbinfo.h"

#include <QtCore/QList>
#include <QtCore/QSet>

class GroupListModel;

// The files of one day of a date-grouped media list. Its group creates it,
// fills it and hands it every result that touches its rows; the section keeps
// its own selection and coordinates it with the other days through the group.
// It sends nothing itself.
class MediaListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(QString sectionName READ sectionName WRITE setSectionName NOTIFY sectionNameChanged)
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)
public:
    explicit MediaListModel(QObject* parent = nullptr);
    ~MediaListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;

    Q_INVOKABLE void refreshData() override;
    Q_INVOKABLE void search(QString keyword) override;
    Q_INVOKABLE QVariantMap get(int row) override;
    Q_INVOKABLE void allSelect() override;
    Q_INVOKABLE void singleSelect(int row, bool isFocus = false) override;
    Q_INVOKABLE void multiSelect(int row) override;

    // What a section cannot do alone answers so; the group's operations are
    // the ones that reach the device.
    Q_INVOKABLE void newFolder(QString name) override;
    Q_INVOKABLE void switchView() override;
    Q_INVOKABLE void back() override;
    Q_INVOKABLE void switchDisk() override;
    Q_INVOKABLE void sortRow() override;
    Q_INVOKABLE void fileOpen() override;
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

    bool isAll() const override;
    void setCurrentSelected(qint64 row) override;
    void setMenuType(int type) override;
    int previews(QList<ZrFileInfo>& out, Common::MediaType type) override;
    int removeItem(qint64 fileId) override;
    int removeItems(const QMap<int, qint64>& rows) override;
    void stateChanged(OperType kind) override;
    // An answered operation's files leave the selection; what was selected
    // since stays. True when the selection changed.
    bool forget(const QSet<qint64>& fileIds);
    QList<ZrFileInfo> selectedFileInfos() const;
    // Its day's group chooses again the files it lists.
    void chooseAgain(const QList<qint64>& ids) override { BaseListModel::chooseAgain(ids); }
    const QList<ZrFileInfo>& rows() const { return m_rows; }

    QString sectionName() const { return m_sectionName; }
    void setSectionName(const QString& name);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);

signals:
    void sectionNameChanged();
    void groupIndexChanged();

public slots:
    // Results handed over by the group (which has compared the handle).
    void rMediaFilelist(ZR_HANDLE handle, QList<ZrFileInfo> files);
    void rFileRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool flag, ModifyFileResp resp);
    void rDirRename(ZR_HANDLE handle, qint64 fileId, QString newName, bool flag, ModifyDirResp resp);
    // Both return how many of the rows were still listed and left.
    int rFileDelete(ZR_HANDLE handle, QMap<int, qint64> rows);
    int rFileMoveToSafeBox(ZR_HANDLE handle, QMap<int, qint64> rows);
    void rFileCollect(ZR_HANDLE handle, QMap<int, qint64> rows, bool flag);
    void rShareFileToAll(ZR_HANDLE handle, QMap<int, qint64> rows);
    void rShareFileToUsers(ZR_HANDLE handle, QMap<int, qint64> rows);
    void rThumbFinished(ThumbInfo info, int code, QString message);

private:
    GroupListModel* group() const;
    bool inRows(int row) const { return row >= 0 && row < m_rows.size(); }
    int rowOfId(qint64 fileId) const;
    QVariant idOfRow(int row) const override { return fileIdAt(m_rows, row); }
    void renamed(qint64 fileId, const QString& newName, const QString& filePath);
    // The placeholder after an operation's answer; the selection is the group's to settle.
    void showState();
    // Marks every row of the given file ids and announces role.
    void markIds(const QMap<int, qint64>& rows, int role, const std::function<void(ZrFileInfo&)>& mark);
    void announceAll(int role);
    void tellGroup();
    void unsupported();
    // The notice of an operation the section answers itself.
    void selectionNotice();

    int m_groupIndex = 0;
    QString m_sectionName;
    QList<ZrFileInfo> m_rows;
};
