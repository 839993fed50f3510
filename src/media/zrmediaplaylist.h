#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QVariant>

// The playlist of the player window: the videos, the music, or both, of the
// file list the user opened a file from, and the selected row. Selecting a row
// is what makes the window play it; the window moves the selection with next()
// and previous(), by a double click and when a file has ended.
class ZrMediaPlayList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* thumb READ thumb WRITE setThumb NOTIFY thumbChanged)
    Q_PROPERTY(qint64 currentSelected READ currentSelected WRITE setCurrentSelected NOTIFY currentSelectedChanged)
    Q_PROPERTY(QVariantMap currentInfo READ currentInfo WRITE setCurrentInfo NOTIFY currentInfoChanged)
    Q_PROPERTY(QVariant medium READ medium WRITE setMedium NOTIFY mediumChanged)
    Q_PROPERTY(PlayType pType READ pType WRITE setPType NOTIFY pTypeChanged)
public:
    // Flags: which media the list holds.
    enum PlayType { LNone = 0, LVideo = 2, LMusic = 4, ALL = 6 };
    Q_ENUM(PlayType)
    enum MediaPlayListRole {
        FileMediaTypeRole = 0,
        FileNameRole = Qt::UserRole,
        FileUrlRole,
        FileCheckedRole,
    };
    Q_ENUM(MediaPlayListRole)

    explicit ZrMediaPlayList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    // Fills the list from the file list model, by pType; the selection stays.
    void setZr(QObject* zr);
    QObject* thumb() const { return m_thumb; }
    void setThumb(QObject* thumb) { m_thumb = thumb; }
    qint64 currentSelected() const { return m_selected; }
    // Selects row i (again, when it already is); outside the rows nothing happens.
    void setCurrentSelected(qint64 i);
    QVariantMap currentInfo() const;
    // Selects the first row that is the same file as the map.
    void setCurrentInfo(const QVariantMap& info);
    QVariant medium() const { return QVariant(); }
    void setMedium(const QVariant&) { emit mediumChanged(); }
    PlayType pType() const { return m_pType; }
    void setPType(PlayType type);

    // Puts a local file (a file URL) or a file map first and selects it.
    Q_INVOKABLE void add(const QVariant& info);
    // The next row; on the last row nothing changes (no wrap).
    Q_INVOKABLE void next();
    // The row before; on the first row that row again.
    Q_INVOKABLE void previous();

    QList<ZrFileInfo> rows() const { return m_rows; }

signals:
    void zrChanged();
    void thumbChanged();
    void currentSelectedChanged();
    void currentInfoChanged();
    void mediumChanged();
    void pTypeChanged();
    // Declared for the pages' shared feedback handlers; the list has nothing to report.
    void showLoading();
    void cancelLading();
    // Also declared without a level, for pages that bind either form; QML
    // handlers take the last declared, the one with the level.
    void notifyStatus(int code, QString message);
    void notifyStatus(int code, QString message, int level);

private:
    QObject* m_zr = nullptr;
    QObject* m_thumb = nullptr;
    QObject* m_service = nullptr; // kept with the list, not used
    int m_selected = 0;
    PlayType m_pType = LNone;
    QList<ZrFileInfo> m_rows;
};
