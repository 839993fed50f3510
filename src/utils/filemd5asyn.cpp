#include "filemd5asyn.h"

#include "utils/handoff.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include <unistd.h>

FileMd5Asyn::FileMd5Asyn()
    : QObject(nullptr)
{
}

FileMd5Asyn::~FileMd5Asyn()
{
}

void FileMd5Asyn::md5(QString path)
{
    m_filePath = path;
    m_stop = false;
    // The pool's queue hands the worker over.
    handoff::give(this);
    QThreadPool::globalInstance()->start(this);
}

void FileMd5Asyn::md5Here(QString path)
{
    m_filePath = path;
    m_stop = false;
    run();
}

void FileMd5Asyn::stop()
{
    qCDebug(lcUtils) << "FileMd5Asyn::stop(): -----------------------------------start";
    m_stop = true;
    qCDebug(lcUtils) << "FileMd5Asyn::stop(): -----------------------------------end";
}

void FileMd5Asyn::dispose(std::unique_ptr<FileMd5Asyn>& worker, bool running)
{
    if (!worker || !running)
        return;
    worker->stop();
    if (QThreadPool::globalInstance()->tryTake(worker.get()))
        return;
    FileMd5Asyn* left = worker.release();
    connect(left, &FileMd5Asyn::resultFileMd5, left, [left] { left->deleteLater(); });
}

void FileMd5Asyn::blockDone(qint64, qint64)
{
}

void FileMd5Asyn::run()
{
    handoff::take(this);
    QFile file(m_filePath);
    // A file of the client's own folders is read through the folder's held
    // descriptor, as the client made it, or not at all where the one door
    // refuses it; any other (the user's) by its path.
    const OwnFolders::Place at = OwnFolders::place(m_filePath);
    const int own = at.refused() ? -1 : at.held() ? PrivateFile::openRead(m_filePath) : -2;
    // Unbuffered: blocks go straight from the file into the one reused buffer.
    const QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    if (own == -1 || !(own >= 0 ? file.open(own, mode, QFileDevice::AutoCloseHandle) : file.open(mode))) {
        if (own >= 0 && !file.isOpen())
            ::close(own);
        qCDebug(lcUtils) << "FileMd5Asyn::run - file open error.";
        emit resultFileMd5(QString());
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    const qint64 size = file.size();
    QByteArray buffer(int(qMin(blockSize(), qMax<qint64>(size, 1))), Qt::Uninitialized);
    qint64 done = 0;
    while (true) {
        if (m_stop) {
            qCDebug(lcUtils) << "FileMd5Asyn::run(): -----------------------------------break";
            break;
        }
        const qint64 left = size - done;
        if (left <= 0)
            break;
        const qint64 got = file.read(buffer.data(), qMin<qint64>(buffer.size(), left));
        if (got <= 0)
            break;   // read error, or the file shrank while it was read
        hash.addData(buffer.constData(), int(got));
        done += got;
        blockDone(done, size);
        if (done == size)
            break;
    }
    file.close();
    if (m_stop) {
        emit resultFileMd5(QStringLiteral("-1"));
        return;
    }
    if (done != size) {
        // A digest of part of the file would pass for the file's own.
        qCDebug(lcUtils) << "FileMd5Asyn::run - file read error." << done << "of" << size;
        emit resultFileMd5(QString());
        return;
    }
    const QString digest = QString::fromLatin1(hash.result().toHex());
    emit resultFileMd5(digest);
}
