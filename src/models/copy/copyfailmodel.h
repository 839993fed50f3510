#pragma once

#include "models/file/allgathering.h"
#include "models/file/basemodel.h"
#include "protocols/apibase.h"
#include "protocols/copyfilefaillistsresp.h"
#include "protocols/copyfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>

class ZandorilDevice;

// The copy tasks the device could not finish, paged, with retry and delete of
// one task or of a selection.
class CopyFailModel : public BaseModel, public GatheredList {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(qint64 fileNum READ fileNum NOTIFY fileNumChanged)
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    enum Roles {
        FileTypeRole = 257,
        FileNameRole = 258,
        FileInfoRole = 259,
        FileNumRole = 260,
        ErrorMsgRole = 261,
        SelectedRole = 262,
    };

    explicit CopyFailModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    qint64 fileNum() const { return m_fileNum; }
    // Ticked only once select all has checked the list against the device.
    bool isAll() const { return m_gathering.covers(); }
    bool isCheck() const { return !m_selected.isEmpty(); }
    bool fetchingAll() const override { return m_gathering.fetching(); }
    void cancelAll() override { m_gathering.cancel(); }

    Q_INVOKABLE int count() const { return m_rows.size(); }
    Q_INVOKABLE void resetData();
    Q_INVOKABLE void allSelect();
    Q_INVOKABLE void clearSelect();
    Q_INVOKABLE void multiSelect(int itemIndex);
    Q_INVOKABLE void singleTry(int itemIndex);
    Q_INVOKABLE void singleDel(int itemIndex);
    Q_INVOKABLE void batchTry();
    Q_INVOKABLE void batchDel();

    // The copy-target text and the failure text of a task.
    static QString targetText(const CopyFileInfo& task);
    static QString errorText(int failcode);

signals:
    void zrChanged();
    void fileNumChanged();
    void isAllChanged();
    void isCheckChanged();

public slots:
    void onCopyFileFailLists(ZR_HANDLE handle, CopyFileFailListsResp respData);
    void onRetryCopyTask(ZR_HANDLE handle, APIBase respData, QMap<int, qint64> selectItems);

protected:
    // The ticked tasks, by curOperId: what the batch buttons act on.
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    void selectRows(const QList<int>& rows) override;
    // What "select all" (m_gathering) reads of the list.
    bool pageLeft() const override { return canFetchMore(QModelIndex()); }
    void askPage() override { fetchMore(QModelIndex()); }
    bool pageOut() const override { return m_busy; }
    bool allChosen() const override { return m_gathering.holds(); }
    int selectedCount() const override { return selectionNow().size(); }
    bool everyRowSelected() const override { return m_selected.size() >= m_rows.size(); }
    // Pages are asked by number: a task that leaves the list while the next
    // page is on its way moves one task of that page onto the page before.
    // The device's count of the list tells it, or a task that comes twice.
    qint64 sourceTotal() const override { return m_fileNum; }
    bool changedWhileGathered() const override { return m_listingMoved || m_fileNum != m_rows.size(); }
    bool gatherAgain() override;

private:
    ZandorilDevice* device() const;
    void loadData();
    void send(bool retry, const QMap<int, qint64>& tasks);
    void selectionChanged(int first, int last);
    void removeTasks(const QList<qint64>& ids);
    // The chosen tasks (chosen()) as the commands name them.
    QMap<int, qint64> chosenTasks() const;

    QPointer<QObject> m_zr;
    bool m_bound = false;
    QList<CopyFileInfo> m_rows;
    QMap<int, qint64> m_selected;
    qint64 m_fileNum = 0;
    bool m_hasMore = false;
    bool m_busy = false;
    bool m_resetting = false;
    // Since the first page, a page brought a task again or another count.
    bool m_listingMoved = false;
    int m_pageNo = 1;
    AllGathering m_gathering{this, *this};
};
