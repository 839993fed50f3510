#pragma once

#include "protocols/apibase.h"
#include "protocols/copyfilelistsresp.h"
#include "storages/zandoril.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class ZandorilDevice;

// The summary of the copies the device runs by itself: how many are left and
// whether the latest failed. The copy banner of the device page polls it.
class CopyFileModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY hasFileChanged)
    Q_PROPERTY(int fileNum READ fileNum NOTIFY fileNumChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY isErrorChanged)
public:
    explicit CopyFileModel(QObject* parent = nullptr);

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    bool hasFile() const { return m_hasFile; }
    int fileNum() const { return m_fileNum; }
    bool isError() const { return m_isError; }
    void setIsError(bool isError);

    // Asks for the summary. One request is out at a time: a call while one is
    // out is kept and sent once its answer is in, since that answer may
    // predate a copy just started.
    Q_INVOKABLE void loadData();
    // Asks the device to cancel every running copy.
    Q_INVOKABLE void stopAllCopyFile();

signals:
    void zrChanged();
    void hasFileChanged();
    void fileNumChanged();
    void isErrorChanged();

public slots:
    void onCopyFileLists(ZR_HANDLE handle, CopyFileListsResp respData);
    void onCleanCopyFileLists(ZR_HANDLE handle, APIBase respData);
    void onFileCopy(ZR_HANDLE handle, APIBase resp);
    void onRetryCopyTask(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems);

public:
    // What this model's requests carry.
    ZR_HANDLE handle() const { return m_handle.value(); }

private:
    ZandorilDevice* device() const;
    void setHasFile(bool hasFile);

    ZrHandle m_handle;
    QPointer<QObject> m_zr;
    bool m_hasFile = false;
    int m_fileNum = 0;
    bool m_isError = false;
    bool m_busy = false;
    bool m_again = false;
};
