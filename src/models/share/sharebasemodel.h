#pragma once

#include "models/pubgroup/filerowsmodel.h"
#include "protocols/apibase.h"
#include "protocols/deletedirorfileresp.h"

// Files the device's users share with each other, paged by number: download,
// stop sharing, delete and copy of a selection. Each derived list asks for
// its own pages.
class ShareBaseModel : public FileRowsModel {
    Q_OBJECT
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
public:
    explicit ShareBaseModel(QObject* parent = nullptr);

    bool isSort() const { return m_isSort; }
    void setIsSort(bool isSort);
    void settleLike(const BaseListModel& shown) override;

    Q_INVOKABLE QVariantMap get(int itemIndex) override;
    Q_INVOKABLE void fileCancelShare() override;
    Q_INVOKABLE void fileDelete() override;
    Q_INVOKABLE void fileCopyTo(QVariantMap data) override;

signals:
    void isSortChanged();

public slots:
    void onShareFileToCancel(ZR_HANDLE handle, int code, QString message);
    void onFileDelete(ZR_HANDLE handle, QMap<int, qint64> selection, DeleteDirOrFileResp resp);
    void onFileCopy(ZR_HANDLE handle, APIBase resp);

protected:
    void bind(bool service) override;
    qint64 timeOf(const ZrFileInfo& file) const override
    {
        return file.shareTime > 0 ? file.shareTime : file.createTime;
    }
    int downloadKind() const override { return 1; }
    // A page by number: taken, the next page or the end, the total announced.
    void takePage(const APIBase& resp, const QList<ZrFileInfo>& rows, int totalPages, int total, const char* where);
    // Shows the list's overlay on the first page.
    void firstPageOverlay();

    bool m_isSort = false;
    // The files a cancel-share request named (its answer names none).
    QList<qint64> m_cancelIds;
};
