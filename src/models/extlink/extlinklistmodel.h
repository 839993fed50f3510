#pragma once

#include "models/extlink/extlinks.h"
#include "models/file/basemodel.h"
#include "protocols/delexternallinkresp.h"
#include "protocols/devicesharegetinforesp.h"
#include "protocols/devicesharegettokenresp.h"
#include "protocols/getexternallinklistresp.h"
#include "types/extlink.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>

#include <optional>

class ZandorilDevice;
class ZandorilExtlink;

// Share links page by page: the user's own links on the open device (device
// mode, through the device service) or the links the user received and added
// by address (link mode, through the link service and its local table).
class ExtlinkListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(bool deviceMode READ deviceMode WRITE setDeviceMode NOTIFY deviceModeChanged)
    Q_PROPERTY(qint64 totalNum READ totalNum NOTIFY totalNumChanged)
    Q_PROPERTY(qint64 loadNum READ loadNum NOTIFY loadNumChanged)
    Q_PROPERTY(qint64 selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        UrlRole,
        OwnerRole,
        CreateTimeRole,
        SelectedRole,
        UserVisitTimeRole,
        ResVisitTimeRole,
    };
    static constexpr int kPageSize = 60;
    // What the next page request carries.
    ZR_HANDLE pageHandle() const { return m_pages.value(); }

    explicit ExtlinkListModel(QObject* parent = nullptr);
    ~ExtlinkListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    bool deviceMode() const { return m_deviceMode; }
    void setDeviceMode(bool on);
    qint64 totalNum() const { return m_total; }
    qint64 loadNum() const { return m_links.size(); }
    qint64 selectNum() const { return validRow(m_selected) ? 1 : 0; }
    bool isSort() const { return m_isSort; }
    void setIsSort(bool on);
    int sortType() const { return m_sortType; }
    void setSortType(int type);

    Q_INVOKABLE void addExtlink(QString url);
    Q_INVOKABLE void checkExtlink(QString url, QString code);
    Q_INVOKABLE void operateShare(int index);
    Q_INVOKABLE void shareExtlink(QString type);
    // Removes the link at index; under actOn (a question's answer), the links
    // held, by id, wherever the list has moved them.
    Q_INVOKABLE void operateRemove(int index);
    Q_INVOKABLE void operateCopy(int index);
    Q_INVOKABLE void resetData();
    Q_INVOKABLE void singleSelect(int itemIndex, bool isFocus);
    Q_INVOKABLE void singleSelect(int itemIndex) { singleSelect(itemIndex, false); }
    Q_INVOKABLE QVariantMap get() const;
    // Opening the link at index needs its code asked for again (no keychain
    // kept it): asks (extractedCodeExtlink) and returns true; codeChecked
    // follows once the code is right.
    Q_INVOKABLE bool askCode(int index);

    // The address a share action opens ("weibo" or "qq"; empty for another
    // type), every value percent-encoded into its query.
    static QUrl shareUrl(const Extlink& link, const QString& type);

signals:
    void zrChanged();
    void deviceModeChanged();
    void totalNumChanged();
    void loadNumChanged();
    void selectNumChanged();
    void isSortChanged();
    void sortTypeChanged();
    // A received link needs its extraction code; value is its map form.
    void extractedCodeExtlink(QVariantMap value);
    // A link whose code was asked for again opens with it.
    void codeChecked(QVariantMap link);
    // The answer to a code given for the link shareId: the prompt closes when
    // ok, else stays open with message.
    void codeAnswered(QString shareId, bool ok, QString message);
    void showShareAlert(QVariantMap info, QImage img);

public slots:
    void rDeviceShareGetInfo(ZR_HANDLE handle, DeviceShareGetInfoResp resp, QString url);
    void rDeviceShareGetToken(ZR_HANDLE handle, DeviceShareGetTokenResp resp, QString code);
    void rGetExtlinkList(ZR_HANDLE handle, Extlinks page);
    // The link service could not keep an added link: it stays open in this
    // run, and the user is told it will be gone at the next start.
    void rAddExtlink(ZR_HANDLE handle, int code, QString message);
    void rGetExtlinkList2(ZR_HANDLE handle, GetExternalLinkListResp resp);
    void rDelExternalLink(ZR_HANDLE handle, DelExternalLinkResp resp);

protected:
    // The selected link, held by its id: the device's link id (own links) or
    // its address (received links).
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override { return validRow(row) ? idOf(m_links.at(row)) : QVariant(); }
    void selectHeldRow(int row) override { singleSelect(row, true); }
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    bool validRow(int row) const { return row >= 0 && row < m_links.size(); }
    QVariant idOf(const Extlink& link) const;
    // Deletes the link (on the device, or from the stored table) and takes
    // its row out, found by id; false when it could not be sent.
    bool removeLink(const Extlink& link);
    void loadData();
    // A page the device service would not send (offline): the wait ends and says so.
    void pageRefused();
    void dataCheck();
    void insertFirst(const Extlink& link);
    void selectRow(int row);
    ZandorilExtlink* linkService() const;
    ZandorilDevice* deviceService() const;

    // Pages carry a handle of their own, renewed by a reload: a page asked for
    // before it is not appended to the new rows. Other requests carry the
    // model's, which a reload leaves alone.
    ZrHandle m_pages;
    QPointer<QObject> m_zr;
    QList<QMetaObject::Connection> m_wiring;
    QList<Extlink> m_links;
    int m_selected = -1;
    // The link the share dialog was opened for: its actions act on it,
    // whatever the list reloads or selects meanwhile.
    std::optional<Extlink> m_sharing;
    bool m_more = true;
    bool m_loading = false;
    bool m_reloading = false;
    qint64 m_total = 0;
    int m_offset = 0;
    bool m_isSort = false;
    int m_sortType = 0;
    int m_queryType = 0;
    Extlink m_pending;
    bool m_reopening = false;   // m_pending is a listed link whose code is asked for again
    // The pending link is being checked with the code its address carries.
    bool m_codeFromLink = false;
    bool m_deviceMode = false;
};
