#include "filemd5asyn.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

FileMd5Asyn::FileMd5Asyn()
    : QObject(nullptr)
{
}

FileMd5Asyn::~FileMd5Asyn()
{
    qDebug() << "~~~~~~~FileMd5Asyn():" << m_filePath;
}

void FileMd5Asyn::md5(QString path)
{
    m_filePath = path;
    m_stop = false;
    QThreadPool::globalInstance()->start(this);
}

void FileMd5Asyn::stop()
{
    qDebug() << "FileMd5Asyn::stop(): -----------------------------------start";
    m_stop = true;
    qDebug() << "FileMd5Asyn::stop(): -----------------------------------end";
}

void FileMd5Asyn::run()
{
    qDebug() << "FileMd5Asyn::run() filePath:" << m_filePath;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "file open error.";
        emit resultFileMd5(QString());
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QCryptographicHash hash(QCryptographicHash::Md5);
    const qint64 size = file.size();
    qint64 done = 0;
    while (true) {
        if (m_stop) {
            qDebug() << "FileMd5Asyn::run(): -----------------------------------break";
            break;
        }
        const qint64 left = size - done;
        if (left <= 0)
            break;
        const QByteArray block = file.read(qMin<qint64>(4096, left));
        if (block.isEmpty())
            break;   // the file shrank while it was read: end the loop
        hash.addData(block);
        done += block.size();
        if (done == size)
            break;
    }
    file.close();
    if (m_stop) {
        emit resultFileMd5(QStringLiteral("-1"));
        return;
    }
    const QString digest = QString::fromLatin1(hash.result().toHex());
    qDebug() << "Result md5:" << digest << "time:" << timer.elapsed() << "/ms "
             << "filePath:" << m_filePath << "--------------";
    emit resultFileMd5(digest);
}
