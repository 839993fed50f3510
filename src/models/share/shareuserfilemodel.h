/*
 * Declares a share listing narrowed to one access id. Both properties announce through
 * isSelfChanged, so a new access id also makes a binding on isSelf read again.
 */
#pragma once

#include "models/share/sharebasemodel.h"
#include "protocols/getusersharefileresp.h"

// The files one user shares; nothing is asked for before the user is set.
class ShareUserFileModel : public ShareBaseModel {
    Q_OBJECT
    Q_PROPERTY(QString accessId READ accessId WRITE setAccessId NOTIFY isSelfChanged)
    Q_PROPERTY(bool isSelf READ isSelf NOTIFY isSelfChanged)
public:
    Q_INVOKABLE explicit ShareUserFileModel(QObject* parent = nullptr);

    QString accessId() const { return m_accessId; }
    void setAccessId(const QString& accessId);
    bool isSelf() const;
    bool canFetchMore(const QModelIndex& parent) const override;
    void loadData() override;
    void settleLike(const BaseListModel& shown) override;

signals:
    void isSelfChanged();

public slots:
    void onGetUserShareFile(ZR_HANDLE handle, GetUserShareFileResp dataRsp);

protected:
    void bind(bool service) override;

private:
    QString m_accessId;
    // Kept apart from m_accessId, whose empty initial value cannot by itself tell an id never set
    // from one set to empty.
    bool m_accessIdSet = false;
};
