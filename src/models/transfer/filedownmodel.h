#pragma once

#include "downfileinfo.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

class SingleFileDownManager;

// Downloads one document from a file page through a single-file fetcher and
// opens it with the desktop once it is saved (QML: FileDownModel).
class FileDownModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* down READ down WRITE setDown NOTIFY downChanged)
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
public:
    explicit FileDownModel(QObject* parent = nullptr);

    QObject* down() const;
    void setDown(QObject* down);
    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);

    // value: the map form of a file entry.
    Q_INVOKABLE void start(QVariantMap value);
    Q_INVOKABLE void pause();

    // Whether a saved file may be opened by itself: only documents are.
    static bool isDocument(const QString& fileName);

signals:
    void downChanged();
    void zrChanged();
    void sDownProgress(float pval);
    void sDownFinish();
    void sDownFail(QString msg);
    // Saved, but nothing on this computer opened it: msg says so and where it is.
    void sOpenFail(QString msg);
    void sDownPause();

private slots:
    void onProgress(DownFileInfo fileInfo);
    void onFinish(DownFileInfo fileInfo);
    void onPause(DownFileInfo fileInfo);
    void onError(DownFileInfo fileInfo);

private:
    QPointer<SingleFileDownManager> m_down;
    QPointer<QObject> m_zr;
    // The download this model started; reports of any other are not its own.
    qint64 m_fileId = 0;
    bool m_active = false;
};
