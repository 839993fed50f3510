#pragma once

#include "finishfileinfo.h"
#include "keptchoice.h"
#include "models/file/basemodel.h"
#include "pagecursor.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>

class QVFinishManager;

// The finished tab's list (QML: TSFinishFileModel): finished uploads and
// downloads of the current user and device, newest first, page by page; rows
// leave the history (the files stay on disk) and open with the desktop. A
// transfer that finishes while the list is open comes in on top (the list is
// read again). The selection is held by row id: "Clear selected" clears the
// rows chosen when its question opened (selectionSnapshot(), actOn()),
// whatever moved since; a reload or Refresh keeps the rows chosen, and
// "select all" chooses every row, those not read yet too.
class TSFinishFileModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
    Q_PROPERTY(int totalNum READ totalNum NOTIFY totalNumChanged)
    Q_PROPERTY(int loadNum READ loadNum NOTIFY loadNumChanged)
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
    static constexpr int kPageSize = 30;

    explicit TSFinishFileModel(QObject* parent = nullptr);

    QObject* zr() const;
    void setZr(QObject* reader);
    bool isAll() const
    {
        return !m_rows.isEmpty() && m_select.size() >= m_rows.size() && m_kept.awayCount() == 0 && !m_cursor.more();
    }
    int selectNum() const { return m_select.size() + m_kept.awayCount(); }
    bool isCheck() const { return selectNum() > 0; }
    int totalNum() const { return m_total; }
    int loadNum() const { return m_rows.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    Q_INVOKABLE void refershData() { resetData(); }
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void deleteSelect();
    Q_INVOKABLE void deleteItem(int itemIndex);
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void singleSelect(int itemIndex);
    Q_INVOKABLE void multiSelect(int itemIndex);
    // Each returns the words to show when nothing on this computer opened it
    // (empty when the desktop took it, or for a row outside the list).
    Q_INVOKABLE QString openFile(int itemIndex);
    Q_INVOKABLE QString openLocation(int itemIndex);

    // The local path a row opens: the saved file of a download, the source of
    // an upload; with folderOnly, the folder holding it (a folder row itself).
    static QString localPath(const FinishFileInfo& row, bool folderOnly);

public slots:
    void rGetTotalNum(bool rs, int num);
    void rGetFinishFileList(bool rs, QList<FinishFileInfo> listData);
    void rDeleteAll(bool rs);
    void rDeleteFinishFiles(bool rs, QList<FinishFileInfo> listData);
    // A transfer finished: the list is read again with it.
    void rFinishAdded() { resetData(); }

signals:
    void zrChanged();
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();
    void totalNumChanged();
    void loadNumChanged();

protected:
    // The selected rows in row order: row, fId and a copy of the record;
    // then those chosen before a reload and not read again yet (row -1).
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectHeldRow(int row) override { selectRows({row}); }
    void selectRows(const QList<int>& rows) override;

private:
    void resetData();
    void loadPage();
    void takePage(const QList<FinishFileInfo>& rows);
    void dataCheck();
    void emitSelection();
    void selectionChanged(int first, int last);
    void removeRowAt(int row);

    QPointer<QVFinishManager> m_reader;
    QList<FinishFileInfo> m_rows;
    QMap<int, qint64> m_select; // row index -> the row's fId
    PageCursor m_cursor{kPageSize};
    KeptChoice m_kept;
    int m_total = 0;
    bool m_wanted = false; // a view asked for rows
};
