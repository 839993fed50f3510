#pragma once

#include "downfileinfo.h"
#include "failfileinfo.h"
#include "models/file/basemodel.h"
#include "pagecursor.h"
#include "uploadfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class QVFinishManager;

// The failed files of one uploaded or downloaded folder (QML: TSFailListModel),
// paged from the list reader for the failed-files dialog.
class TSFailListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool isDown READ isDown WRITE setIsDown NOTIFY isDownChanged)
    Q_PROPERTY(QVariantMap task READ task WRITE setTask NOTIFY taskChanged)
public:
    enum Roles {
        FileTypeRole = Qt::UserRole + 1, // 257
        FileNameRole,
        FileSizeRole,
        ErrorMsgRole, // 260
    };
    static constexpr int kPageSize = 50;

    explicit TSFailListModel(QObject* parent = nullptr);

    QObject* zr() const;
    void setZr(QObject* reader);
    bool isDown() const { return m_isDown; }
    void setIsDown(bool isDown);
    // The folder row's map form, of the direction isDown names (set it first).
    QVariantMap task() const;
    void setTask(const QVariantMap& task);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    Q_INVOKABLE void resetData();

    template <typename Row>
    static FailFileInfo failOf(const Row& row, const QString& targetPath);

public slots:
    void rGetUploadFailFiles(bool rs, QList<UploadFileInfo> listData, int parentFId, int pageIndex);
    void rGetDownloadFailFiles(bool rs, QList<DownFileInfo> listData, int parentFId, int pageIndex);

signals:
    void zrChanged();
    void isDownChanged();
    void taskChanged();

private:
    // Whether an answer is for this list: its own direction and folder, and
    // the page it waits for.
    bool isMine(bool down, int parentFId, int pageIndex);
    void applyPage(const QList<FailFileInfo>& rows);

    QPointer<QVFinishManager> m_reader;
    bool m_bound = false;
    bool m_isDown = false;
    UploadFileInfo m_upFolder;
    DownFileInfo m_downFolder;
    QList<FailFileInfo> m_rows;
    PageCursor m_cursor{kPageSize};
};
