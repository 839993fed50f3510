/*
 * A share list bound to one folder: the map given to my is kept as a ZrFileInfo, which supplies
 * both the id to ask for and the answer of isSelf.
 */
#pragma once

#include "models/share/sharebasemodel.h"
#include "protocols/getusersharefilesfordirresp.h"

// The contents of one shared folder.
class ShareUserDirModel : public ShareBaseModel {
    Q_OBJECT
    Q_PROPERTY(QVariantMap my READ my WRITE setMy NOTIFY isSelfChanged)
    Q_PROPERTY(bool isSelf READ isSelf NOTIFY isSelfChanged)
public:
    Q_INVOKABLE explicit ShareUserDirModel(QObject* parent = nullptr);

    QVariantMap my() const { return m_my.toJSValue(); }
    void setMy(const QVariantMap& my);
    bool isSelf() const;
    void loadData() override;
    void settleLike(const BaseListModel& shown) override;

signals:
    // Notifies for my as well, since isSelf is worked out from it.
    void isSelfChanged();

public slots:
    void onGetUserShareFilesForDir(ZR_HANDLE handle, GetUserShareFilesForDirResp dataRsp);

protected:
    void bind(bool service) override;

private:
    ZrFileInfo m_my;
};
