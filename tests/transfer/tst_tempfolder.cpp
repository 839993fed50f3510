// The queues' temporary folder when something else has taken its name since
// the client made it (a link to the user's folder, a folder of another
// user's): no removal of a temporary file, a side file or a leftover reaches
// what is there now, and a folder the client may not use gives no path, so a
// download fails with words that name it instead of writing elsewhere.

#include "transferenv.h"

#include "manager/downloadfile.h"
#include "manager/qvdownloadmanager.h"
#include "storages/dbhelp.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
// Shaped like a queue's temporary file: q, 12 and 32 hexadecimal digits.
const QString kTempName = QStringLiteral("q0123456789ab_0123456789abcdef0123456789abcdef");
const QStringList kFamily{kTempName, kTempName + ".k", kTempName + ".placed", kTempName + ".v"};

using Removal = std::function<void(const QString& tempFolder, const QString& temp)>;

Removal removalOf(const QString& kind)
{
    if (kind == "temporary file")
        return [](const QString&, const QString& temp) { DownloadFile::removeTemp(temp); };
    if (kind == "validator")
        return [](const QString&, const QString& temp) { DownloadFile::keepValidator(temp, QString()); };
    if (kind == "digest")
        return [](const QString&, const QString& temp) { DownloadFile::keepDigest(temp, 0, QString()); };
    if (kind == "placed file's temporary name")
        return [](const QString&, const QString& temp) { DownloadFile::dropPlacedTemp(temp); };
    return [](const QString& tempFolder, const QString&) {
        DBHelp db(0, nullptr);
        QVDownloadManager::removeLeftTemp(db, tempFolder);
    };
}

// What takes the temporary folder's name once the client made it.
bool plantAt(const QString& kind, const QString& tempFolder, const QString& userFolder)
{
    if (!QDir().rename(tempFolder, tempFolder + ".gone"))
        return false;
    if (kind == "link")
        return QFile::link(userFolder, tempFolder);
    return QDir().mkdir(tempFolder) && ::chown(QFile::encodeName(tempFolder).constData(), kNobody, kNobody) == 0;
}

} // namespace

class TestTempFolder : public QObject {
    Q_OBJECT

private slots:
    void removalsReachNothingPlantedAtTheFolder_data();
    void removalsReachNothingPlantedAtTheFolder();
};

void TestTempFolder::removalsReachNothingPlantedAtTheFolder_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("removal");
    for (const char* planted : {"link", "other user"}) {
        for (const char* removal : {"temporary file", "validator", "digest", "placed file's temporary name",
                                    "start sweep"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(planted, removal))) << planted << removal;
    }
}

void TestTempFolder::removalsReachNothingPlantedAtTheFolder()
{
    QFETCH(QString, planted);
    QFETCH(QString, removal);
    TransferEnv env;
    QVERIFY(env.isValid());
    const QString tempFolder = env.temp();
    QVERIFY(QFileInfo(tempFolder).isDir());
    QTemporaryDir user;
    QVERIFY(plantAt(planted, tempFolder, user.path()));
    // The files the removal would take, in the folder that now has the name.
    const QString there = planted == "link" ? user.path() : tempFolder;
    for (const QString& name : kFamily)
        QVERIFY(TransferEnv::writeFile(there + "/" + name, "the user's"));

    removalOf(removal)(tempFolder, tempFolder + "/" + kTempName);

    QCOMPARE(QDir(there).entryList(QDir::Files | QDir::Hidden, QDir::Name), kFamily);
    for (const QString& name : kFamily)
        QCOMPARE(TransferEnv::readFile(there + "/" + name), QByteArray("the user's"));
    if (planted != "link")
        QVERIFY(::chown(QFile::encodeName(tempFolder).constData(), ::geteuid(), ::getegid()) == 0);
}

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
