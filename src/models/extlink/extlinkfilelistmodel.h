#pragma once

#include "models/extlink/extlinkfilebasemodel.h"
#include "protocols/devicesharereportresp.h"
#include "protocols/getexterlinkreslistresp.h"

// The contents of one level of a share link, page by page, from the device
// service (own links) or the link service (received links), and the report of
// a received link.
class ExtlinkFileListModel : public ExtlinkFileBaseModel {
    Q_OBJECT
public:
    explicit ExtlinkFileListModel(QObject* parent = nullptr);

    void setZr(QObject* zr) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A level whose listing stopped at a failed page is not all there, however
    // many of its rows are ticked.
    bool isAll() const override { return !m_cutShort && ExtlinkFileBaseModel::isAll(); }
    Q_INVOKABLE void refreshData() override { resetData(); }
    Q_INVOKABLE void resetData() override;
    Q_INVOKABLE void reportExtlink(QString phone, int type, QString reason);

public slots:
    void rGetExterLinkResList(ZR_HANDLE handle, GetExterLinkResListResp resp);
    void rDeviceShareReport(ZR_HANDLE handle, DeviceShareReportResp resp);

protected:
    // A level gives no count that follows its changes: "select all" ends on a
    // reading again that names the same files (see AllGathering).
    bool changedWhileGathered() const override { return m_listingMoved; }
    bool gatherAgain() override;
    bool confirmsByReadingAgain() const override { return true; }

private:
    bool m_cutShort = false; // a page after the first failed: the rows end short
    // A reading again of "select all" is out: its pages gather here, and the
    // rows shown stay until it is whole.
    bool m_readingAgain = false;
    QList<ZrFileInfo> m_reading;
    void loadData();
    // A page of the list's rows, or of its reading again.
    void takePage(const QList<ZrFileInfo>& page, bool first);
    void takeReading(const QList<ZrFileInfo>& page, bool first);
    void dataCheck() override;
    // A level without rows whose listing failed: what happened, in the words
    // of its code (the network, a link no longer open) or the device's own.
    void showFailure(int code, const QString& message);
};
