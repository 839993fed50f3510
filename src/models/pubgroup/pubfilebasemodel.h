#pragma once

#include "models/pubgroup/filerowsmodel.h"
#include "protocols/apibase.h"
#include "protocols/createpubdirresp.h"
#include "types/pubgroup.h"

// The files of one folder of a public group and everything a member does to
// them by right: download, new folder, rename (keeping the extension),
// delete, move inside the group and copy elsewhere, each on the files its
// menu or dialog was opened on (actOn). Listing is the derived list's.
class PubFileBaseModel : public FileRowsModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
    Q_PROPERTY(QVariantMap my READ my WRITE setMy NOTIFY myChanged)
    Q_PROPERTY(QVariantMap parentModel READ parentModel NOTIFY parentChange)
    Q_PROPERTY(QVariantMap groupInfo READ groupInfo WRITE setGroupInfo NOTIFY groupInfoChanged)
    Q_PROPERTY(bool isAuth READ isAuth NOTIFY isAuthChanged)
public:
    explicit PubFileBaseModel(QObject* parent = nullptr);

    bool isSort() const { return m_isSort; }
    void setIsSort(bool isSort);
    int sortType() const { return m_sortType; }
    void setSortType(int sortType);
    QVariantMap my() const { return m_my.toJSValue(); }
    void setMy(const QVariantMap& my);
    QVariantMap parentModel() const;
    QVariantMap groupInfo() const { return m_group.toJsonValue(); }
    void setGroupInfo(const QVariantMap& map);
    void settleLike(const BaseListModel& shown) override;
    bool isAuth() const { return m_group.isAuth(); }

    Q_INVOKABLE void openFileItem(int itemIndex) override;
    Q_INVOKABLE void newFolder(QString name) override;
    Q_INVOKABLE void fileRename(QString newName) override;
    Q_INVOKABLE void fileDelete() override;
    Q_INVOKABLE QVariantList getSelectFolderIds() override;
    Q_INVOKABLE void fileMove(qint64 targetId, QString serialNo) override;
    Q_INVOKABLE void fileCopyTo(QVariantMap folderMap) override;
    // The name a rename sends: a file keeps the extension of its old name.
    static QString renamedName(const ZrFileInfo& file, const QString& newName);
    // The name the rename dialog offers for the file a snapshot holds
    // (selectionSnapshot()): its name without its extension.
    Q_INVOKABLE QString editableName(const QVariant& held) const;

signals:
    void isSortChanged();
    void sortTypeChanged();
    void myChanged();
    void parentChange();
    void groupInfoChanged();
    void isAuthChanged();
    // The device refused a change to the group's files: the user's right in
    // the group may have been lowered since the page read it.
    void changeRefused();

public slots:
    void onModifyPubDirOrFile(ZR_HANDLE handle, APIBase resp, QString newFileName);
    void onDeletePubDirOrFile(ZR_HANDLE handle, APIBase resp);
    void onMoviePubDirOrFile(ZR_HANDLE handle, APIBase resp, QList<qint64> rmFileIds);
    void onFileCopy(ZR_HANDLE handle, APIBase resp);
    void onCreatePubDir(ZR_HANDLE handle, CreatePubDirResp resp);

protected:
    void bind(bool service) override;
    int downloadKind() const override { return 6; }
    bool sessionOverlay() const override { return true; }
    // Those files left the folder: removed, totals lowered, the folder reloaded when
    // only a short list would remain of a longer folder.
    void filesGone(const QList<qint64>& ids);
    bool failed(const APIBase& resp);
    // The outcome of a batched action took the answer (and ends the action);
    // a refusal may mean a lowered right, so the page hears of it.
    bool outcomeTook(const BatchedAction::Answer& answer);

    ZrFileInfo m_my;
    PubGroup m_group;
    bool m_isSort = false;
    int m_sortType = 3;
    // What the outstanding delete and rename named (their answers name nothing).
    QList<qint64> m_deleteIds;
    qint64 m_renameId = 0;
};
