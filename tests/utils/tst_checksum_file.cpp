// The checksum task against the md5sum command on a large file, and how soon a
// stop takes effect.
#include "recorder.h"
#include "utils/filemd5asyn.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtTest/QtTest>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Pseudo-random bytes written for real (not a hole), so both sides read data.
// Returns why it could not, or an empty string.
QString writeRandomFile(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    uint32_t state = 2463534242u;
    for (qint64 done = 0; done < bytes;) {
        for (int i = 0; i < chunk.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            chunk[i] = char(state);
        }
        const qint64 n = qMin<qint64>(chunk.size(), bytes - done);
        if (f.write(chunk.constData(), n) != n)
            return f.errorString();
        done += n;
    }
    return f.flush() ? QString() : f.errorString();
}

// Runs an action from inside the run after each block, with the block's index,
// and records the byte count after every block it saw.
class HookedTask : public FileMd5Asyn {
public:
    explicit HookedTask(std::function<void(HookedTask&, int)> action) : m_action(std::move(action)) {}
    std::vector<qint64> seen() const
    {
        QMutexLocker l(&m_lock);
        return m_seen;
    }

protected:
    void blockDone(qint64 done, qint64 size) override
    {
        Q_UNUSED(size)
        int index = 0;
        {
            QMutexLocker l(&m_lock);
            m_seen.push_back(done);
            index = int(m_seen.size()) - 1;
        }
        m_action(*this, index);
    }

private:
    std::function<void(HookedTask&, int)> m_action;
    mutable QMutex m_lock;
    std::vector<qint64> m_seen;
};

QString runOnce(FileMd5Asyn& task, const QString& path)
{
    // The result is emitted on a pool thread.
    Recorder results(&task, &FileMd5Asyn::resultFileMd5);
    task.md5(path);
    if (!QTest::qWaitFor([&results] { return !results.isEmpty(); }, 60000))
        return QStringLiteral("<no result>");
    QThreadPool::globalInstance()->waitForDone(10000);
    results.settle();
    return results.size() == 1 ? results.at(0).at(0).toString()
                               : QStringLiteral("<%1 results>").arg(results.size());
}

} // namespace

class TstChecksumFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QThreadPool::globalInstance()->setMaxThreadCount(3);
    }

    void agreesWithMd5sum()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("md5sum"));
        if (tool.isEmpty())
            QSKIP("md5sum is not installed");
        // 50 MB and a few bytes, so the last block is a short one.
        const QString path = m_dir.filePath("fifty.bin");
        QCOMPARE(writeRandomFile(path, qint64(50) * 1000 * 1000 + 77), QString());
        QProcess md5sum;
        md5sum.start(tool, {path});
        QVERIFY(md5sum.waitForFinished(60000));
        QCOMPARE(md5sum.exitCode(), 0);
        const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));
        QCOMPARE(expected.size(), 32);

        FileMd5Asyn task;
        task.setAutoDelete(false);
        QCOMPARE(runOnce(task, path), expected);
    }

    void stopTakesEffectWithinOneBlock_data()
    {
        QTest::addColumn<int>("stopAt"); // index of the block during which stop() is called
        QTest::addColumn<int>("blocks"); // file size in blocks
        QTest::newRow("first block") << 0 << 8;
        QTest::newRow("middle block") << 3 << 8;
        QTest::newRow("after the last block, before the end test") << 7 << 8;
    }
    void stopTakesEffectWithinOneBlock()
    {
        QFETCH(int, stopAt);
        QFETCH(int, blocks);
        const qint64 block = FileMd5Asyn::blockSize();
        const QString path = m_dir.filePath("stop.bin");
        QCOMPARE(writeRandomFile(path, block * blocks), QString());

        HookedTask task([stopAt](HookedTask& self, int index) {
            if (index == stopAt)
                self.stop();
        });
        task.setAutoDelete(false);
        QCOMPARE(runOnce(task, path), QStringLiteral("-1"));
        // Not one block is read after the stop.
        const std::vector<qint64> seen = task.seen();
        QCOMPARE(int(seen.size()), stopAt + 1);
        for (int i = 0; i < int(seen.size()); ++i)
            QCOMPARE(seen[size_t(i)], block * (i + 1));
    }

    void shrinkingFileGivesNoDigest()
    {
        // The file loses its tail while it is hashed: a digest of the part read
        // would pass for the file's own, so the run reports a failure.
        const qint64 block = FileMd5Asyn::blockSize();
        const QString path = m_dir.filePath("shrink.bin");
        QCOMPARE(writeRandomFile(path, block * 4), QString());
        HookedTask task([path, block](HookedTask&, int index) {
            if (index == 0)
                QFile::resize(path, block + 10);
        });
        task.setAutoDelete(false);
        QCOMPARE(runOnce(task, path), QString());
        QCOMPARE(task.seen().size(), size_t(2)); // the short block, then the end
    }
};

QTEST_MAIN(TstChecksumFile)
#include "tst_checksum_file.moc"
