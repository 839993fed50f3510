#pragma once

#include "models/file/filelistmodel.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/usbdeletefileresp.h"

#include <QtCore/QPointer>

class DiskListModel;

// The All page's folder list: folders of the disk chosen in the page's disk
// list, listed by offset with the user's sort choice; a Samba share entry
// opens a level of the same list in Samba mode, listed by path.
class AllListModel : public FileListModel {
    Q_OBJECT
    Q_PROPERTY(QVariant diskModel READ diskModel WRITE setDiskModel NOTIFY diskModelChanged)
    Q_PROPERTY(QVariantMap parentModel READ parentModel NOTIFY myChanged)
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
public:
    Q_INVOKABLE explicit AllListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE void fileDelete() override;
    Q_INVOKABLE void fileCopyTo2(qint64 saveDirId, QString diskSerial) override;
    void bind(bool service) override;
    QString diskNo() const override;

    QVariant diskModel() const;
    void setDiskModel(const QVariant& model);
    // The current folder as a destination folder map: where dropped files go.
    QVariantMap parentModel() const;
    bool isSort() const { return m_isSort; }
    void setIsSort(bool sort);
    int sortType() const { return m_sortType; }
    void setSortType(int type);
    void settleLike(const BaseListModel& shown) override;
    bool isSambaModel() const { return m_my.isSamba; }
    // A share's listing carries no total: fileNum counts the rows loaded,
    // and a "select all" reads the share once more to confirm what it
    // gathered (its entries told apart by path).
    qint64 sourceTotal() const override { return sambaMode() ? -1 : m_fileNum; }

signals:
    void diskModelChanged();
    void isSortChanged();
    void sortTypeChanged();

public slots:
    void rGetDisk(ZR_HANDLE handle, int code, bool hasData);
    void rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp resp);
    void rSambCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                         CopySambToDeviceResp resp);
    void rUsbDelteFile(ZR_HANDLE handle, QList<QString> fileNames, UsbDeleteFileResp resp);

protected:
    bool confirmsByReadingAgain() const override { return sambaMode(); }

private:
    bool sambaMode() const { return m_modelType == Common::FT_Samb; }
    void fetchFolder();
    void fetchSamba();

    QPointer<DiskListModel> m_disks;
    bool m_isSort = false;
    int m_sortType = 3;
};
