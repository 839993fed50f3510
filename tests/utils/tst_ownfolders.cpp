// The client's folders are opened once and held: once the temporary folder
// was made, a link to a folder of the user's put at its name (the folder
// itself renamed away) redirects none of the client's file operations. Each
// acts in the folder the client made, and the user's folder stays as it was.

#include "manager/downloadfile.h"
#include "types/zrfileinfo.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

#include <unistd.h>

namespace {

// Shaped like a queue's temporary file: q, 12 and 32 hexadecimal digits.
const QString kName = QStringLiteral("q0123456789ab_0123456789abcdef0123456789abcdef");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A data folder with the client's temporary folder made (temp), and beside
// it a folder of the user's (user) holding a file of the name kName.
struct Folders {
    QTemporaryDir dir;
    QString temp;
    QString user;
    QString data() const { return dir.filePath("data"); }
    bool ready()
    {
        qputenv("ZR_DATA_DIR", data().toUtf8());
        temp = Utils::getAppTempPath();
        user = dir.filePath("user");
        return dir.isValid() && !temp.isEmpty() && QDir().mkpath(user) && writeFile(user + "/" + kName, "the user's");
    }
};

} // namespace

class TestOwnFolders : public QObject {
    Q_OBJECT

private slots:
    void swappedNameRedirectsNothing_data();
    void swappedNameRedirectsNothing();
    void unheldFolderInsideIsNoWayIn_data();
    void unheldFolderInsideIsNoWayIn();
    void folderBelowTheDataFolderGoesByItsDescriptor_data();
    void folderBelowTheDataFolderGoesByItsDescriptor();
    void linkAtRemovedDataFolderStays();
};

void TestOwnFolders::swappedNameRedirectsNothing_data()
{
    QTest::addColumn<QString>("operation");
    // What the client's folder holds afterwards under kName (and its side name).
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<QByteArray>("side");
    QTest::newRow("a file written") << "write" << QByteArray("new") << QByteArray("<none>");
    QTest::newRow("a file replaced") << "replace" << QByteArray("new") << QByteArray("<none>");
    QTest::newRow("a file made anew and written") << "create" << QByteArray("new") << QByteArray("<none>");
    QTest::newRow("a file read") << "read" << QByteArray("own") << QByteArray("<none>");
    QTest::newRow("a file removed") << "remove" << QByteArray("<none>") << QByteArray("<none>");
    QTest::newRow("a file renamed") << "rename" << QByteArray("<none>") << QByteArray("own");
    QTest::newRow("a temporary file and its sides removed") << "remove temp" << QByteArray("<none>")
                                                             << QByteArray("<none>");
    QTest::newRow("a stream's cache file made") << "stream cache" << QByteArray("own") << QByteArray("<none>");
}

void TestOwnFolders::swappedNameRedirectsNothing()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, own);
    QFETCH(QByteArray, side);
    Folders at;
    QVERIFY(at.ready());
    const QString& temp = at.temp;
    const QString& user = at.user;
    const QString path = temp + "/" + kName;
    const QString sidePath = path + ".v";
    QVERIFY(writeFile(path, "own"));
    QVERIFY(writeFile(user + "/" + kName + ".v", "the user's"));
    // The name is taken after the client made its folder.
    const QString away = temp + ".away";
    QVERIFY(QDir().rename(temp, away));
    QVERIFY(QFile::link(user, temp));

    QByteArray read;
    if (operation == "write") {
        QVERIFY(PrivateFile::write(path, "new"));
    } else if (operation == "replace") {
        QVERIFY(PrivateFile::replace(path, "new"));
    } else if (operation == "create") {
        const int fd = PrivateFile::create(path);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "new", 3), ssize_t(3));
        ::close(fd);
    } else if (operation == "read") {
        QVERIFY(PrivateFile::read(path, 100, read));
        QCOMPARE(read, QByteArray("own"));
    } else if (operation == "remove") {
        QVERIFY(DownloadFile::removeOwn(path));
    } else if (operation == "rename") {
        QVERIFY(Utils::renameOwnFile(path, sidePath, [](const QString& name) { return name.startsWith(kName); }));
    } else if (operation == "stream cache") {
        ZrFileInfo info;
        info.name = QStringLiteral("film.mkv");
        info.fileMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
        info.fileLen = 5000;
        QString cache;
        QVERIFY(fileInfoSavePath(info, temp, cache));
        QCOMPARE(QFileInfo(away + "/" + QFileInfo(cache).fileName()).size(), qint64(5000));
    } else {
        DownloadFile::removeTemp(path);
    }

    QCOMPARE(namesIn(user), (QStringList{kName, kName + ".v"}));
    QCOMPARE(readFile(user + "/" + kName), QByteArray("the user's"));
    QCOMPARE(readFile(user + "/" + kName + ".v"), QByteArray("the user's"));
    QCOMPARE(readFile(away + "/" + kName), own);
    QCOMPARE(readFile(away + "/" + kName + ".v"), side);
    QVERIFY(QFile::remove(temp));
}

