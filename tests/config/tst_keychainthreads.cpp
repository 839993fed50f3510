// The keychain used from several threads at once against a real secret
// service: share-link codes kept and read from threads of their own with event
// loops (as the link service and the download queue do) while the GUI thread
// runs the login form's reads and saves.
#include "privatekeyring.h"

#include "models/user/cconfig.h"
#include "storages/extlinkcodes.h"
#include "utils/credentialstore.h"
#include "utils/handoff.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 12;
constexpr int kWaitMs = 120000;

QString codeOf(int worker, int round)
{
    return QStringLiteral("%1%2").arg(QChar('a' + worker)).arg(round, 3, 10, QLatin1Char('0'));
}

QString shareOf(int worker, int round)
{
    return QStringLiteral("share-%1-%2").arg(worker).arg(round);
}

// A thread with an event loop of its own, as the services and queues have.
class Worker {
public:
    explicit Worker(int index)
        : m_index(index)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }
    ~Worker()
    {
        m_thread.quit();
        m_thread.wait();
    }
    // Keeps a code, reads an unknown one, and reads back its own earlier code
    // once this run's memory has forgotten it, each round.
    void start(QAtomicInt* finished, QAtomicInt* wrong)
    {
        handoff::queuedCall(&m_context, [this, finished, wrong] {
            for (int round = 0; round < kRounds; ++round) {
                ExtlinkCodes::remember(shareOf(m_index, round), codeOf(m_index, round));
                if (!ExtlinkCodes::code(QStringLiteral("unknown-%1-%2").arg(m_index).arg(round)).isEmpty())
                    wrong->ref();
                if (ExtlinkCodes::code(shareOf(m_index, round)) != codeOf(m_index, round))
                    wrong->ref();
            }
            finished->ref();
        });
    }

private:
    int m_index;
    QThread m_thread;
    QObject m_context;
};

} // namespace

class TstKeychainThreads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void linkCodesBesideTheLoginReads();

private:
    QTemporaryDir m_data;
    PrivateKeyring m_keyring;
};

void TstKeychainThreads::initTestCase()
{
    QVERIFY(m_data.isValid());
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    const QString why = m_keyring.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
}

void TstKeychainThreads::cleanupTestCase()
{
    m_keyring.stop();
}

void TstKeychainThreads::linkCodesBesideTheLoginReads()
{
    QAtomicInt finished;
    QAtomicInt wrong;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < 3; ++i)
        workers.push_back(std::make_unique<Worker>(i));
    for (auto& worker : workers)
        worker->start(&finished, &wrong);

    // The login form meanwhile: its reads of the remembered password and its
    // saves, answered on this thread; keys it never read before go to the keychain.
    CConfig config;
    QObject form;
    int asked = 0;
    int answered = 0;
    // Round after round, each waited for, until the link threads are through.
    do {
        config.readPassword(&form, [&answered](QString, bool) { ++answered; });
        CredentialStore::instance()->readAsync(QStringLiteral("form/%1").arg(asked), &form,
                                               [&answered](CredentialStore::Result, const QString&) { ++answered; });
        config.saveAccountAsync(QStringLiteral("dave"), QStringLiteral("secret%1").arg(asked), &form,
                                [&answered](QString, bool) { ++answered; });
        asked += 3;
        QTRY_COMPARE_WITH_TIMEOUT(answered, asked, kWaitMs);
    } while (finished.loadAcquire() < int(workers.size()));
    QCOMPARE(wrong.loadAcquire(), 0);

    // Everything was kept in the keychain, not only in this run's memory.
    ExtlinkCodes::forgetMemory();
    KeychainCredentialStore fresh;
    QAtomicInt missing;
    QThread reader;
    QObject readerContext;
    readerContext.moveToThread(&reader);
    reader.start();
    QAtomicInt read;
    handoff::queuedCall(&readerContext, [&] {
        for (int worker = 0; worker < int(workers.size()); ++worker) {
            for (int round = 0; round < kRounds; ++round) {
                QString code;
                if (fresh.read(QStringLiteral("extlink/") + shareOf(worker, round), code)
                        != CredentialStore::Result::Ok
                    || code != codeOf(worker, round))
                    missing.ref();
            }
        }
        read.ref();
    });
    QTRY_COMPARE_WITH_TIMEOUT(read.loadAcquire(), 1, kWaitMs);
    reader.quit();
    reader.wait();
    QCOMPARE(missing.loadAcquire(), 0);
}

QTEST_MAIN(TstKeychainThreads)
#include "tst_keychainthreads.moc"
