#pragma once

// A file list as the media windows see the one they are opened from: its rows
// by get(row) (get(-1): the file the user opened), its service object and
// thumbnail cache in zr and thumb, and whether it lists a link's own files.

#include "types/zrfileinfo.h"

#include <QtCore/QAbstractListModel>

class FileListFixture : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr MEMBER service)
    Q_PROPERTY(QObject* thumb MEMBER thumbs)
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : files.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return QVariant();
        return files.value(index.row()).name;
    }

    Q_INVOKABLE QVariantMap get(int row) const
    {
        const int r = row < 0 ? opened : row;
        return r >= 0 && r < files.size() ? files.at(r).toJSValue() : QVariantMap();
    }
    Q_INVOKABLE bool modeExtlink() const { return linkFiles; }
    Q_INVOKABLE bool deviceMode() const { return asDevice; }

    QList<ZrFileInfo> files;
    int opened = 0;
    bool linkFiles = false;
    bool asDevice = true;
    QObject* service = nullptr;
    QObject* thumbs = nullptr;
};

// A record of a file of the list: id, name (typed by its suffix) and checksum.
inline ZrFileInfo listedFile(qint64 id, const QString& name)
{
    ZrFileInfo file;
    file.id = id;
    file.name = name;
    file.isFile = !name.endsWith(QLatin1Char('/'));
    if (!file.isFile)
        file.name.chop(1);
    file.fileMd5 = QStringLiteral("md5-%1").arg(id);
    file.mediaType();
    return file;
}
