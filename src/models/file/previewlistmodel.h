#pragma once

#include "storages/zandoril.h"
#include "storages/thumb/thumbinfo.h"
#include "types/zrfileinfo.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

class NetworkShare;
class ZandorilThumb;

// The model of the picture viewer: the pictures of the file list the user
// opened a picture from, each with its small thumbnail for the strip, and the
// selected picture, whose medium or original picture it asks of the thumbnail
// cache. It tells the window what to show (mediumChanged, restDefultImg), when
// to show the loading view and which toast to show, and can queue the selected
// picture for download.
class PreviewListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* thumb READ thumb WRITE setThumb NOTIFY thumbChanged)
    Q_PROPERTY(qint64 currentSelected READ currentSelected WRITE setCurrentSelected NOTIFY currentSelectedChanged)
    Q_PROPERTY(QVariantMap currentInfo READ currentInfo WRITE setCurrentInfo NOTIFY currentInfoChanged)
    Q_PROPERTY(bool isOriginal READ isOriginal WRITE setIsOriginal NOTIFY isOriginalChanged)
    Q_PROPERTY(bool needDownload READ needDownload NOTIFY needDownloadChanged)
public:
    enum PreviewListRole {
        FileMediaTypeRole = 0,
        FilePictureThumbUrlRole = Qt::UserRole,
        FilePictureMediumUrlRole,
    };
    Q_ENUM(PreviewListRole)

    explicit PreviewListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* zr() const { return m_zr; }
    // Attaches the file list: its pictures are added to the rows.
    void setZr(QObject* zr);
    QObject* thumb() const { return m_thumb; }
    void setThumb(QObject* thumb) { m_thumb = thumb; }
    qint64 currentSelected() const { return m_selected; }
    // Selects picture i; before the first or past the last only a toast.
    void setCurrentSelected(qint64 i);
    QVariantMap currentInfo() const;
    void setCurrentInfo(const QVariantMap& info);
    bool isOriginal() const { return m_isOriginal; }
    void setIsOriginal(bool original);
    // False only for the files of a share link opened as a device.
    bool needDownload() const;

    Q_INVOKABLE void download(const QString& savePath);
    // Shows the original picture, fetching it first when it is not cached.
    Q_INVOKABLE void quickOriginal();
    // Drops the pending picture requests and every row.
    Q_INVOKABLE void reset();

    QList<ZrFileInfo> rows() const { return m_rows; }

public slots:
    void rThumbFinished(ThumbInfo info, int code, QString msg);
    void rAddDownFiles(ZR_HANDLE handle, bool rs);

signals:
    void zrChanged();
    void thumbChanged();
    void currentSelectedChanged();
    void currentInfoChanged();
    void isOriginalChanged();
    void needDownloadChanged();
    void showLoading();
    void cancelLading();
    // Also declared without a level, for pages that bind either form; QML
    // handlers take the last declared, the one with the level.
    void notifyStatus(int code, QString message);
    // level: ToastLevel (0 information, 1 success, 2 error).
    void notifyStatus(int code, QString message, int level);
    // Clear the picture shown.
    void restDefultImg();
    // Show this picture.
    void mediumChanged(QVariant url);

private:
    ZandorilThumb* thumbService() const;
    bool hasSelection() const { return m_selected >= 0 && m_selected < m_rows.size(); }
    QUrl thumbUrl(const ZrFileInfo& file) const;
    // The selected picture at medium size (or the original when cached), and
    // the original; empty while fetched.
    QUrl mediumPicture(bool& original) const;
    QUrl originalPicture() const;
    void connectSources();

    ZrHandle m_handle;
    QPointer<QObject> m_zr;
    QPointer<QObject> m_thumb;
    QPointer<QObject> m_service;
    int m_selected = 0;
    bool m_isOriginal = false;
    QList<ZrFileInfo> m_rows;
};
