#pragma once

#include "models/file/filelistmodel.h"
#include "types/extlink.h"

// Links shown through the file-list roles, on the folder list. Registered for
// QML; no page fills it, so its list stays empty unless code sets one.
class MyExtlinkListModel : public FileListModel {
    Q_OBJECT

public:
    using FileListModel::FileListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Its rows are links, never the folder list's files: a view attached to it
    // does not page a device folder into rows it does not show.
    bool isFileModel() const override { return false; }
    Q_INVOKABLE bool canFetchMore(const QModelIndex& parent) const override
    {
        Q_UNUSED(parent)
        return false;
    }
    // Nothing to page, whoever asks.
    Q_INVOKABLE void fetchMore(const QModelIndex& parent) override { Q_UNUSED(parent) }

    // The current folder, as the file lists keep it; setting it announces nothing.
    QVariantMap my() const override { return m_my.toJSValue(); }
    void setMy(QVariantMap map) override { m_my.fromJSValue(map); }

    void setLinks(const QList<Extlink>& links);

protected:
    // Its items are the links given, whole: "select all" ticks them, by the
    // device's link id, and neither pages nor gathers a folder again.
    bool changedWhileGathered() const override { return false; }
    bool gatherAgain() override { return false; }
    qint64 sourceTotal() const override { return m_links.size(); }
    HeldSelection selectionNow() const override;
    QVariant idOfRow(int row) const override;
    QVariantMap heldRecordMap(const QVariant& record) const override;

private:
    QList<Extlink> m_links;
    Extlink m_current;   // held, not read
};
