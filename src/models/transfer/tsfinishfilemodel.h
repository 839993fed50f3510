#pragma once

#include "finishfileinfo.h"
#include "transferlistmodel.h"

#include <QtCore/QList>

class QVFinishManager;

// The finished tab's list (QML: TSFinishFileModel): finished uploads and
// downloads of the current user and device, newest first, page by page; rows
// leave the history (the files stay on disk) and open with the desktop. A
// transfer that finishes while the list is open comes in on top (the list is
// read again). The selection, the counts and "select all" are the transfer
// lists' (TransferListModel): "Clear selected" clears the rows chosen when its
// question opened, whatever moved since.
class TSFinishFileModel : public TransferListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
public:
    enum Roles {
        FileTypeRole = Qt::UserRole + 1, // 257
        FileNameRole,
        FileSizeRole,
        StatusRole,
        DTimeRole,
        SavePathRole,
        SelectedRole, // 263
    };

    explicit TSFinishFileModel(QObject* parent = nullptr);

    QObject* zr() const;
    void setZr(QObject* reader);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void deleteSelect();
    Q_INVOKABLE void deleteItem(int itemIndex);
    // Each returns the words to show when nothing on this computer opened it
    // (empty when the desktop took it, or for a row outside the list).
    Q_INVOKABLE QString openFile(int itemIndex);
    Q_INVOKABLE QString openLocation(int itemIndex);

    // The local path a row opens: the saved file of a download, the source of
    // an upload; with folderOnly, the folder holding it (a folder row itself).
    static QString localPath(const FinishFileInfo& row, bool folderOnly);

public slots:
    void rGetFinishFileList(bool rs, QList<FinishFileInfo> listData);
    void rDeleteAll(bool rs);
    void rDeleteFinishFiles(bool rs, QList<FinishFileInfo> listData);
    // A transfer finished: the list is read again with it.
    void rFinishAdded() { resetData(); }
    void rFinishFileAll(ZR_HANDLE ask, bool rs, QList<FinishFileInfo> rows) { takeAll(ask, rs, rows); }

signals:
    void zrChanged();

protected:
    int rowFId(int row) const override { return m_rows.at(row).fId; }
    QVariant recordOfRow(int row) const override { return QVariant::fromValue(m_rows.at(row)); }
    int selectedRole() const override { return SelectedRole; }
    void requestRows(int offset, int count) override;
    void requestCounts() override;
    void requestAll(ZR_HANDLE ask) override;
    void dataCheck() override;

private:
    void takePage(const QList<FinishFileInfo>& rows);
    void removeRowAt(int row);

    QList<FinishFileInfo> m_rows;
};