void TestOwnFolders::unheldFolderInsideIsNoWayIn_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("a file written") << "write";
    QTest::newRow("a file made anew") << "create";
    QTest::newRow("a file read") << "read";
    QTest::newRow("a file's leftovers cleared") << "clear";
}

// A link put inside one of the client's held folders, to a folder of the
// user's: a file of the client's named below it is refused, never reached by
// its path through the link, and the user's folder stays as it was.
void TestOwnFolders::unheldFolderInsideIsNoWayIn()
{
    QFETCH(QString, operation);
    Folders at;
    QVERIFY(at.ready());
    const QString& temp = at.temp;
    const QString& user = at.user;
    QVERIFY(QFile::link(user, temp + "/inner"));
    const QString path = temp + "/inner/" + kName;

    QCOMPARE(OwnFolders::place(path).refused(), true);
    QCOMPARE(OwnFolders::openName(path), QString());
    QByteArray read;
    if (operation == "write") {
        QVERIFY(!PrivateFile::write(path, "new"));
    } else if (operation == "create") {
        QCOMPARE(PrivateFile::create(path), -1);
    } else if (operation == "read") {
        QVERIFY(!PrivateFile::read(path, 100, read));
    } else {
        PrivateFile::clearPlace(path);
    }

    QCOMPARE(namesIn(user), QStringList{kName});
    QCOMPARE(readFile(user + "/" + kName), QByteArray("the user's"));
    QCOMPARE(read, QByteArray());
}

void TestOwnFolders::folderBelowTheDataFolderGoesByItsDescriptor_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("a file removed") << "remove";
    QTest::newRow("files cleared") << "clear";
    QTest::newRow("a file renamed") << "rename";
    QTest::newRow("files sized") << "size";
}

// A folder of the client's below the data folder that was never held this
// run (the new version's folder, say): once the data folder was renamed away
// and a link to a folder of the user's, holding a folder and a file of the
// same names, put at its name, a removal, a clean-up, a rename or a count
// there acts in the client's folder, reached from the data folder's held
// descriptor, and the user's folder stays as it was.
void TestOwnFolders::folderBelowTheDataFolderGoesByItsDescriptor()
{
    QFETCH(QString, operation);
    Folders at;
    QVERIFY(at.ready());
    const QString data = at.data();
    const QString theirs = at.dir.filePath("theirs");
    for (const QString& root : {data, theirs}) {
        QVERIFY(QDir().mkpath(root + "/inner"));
        QVERIFY(writeFile(root + "/inner/" + kName, root == data ? "own" : "the user's"));
    }
    QVERIFY(QDir().rename(data, data + ".away"));
    QVERIFY(QFile::link(theirs, data));
    const auto own = [](const QString& name) { return name.startsWith(kName); };
    const QString path = data + "/inner/" + kName;

    if (operation == "remove") {
        QVERIFY(Utils::removeOwnFile(path, own));
    } else if (operation == "clear") {
        QCOMPARE(Utils::clearFiles(data + "/inner", own), 1);
    } else if (operation == "rename") {
        QVERIFY(Utils::renameOwnFile(path, path + ".v", own));
    } else {
        QCOMPARE(Utils::filesSize(data + "/inner", own), qint64(3));
    }

    const QString held = data + ".away/inner/";
    QCOMPARE(namesIn(held), operation == "rename" ? QStringList{kName + ".v"}
                            : operation == "size" ? QStringList{kName} : QStringList());
    QCOMPARE(namesIn(theirs + "/inner"), QStringList{kName});
    QCOMPARE(readFile(theirs + "/inner/" + kName), QByteArray("the user's"));
    QVERIFY(QFile::remove(data));
}

// The data folder removed while the client runs, and a link of the user's
// put at its name: the folder is not made again there, nor its temporary
// folder through the link. The link, and the folder it names, stay as they
// were.
void TestOwnFolders::linkAtRemovedDataFolderStays()
{
    Folders at;
    QVERIFY(at.ready());
    const QString data = at.data();
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(QFile::link(at.user, data));

    PrivateFolder::Outcome outcome = PrivateFolder::Outcome::Own;
    QCOMPARE(OwnFolders::hold(data, &outcome), -1);
    QCOMPARE(outcome, PrivateFolder::Outcome::Refused);
    QCOMPARE(Utils::getAppTempPath(), QString());

    QCOMPARE(QFileInfo(data).symLinkTarget(), at.user);
    QCOMPARE(namesIn(at.user), QStringList{kName});
    QCOMPARE(readFile(at.user + "/" + kName), QByteArray("the user's"));
    QVERIFY(QFile::remove(data));
}

QTEST_GUILESS_MAIN(TestOwnFolders)
#include "tst_ownfolders.moc"
