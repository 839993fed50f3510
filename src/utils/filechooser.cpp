#include "filechooser.h"

#include "utils/common.h"
#include "utils/logcategories.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>

FileChooser::FileChooser(QObject* parent)
    : QObject(parent)
{
}

FileChooser::~FileChooser()
{
    delete m_dialog.data();
}

void FileChooser::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void FileChooser::setSelectFolder(bool selectFolder)
{
    if (selectFolder == m_selectFolder)
        return;
    m_selectFolder = selectFolder;
    emit selectFolderChanged();
}

void FileChooser::setSelectMultiple(bool selectMultiple)
{
    if (selectMultiple == m_selectMultiple)
        return;
    m_selectMultiple = selectMultiple;
    emit selectMultipleChanged();
}

void FileChooser::setStartFolder(const QUrl& folder)
{
    if (folder == m_startFolder)
        return;
    m_startFolder = folder;
    emit startFolderChanged();
}

QVariantMap FileChooser::shortcuts() const
{
    auto place = [](QStandardPaths::StandardLocation where) {
        return QUrl::fromLocalFile(QStandardPaths::writableLocation(where));
    };
    return {{QStringLiteral("home"), place(QStandardPaths::HomeLocation)},
            {QStringLiteral("desktop"), place(QStandardPaths::DesktopLocation)}};
}

void FileChooser::open()
{
    const QVariant seam = Common().chooserAnswer();
    if (seam.isValid()) {
        QList<QUrl> urls;
        for (const QVariant& url : seam.toList())
            urls << url.toUrl();
        QTimer::singleShot(0, this, [this, urls] { answer(urls); });
        return;
    }
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new QFileDialog(nullptr, m_title);
    QFileDialog* dialog = m_dialog.data();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (m_selectFolder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(m_selectMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // A start folder that is not there (a desktop without a Desktop folder)
    // opens the home folder, not the process's working folder or the root.
    if (m_startFolder.isLocalFile())
        dialog->setDirectoryUrl(QFileInfo(m_startFolder.toLocalFile()).isDir() ? m_startFolder
                                                                               : QUrl::fromLocalFile(QDir::homePath()));
    // Application-modal: the window behind cannot change what it was asked for.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle())
        handle->setTransientParent(QGuiApplication::focusWindow());
    // What accept() took from the list: read later, the dialog may have
    // dropped its selection while closing.
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        answer(urls);
    });
    connect(dialog, &QFileDialog::rejected, this, &FileChooser::rejected);
    dialog->show();
    // The folder list takes the keys first: while the name field holds the
    // focus, a folder selected in the list never becomes the answer.
    for (const char* name : {"listView", "treeView"}) {
        auto* list = dialog->findChild<QAbstractItemView*>(QLatin1String(name));
        if (list && list->isVisible())
            list->setFocus();
    }
}

void FileChooser::answer(const QList<QUrl>& urls)
{
    QVariantList out;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        out << url;
        if (m_selectFolder || !m_selectMultiple)
            break;
    }
    qCDebug(lcUi) << "FileChooser::answer -" << m_title << out.size() << urls;
    if (out.isEmpty())
        emit rejected();
    else
        emit chosen(out);
}
