#pragma once

#include "models/file/basemodel.h"
#include "types/extlink.h"
#include "types/zrfileinfo.h"

#include <QtCore/QSet>

// Links shown through the file-list roles. Registered for QML; no page fills
// it, so its list stays empty unless code sets one.
class MyExtlinkListModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(QVariantMap my READ my WRITE setMy)

public:
    enum Roles {
        FileNameRole = Qt::UserRole + 1,
        FileSizeRole = Qt::UserRole + 3,
        FileTimeRole = Qt::UserRole + 4,
        FileTypeRole = Qt::UserRole + 6,
        FileThumbUrlRole = Qt::UserRole + 7,
        FileIsLoveRole = Qt::UserRole + 8,
        FileIsShareRole = Qt::UserRole + 9,
        FileIsLabelRole = Qt::UserRole + 10,
        SelectedRole = Qt::UserRole + 12,
    };

    using BaseModel::BaseModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool isFileModel() const { return false; }

    // The current folder, as the file lists keep it; setting it announces nothing.
    QVariantMap my() const { return m_folder.toJSValue(); }
    void setMy(const QVariantMap& map) { m_folder.fromJSValue(map); }

    void setLinks(const QList<Extlink>& links);
    void setSelected(int row, bool on);

private:
    QList<Extlink> m_links;
    Extlink m_current;   // held, not read
    QSet<int> m_selection;
    ZrFileInfo m_folder;
};
