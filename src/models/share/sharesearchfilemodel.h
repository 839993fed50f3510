/*
 * A share list driven by a search word, which has to be set before loadData; paging and the file
 * operations come from ShareBaseModel.
 */
#pragma once

#include "models/share/sharebasemodel.h"
#include "protocols/findsharefileresp.h"

// Shared files whose name holds a keyword; nothing is asked for without one.
class ShareSearchFileModel : public ShareBaseModel {
    Q_OBJECT
    Q_PROPERTY(QString keyValue READ keyValue WRITE setKeyValue NOTIFY keyValueChanged)
public:
    Q_INVOKABLE explicit ShareSearchFileModel(QObject* parent = nullptr);

    QString keyValue() const { return m_keyValue; }
    void setKeyValue(const QString& keyValue);
    void loadData() override;
    void settleLike(const BaseListModel& shown) override;

signals:
    void keyValueChanged();

public slots:
    void onFindShareFile(ZR_HANDLE handle, FindShareFileResp dataRsp);

protected:
    void bind(bool service) override;

private:
    // While this is empty, loadData sends nothing and marks the list as having no more pages.
    QString m_keyValue;
};
