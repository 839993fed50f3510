#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

class QFileDialog;

// The desktop's chooser of files, or of one folder, for QML. It never blocks:
// open() shows it and chosen() reports the answer. In folder mode the folder
// selected in its list is the answer, or the folder shown when none is
// selected.
class FileChooser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool selectFolder READ selectFolder WRITE setSelectFolder NOTIFY selectFolderChanged)
    Q_PROPERTY(bool selectMultiple READ selectMultiple WRITE setSelectMultiple NOTIFY selectMultipleChanged)
    Q_PROPERTY(QUrl startFolder READ startFolder WRITE setStartFolder NOTIFY startFolderChanged)
    // The places the pages open it in: "home" and "desktop", as URLs.
    Q_PROPERTY(QVariantMap shortcuts READ shortcuts CONSTANT)
public:
    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool selectFolder() const { return m_selectFolder; }
    void setSelectFolder(bool selectFolder);
    bool selectMultiple() const { return m_selectMultiple; }
    void setSelectMultiple(bool selectMultiple);
    QUrl startFolder() const { return m_startFolder; }
    void setStartFolder(const QUrl& folder);
    QVariantMap shortcuts() const;

    // Shows the chooser (raises it when it shows already), or answers from
    // the test seam after the call returns, as the dialog would.
    Q_INVOKABLE void open();

signals:
    void titleChanged();
    void selectFolderChanged();
    void selectMultipleChanged();
    void startFolderChanged();
    // The chosen files, or the one chosen folder, as URLs; never empty.
    void chosen(QVariantList urls);
    void rejected();

private:
    void answer(const QList<QUrl>& urls);

    QString m_title;
    bool m_selectFolder = false;
    bool m_selectMultiple = false;
    QUrl m_startFolder;
    QPointer<QFileDialog> m_dialog;
};
