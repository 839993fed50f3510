#include "recorder.h"
#include "utils/filemd5asyn.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtTest/QtTest>

// The checksum task runs on the global pool and reports through a queued signal.
class TstChecksum : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Runs task on path and checks its single result.
    static void checkResult(FileMd5Asyn& task, const QString& path, const QString& expected, bool stopAtOnce = false)
    {
        // The result is emitted on a pool thread.
        Recorder results(&task, &FileMd5Asyn::resultFileMd5);
        task.md5(path);
        if (stopAtOnce)
            task.stop();
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 20000);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        results.settle();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.at(0).at(0).toString(), expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QThreadPool::globalInstance()->setMaxThreadCount(3);
    }

    void digest_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("one block") << QByteArray(4096, 'b');
        QTest::newRow("block and one") << QByteArray(4097, 'c');
        QByteArray mixed;
        for (int i = 0; i < 3 * 1024 * 1024 + 11; ++i)
            mixed.append(char((i * 131) ^ (i >> 7)));
        QTest::newRow("3 MiB and a bit") << mixed;
    }
    void digest()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath("digest.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), qint64(content.size()));
        f.close();
        FileMd5Asyn task;
        task.setAutoDelete(false);
        checkResult(task, path, QString(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()));
        // The same job serves the next file too.
        checkResult(task, path, QString(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()));
    }

    void missingFile()
    {
        FileMd5Asyn task;
        task.setAutoDelete(false);
        checkResult(task, m_dir.filePath("nope"), QString());
    }

    void cancel()
    {
        // 256 MiB of hole: hashing it takes far longer than the stop call right
        // after the start, so the run always sees the flag.
        const QString path = m_dir.filePath("large.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.resize(qint64(256) * 1024 * 1024));
        f.close();
        FileMd5Asyn task;
        task.setAutoDelete(false);
        checkResult(task, path, QString("-1"), true);
        // A new start after a cancel clears the flag and completes.
        const QString small = m_dir.filePath("small.bin");
        QFile s(small);
        QVERIFY(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write("abc");
        s.close();
        checkResult(task, small, QString("900150983cd24fb0d6963f7d28e17f72"));
    }

    void resultArrivesOnOwnerThread()
    {
        const QString path = m_dir.filePath("thread.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("abc");
        f.close();
        FileMd5Asyn task;
        task.setAutoDelete(false);
        QThread* seen = nullptr;
        connect(&task, &FileMd5Asyn::resultFileMd5, this, [&seen] { seen = QThread::currentThread(); });
        task.md5(path);
        QTRY_VERIFY_WITH_TIMEOUT(seen != nullptr, 10000);
        QCOMPARE(seen, QThread::currentThread());
        QThreadPool::globalInstance()->waitForDone(5000);
    }
};

QTEST_MAIN(TstChecksum)
#include "tst_checksum.moc"
