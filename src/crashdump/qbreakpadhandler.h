#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>

struct QBreakpadHandlerPrivate;

// The crash-dump handler: once a dump folder is set, a crash of the process
// writes a minidump there; the dumps found there can be posted to an upload
// address. One per process, through Singleton<QBreakpadHandler>::instance().
// Nothing in the client installs it.
class QBreakpadHandler : public QObject {
    Q_OBJECT
public:
    QBreakpadHandler();
    ~QBreakpadHandler() override;

    static QString version();
    // Whether this build carries the crash library; without it setDumpPath
    // installs nothing.
    static bool crashLibraryAvailable();
    // Whether name is one the crash library gives its dumps.
    static bool isDumpName(const QString& name);

    // Installs the crash handler for the folder (relative paths are taken from
    // the executable's folder). A later call moves the handler to the new folder.
    void setDumpPath(const QString& path);
    QString dumpPath() const;
    // True while a crash handler is installed.
    bool isInstalled() const;

    QString uploadUrl() const;
    // Kept only when valid and not empty.
    void setUploadUrl(const QUrl& url);

    // Names of the "*.dmp" files in the dump folder, by name ignoring case.
    QStringList dumpFileList() const;

public slots:
    // Posts every dump of the folder to the upload address, each with its own
    // uploader; a dump is deleted once the server accepted it.
    void sendDumps();

private:
    std::unique_ptr<QBreakpadHandlerPrivate> d;
};
