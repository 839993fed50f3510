#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/checksafetyboxpwdresp.h"
#include "protocols/checksafetyboxresp.h"
#include "protocols/getsafetyboxlistresp.h"
#include "protocols/removefromsafetyboxresp.h"
#include "protocols/searchdirpathresp.h"
#include "protocols/setsafetyboxpwdresp.h"

// The safe box: finds whether a password is set, has one set or entered, then
// lists, searches and changes the safe box's folders.
class SafeBoxListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(SafePhase safePhase READ safePhase WRITE setSafePhase NOTIFY safePhaseChanged)
public:
    enum SafePhase {
        SP_Normal = 0,
        SP_Startup = 1,
        SP_Verify = 2,
        SP_Empty = 3,
        SP_List = 4,
    };
    Q_ENUM(SafePhase)

    Q_INVOKABLE explicit SafeBoxListModel(QObject* parent = nullptr);

    SafePhase safePhase() const { return m_phase; }
    void setSafePhase(SafePhase phase);

    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE void safeSetPassword(QString pass, QString next);
    Q_INVOKABLE void safeAuthPassword(QString pass);
    Q_INVOKABLE void newFolder(QString name) override;
    using FileListModel::fileMove;
    Q_INVOKABLE void fileMove(qint64 dirId, QString diskSerial) override;
    Q_INVOKABLE void fileMoveInSafeBox(qint64 dirId, QString diskSerial);
    Q_INVOKABLE void fileDownload(QString savePath) override;
    bool checkPassword(QString& pass, const QString& confirm);
    bool isFileModel() const override { return false; }
    void stateChanged(OperType kind) override;
    void dataCheck() override;
    void bind(bool service) override;
    void unbind() override {}
    // A reading of the box is as open as the list shown.
    void settleLike(const BaseListModel& shown) override;

signals:
    void safePhaseChanged();

public slots:
    void safeBoxStartup();
    void rSetSafetyBoxPwd(ZR_HANDLE handle, QString old, QString pwd, int type, SetSafetyBoxPwdResp resp);
    void rCheckSafetyBoxPwd(ZR_HANDLE handle, QString pwd, CheckSafetyBoxPwdResp resp);
    void rCheckSafetyBox(ZR_HANDLE handle, CheckSafetyBoxResp resp);
    void rGetSafetyBoxList(ZR_HANDLE handle, qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize,
                           GetSafetyBoxListResp resp);
    void rSearchSafetyBoxFile(ZR_HANDLE handle, qint64 fileId, QString diskSerial, QString keyword,
                              SearchDirPathResp resp);
    void rRemoveFromSafetyBox(ZR_HANDLE handle, qint64 dirId, QString diskSerial, QMap<int, qint64> fileIds,
                              RemoveFromSafetyBoxResp resp);
    void rFileMoveToSafeBox2(ZR_HANDLE handle, QString diskNo, QMap<int, qint64> fileIds, qint64 targetFolder,
                             AddToSafetyBoxResp resp);

private:
    bool isOpen() const { return m_phase == SP_Empty || m_phase == SP_List; }
    // Opened by a password: the rows start again from the first page.
    void unlocked();
    // Rows the device took out of this folder, found by id.
    void moved(const QMap<int, qint64>& fileIds);

    SafePhase m_phase = SP_Normal;
};
