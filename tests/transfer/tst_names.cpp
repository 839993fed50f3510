// Transfer records and the local names of downloads: the map form both queues
// hand to QML, the numbering of taken names, the temporary file of a row, and
// names from a device that must never leave the folder chosen for them.

#include "transferenv.h"

#include "models/transfer/downfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "utils/localname.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// Checks how transfer rows turn into QVariantMaps and back, and how downloads get their names on
// disk. Qt Test runs the private slots as tests and feeds a slot from the one of the same name
// ending in _data, one call for each row. The tests fill DownFileInfo or UploadFileInfo rows by
// hand, call a step of the mapping or naming and compare the result, with a fresh QTemporaryDir
// where the disk matters. They share only m_env, which initTestCase makes first and
// temporaryFileNames reads.
class TestTransferNames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void downMapRoundTrip_data();
    void downMapRoundTrip();
    void upMapRoundTrip_data();
    void upMapRoundTrip();
    void mapOfOnlyAnIdResetsTheRest();

    void numberedName_data();
    void numberedName();
    void freeFileName_data();
    void freeFileName();
    void freeFolderName();
    void receivingFolder_data();
    void receivingFolder();

    void hostileNameStaysInside_data();
    void hostileNameStaysInside();
    void isUnder_data();
    void isUnder();

    void temporaryFileNames();

private:
    std::unique_ptr<TransferEnv> m_env;
};

void TestTransferNames::initTestCase()
{
    m_env.reset(new TransferEnv());
    // A failure here makes Qt Test skip the remaining tests, so none runs without a working
    // environment.
    QVERIFY(m_env->isValid());
}

void TestTransferNames::downMapRoundTrip_data()
{
    QTest::addColumn<qint64>("fileId");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("written");
    // Cut to 32 bits, the id 4294967303 would become 7 and the size 5000000000 would become
    // 705032704, so a lost high half shows at once. The inner parentheses keep the shift apart
    // from the streaming operators.
    QTest::newRow("sizes and ids beyond 32 bits") << (qint64(1) << 32) + 7 << qint64(5000000000) << qint64(4999999999);
    QTest::newRow("small values") << qint64(12) << qint64(100) << qint64(0);
    QTest::newRow("zero size") << qint64(1) << qint64(0) << qint64(0);
}

void TestTransferNames::downMapRoundTrip()
{
    QFETCH(qint64, fileId);
    QFETCH(qint64, fileSize);
    QFETCH(qint64, written);
    DownFileInfo row;
    row.fId = 41;
    row.fileId = fileId;
    row.isFolder = true;
    row.fileName = QStringLiteral("Photos");
    row.fileSize = fileSize;
    row.fileWriteLen = written;
    row.createTime = 1700000000123;
    row.fileState = 4;
    row.msg = QStringLiteral("Unknown error");
    // 0.5 is exact in binary, so the whole-map comparison below isn't upset by rounding.
    row.progress = 0.5f;
    row.isSubItem = true;
    row.pId = 40;
    row.pNamePath = QStringLiteral("/a/b");
    row.shareId = QStringLiteral("s1");
    row.extractedCode = QStringLiteral("c1");
    const QVariantMap map = row.toJSValue();
    // Pins the number of keys: a field added to or dropped from the map form has to be matched
    // here.
    QCOMPARE(map.size(), 26);
    QCOMPARE(map.value("fileSize").toString(), QString::number(fileSize));
    // The size must travel as text, since a QML int holds only 32 bits and could not carry
    // 5000000000.
    QCOMPARE(map.value("fileSize").type(), QVariant::String);

    DownFileInfo back;
    // Set before the map is read, so that a fromJSValue that touched this unmapped field would be
    // noticed.
    back.saveName = QStringLiteral("kept");
    back.fromJSValue(map);
    QCOMPARE(back.fileId, fileId);
    QCOMPARE(back.fileSize, fileSize);
    QCOMPARE(back.fileWriteLen, written);
    QCOMPARE(back.createTime, row.createTime);
    // Comparing whole maps covers the mapped fields that have no check of their own, such as
    // pNamePath, shareId and msg.
    QCOMPARE(back.toJSValue(), map);
    QCOMPARE(back.saveName, QStringLiteral("kept")); // not in the map form

    DownFileInfo untouched = back;
    // An empty map changes nothing that is mapped. A map with even one key behaves differently:
    // see mapOfOnlyAnIdResetsTheRest.
    untouched.fromJSValue(QVariantMap());
    QCOMPARE(untouched.toJSValue(), map);
}

void TestTransferNames::upMapRoundTrip_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("dirId");
    // The shift needs its parentheses, or 1 and 33 would be streamed as two columns. The low 32
    // bits of 8589934592 are all zero, so a cut id would arrive as 0.
    QTest::newRow("beyond 32 bits") << qint64(5000000000) << (qint64(1) << 33);
    QTest::newRow("small") << qint64(3) << qint64(9);
}

void TestTransferNames::upMapRoundTrip()
{
    QFETCH(qint64, fileSize);
    QFETCH(qint64, dirId);
    UploadFileInfo row;
    row.fId = 3;
    row.fileName = QStringLiteral("a.txt");
    row.fileSize = fileSize;
    row.dirId = dirId;
    row.isExternal = true;
    row.externalPath = QStringLiteral("/storage/usb1");
    row.groupId = 5;
    row.uploadType = 1;
    row.pDirId = 77;
    row.isDirCreated = true;
    const QVariantMap map = row.toJSValue();
    QCOMPARE(map.size(), 24);
    QCOMPARE(map.value("fileSize").toString(), QString::number(fileSize));

    UploadFileInfo back;
    back.fromJSValue(map);
    QCOMPARE(back.fileSize, fileSize);
    QCOMPARE(back.dirId, dirId);
    QCOMPARE(back.toJSValue(), map);
    // Destination details QML never sees do not travel through the map.
    QVERIFY(!back.isExternal);
    // The source row held a path, group 5, upload type 1 and parent 77. Finding empty and zero
    // values here shows that the receiving row kept its own defaults.
    QVERIFY(back.externalPath.isEmpty());
    QCOMPARE(back.groupId, 0);
    QCOMPARE(back.uploadType, 0);
    QCOMPARE(back.pDirId, qint64(0));
    QVERIFY(!back.isDirCreated);
}

void TestTransferNames::mapOfOnlyAnIdResetsTheRest()
{
    DownFileInfo down;
    down.fileName = QStringLiteral("x");
    down.fileSize = 9;
    down.fileCatetory = 3;
    down.isEmptyFolder = true;
    // Once a map has a key, the mapped fields it lacks are reset: the name "x" becomes empty and
    // the size 9 becomes 0. A caller that wants to change one field must therefore pass the full
    // map.
    down.fromJSValue({{QStringLiteral("fId"), 5}});
    QCOMPARE(down.fId, 5);
    QVERIFY(down.fileName.isEmpty());
    QCOMPARE(down.fileSize, qint64(0));
    QCOMPARE(down.fileCatetory, 3); // not mapped: kept
    QVERIFY(down.isEmptyFolder);

    UploadFileInfo up;
    up.fileName = QStringLiteral("y");
    up.fileState = 2;
    up.fromJSValue({{QStringLiteral("fId"), 6}});
    QCOMPARE(up.fId, 6);
    QVERIFY(up.fileName.isEmpty());
    QCOMPARE(up.fileState, 0);
}

void TestTransferNames::numberedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // Number 0 stands for the plain name, so a search for a free name can count up from 0 without
    // a special first case.
    QTest::newRow("the name itself first") << "report.pdf" << 0 << "report.pdf";
    QTest::newRow("number before the extension") << "report.pdf" << 1 << "report(1).pdf";
    QTest::newRow("no extension") << "README" << 1 << "README(1)";
    QTest::newRow("two extensions stay whole") << "archive.tar.gz" << 1 << "archive(1).tar.gz";
    QTest::newRow("folder with a dot") << "my.album" << 2 << "my(2).album";
    // In these rows the number goes in before the first dot. Here that dot is the first character,
    // so nothing stands before the number.
    QTest::newRow("leading dot") << ".profile" << 1 << "(1).profile";
}

void TestTransferNames::numberedName()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(LocalName::numbered(name, n), expected);
}

void TestTransferNames::freeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "report.pdf" << QStringList() << "report.pdf";
    QTest::newRow("taken once") << "report.pdf" << QStringList{"report.pdf"} << "report(1).pdf";
    QTest::newRow("taken twice") << "report.pdf" << QStringList{"report.pdf", "report(1).pdf"} << "report(2).pdf";
    // The trailing slash is this table's own mark for a folder; freeFileName strips it before
    // making the entry. Files and folders share one set of names on disk, so either kind blocks
    // the name.
    QTest::newRow("taken by a folder") << "README" << QStringList{"README/"} << "README(1)";
    QTest::newRow("archive") << "archive.tar.gz" << QStringList{"archive.tar.gz"} << "archive(1).tar.gz";
}

void TestTransferNames::freeFileName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString& t : taken) {
        // Opening for writing creates an empty file, which stays on disk after the temporary QFile
        // closes it.
        if (t.endsWith('/'))
            QVERIFY(QDir(dir.path()).mkdir(t.chopped(1)));
        else
            QVERIFY(QFile(dir.filePath(t)).open(QIODevice::WriteOnly));
    }
    DownFileInfo row;
    row.fileName = name;
    QString out;
    QVERIFY(row.getNewDownFile(dir.path(), out, 0));
    // getNewDownFile gives a full path, while createFolderDir, tested next, gives only the name.
    QCOMPARE(out, dir.filePath(expected));
}

void TestTransferNames::freeFolderName()
{
    QTemporaryDir dir;
    DownFileInfo folder;
    folder.fileName = QStringLiteral("Photos");
    folder.savePath = dir.filePath(QStringLiteral("Downloads/new")); // made with its parents
    QString name;
    QVERIFY(folder.createFolderDir(name, 0));
    QCOMPARE(name, QStringLiteral("Photos"));
    // The folder made by the first call now holds the name, so the same row asked again must get
    // the next number.
    QVERIFY(folder.createFolderDir(name, 0));
    QCOMPARE(name, QStringLiteral("Photos(1)"));
    QVERIFY(QFileInfo(folder.savePath + "/Photos(1)").isDir());
    QVERIFY(QFile(folder.savePath + "/Photos(2)").open(QIODevice::WriteOnly)); // a file takes the name too
    QVERIFY(folder.createFolderDir(name, 0));
    QCOMPARE(name, QStringLiteral("Photos(3)"));
}

void TestTransferNames::receivingFolder_data()
{
    QTest::addColumn<bool>("isSub");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("pNamePath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("top row: the chosen folder") << false << "" << "" << "";
    // The folder name is passed in apart from the row, because the top folder may have been
    // numbered: the files of "Photos" then belong in "Photos(1)".
    QTest::newRow("sub row directly in the folder") << true << "Photos(1)" << "" << "/Photos(1)";
    QTest::newRow("sub row deeper") << true << "Photos(1)" << "/sub/deeper" << "/Photos(1)/sub/deeper";
    // Each level of the path is cleaned by itself: ".." becomes "_" and "x" stays, so the result
    // can't climb out of Photos.
    QTest::newRow("levels made safe") << true << "Photos" << "/../x" << "/Photos/_/x";
}

void TestTransferNames::receivingFolder()
{
    QFETCH(bool, isSub);
    QFETCH(QString, folderName);
    QFETCH(QString, pNamePath);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    DownFileInfo row;
    row.isSubItem = isSub;
    // Downloads doesn't exist yet, so even the top row, whose answer is this very path, needs the
    // call to create it.
    row.savePath = dir.filePath(QStringLiteral("Downloads"));
    row.pNamePath = pNamePath;
    QString out;
    QVERIFY(row.createDwonFolder(folderName, out));
    QCOMPARE(out, row.savePath + expected);
    QVERIFY(QFileInfo(out).isDir());
}

void TestTransferNames::hostileNameStaysInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Replacing the slash is enough here: ".._x" is an ordinary name, while a bare ".." still
    // means the parent and is replaced whole.
    QTest::newRow("parent reference") << "../x" << ".._x";
    QTest::newRow("slash") << "a/b" << "a_b";
    QTest::newRow("backslash") << "..\\..\\x" << ".._.._x";
    QTest::newRow("absolute path") << "/etc/passwd" << "_etc_passwd";
    QTest::newRow("only dots") << ".." << "_";
    QTest::newRow("one dot") << "." << "_";
    QTest::newRow("empty") << "" << "_";
    // The zero character is added as a QChar because inside the literal it would end the string
    // early.
    QTest::newRow("control characters") << QString("a\nb\tc") + QChar(0) + "d" << "a_b_c_d";
    // 196 letters and ".txt" make 200 bytes: the stem is shortened and the extension kept.
    QTest::newRow("300 characters") << QString(296, 'x') + ".txt" << QString(196, 'x') + ".txt";
    // The limit counts UTF-8 bytes, not characters. This character takes three, so 66 of them make
    // 198 bytes and a 67th would make 201; the cut falls between whole characters.
    QTest::newRow("300 wide characters") << QString(300, QChar(0x4e2d)) << QString(66, QChar(0x4e2d));
}

void TestTransferNames::hostileNameStaysInside()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString safe = LocalName::component(name);
    QCOMPARE(safe, expected);
    QVERIFY(safe.toUtf8().size() <= LocalName::kMaxBytes);

    // A file of that name, saved as a download would be, lands in the folder.
    QTemporaryDir dir;
    DownFileInfo row;
    row.fileName = name;
    row.savePath = dir.path();
    QString folder;
    QVERIFY(row.createDwonFolder(QString(), folder));
    QString path;
    QVERIFY(row.getNewDownFile(folder, path, 0));
    QVERIFY(LocalName::isUnder(path, dir.path()));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.close();
    // Hidden is needed because a name such as ".._x" starts with a dot, and the listing would
    // otherwise leave it out.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    // Canonical paths resolve links and dot-dot, so this compares where the file really landed,
    // not how its path is spelled. The file has to exist for that, hence the open above.
    QCOMPARE(QFileInfo(path).dir().canonicalPath(), QDir(dir.path()).canonicalPath());

    // And a folder of that name is made inside too.
    DownFileInfo folderRow = row;
    QString made;
    // The file made above still holds the cleaned name, so the folder has to find a free one and
    // stay inside as well.
    QVERIFY(folderRow.createFolderDir(made, 0));
    QVERIFY(LocalName::isUnder(dir.path() + "/" + made, dir.path()));
    QCOMPARE(QFileInfo(dir.path() + "/" + made).dir().canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestTransferNames::isUnder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("expected");
    QTest::newRow("the folder itself") << "" << true;
    QTest::newRow("a new file") << "/a.txt" << true;
    QTest::newRow("new folders") << "/x/y/z.txt" << true;
    QTest::newRow("dot-dot out") << "/../outside.txt" << false;
    // Neither x nor a.txt exists: the path is judged by where it would end, which is root/a.txt.
    QTest::newRow("dot-dot back in") << "/x/../a.txt" << true;
    QTest::newRow("through a link that leaves") << "/escape/a.txt" << false;
    // Joined without a slash this gives "root-other/a.txt", which a plain comparison of leading
    // text would wrongly accept.
    QTest::newRow("a sibling with the same prefix") << "-other/a.txt" << false;
}

void TestTransferNames::isUnder()
{
    QFETCH(QString, relative);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    // The root lies one level down, so that its parent and its sibling are also inside the
    // temporary folder and vanish with it.
    const QString root = dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(QDir().mkpath(root + "-other"));
    // The link points at the root's parent, so "/escape/a.txt" looks inside by its text but ends
    // outside.
    QVERIFY(QFile::link(dir.path(), root + "/escape"));
    QCOMPARE(LocalName::isUnder(root + relative, root), expected);
}

void TestTransferNames::temporaryFileNames()
{
    DownFileInfo a;
    a.fId = 12;
    a.fileName = QStringLiteral("a.pdf");
    a.accessId = QStringLiteral("acc");
    a.deviceId = QStringLiteral("dev");
    // For a top row the id and the name are joined and hashed, here as "12a.pdf". Changing this
    // would stop a row from finding the temporary file it had begun.
    QCOMPARE(a.getPUID(), Utils::md5(QStringLiteral("12a.pdf")));

    DownFileInfo sameName = a;
    sameName.fId = 13;
    QVERIFY(sameName.getPUID() != a.getPUID());

    // Sub rows number their ids apart from top rows: the same id and name must
    // not share a temporary file.
    DownFileInfo sub = a;
    sub.isSubItem = true;
    QVERIFY(sub.getPUID() != a.getPUID());

    // Another device's queue never shares a name with this one, and the same
    // row finds its file again (after a restart, say).
    DownFileInfo other = a;
    // Only the device id differs; id, name and access id are equal, so the two paths can differ
    // only through it.
    other.deviceId = QStringLiteral("dev2");
    QString pa, pb, again;
    a.getTempSavePath(pa);
    other.getTempSavePath(pb);
    DownFileInfo(a).getTempSavePath(again);
    QVERIFY(pa != pb);
    QCOMPARE(pa, again);
    QCOMPARE(QFileInfo(pa).absolutePath(), QFileInfo(m_env->temp()).absoluteFilePath());
    // The prefix is built from the access and device ids alone, so the files of one device's queue
    // can be told by name without knowing its rows.
    QVERIFY(QFileInfo(pa).fileName().startsWith(DownFileInfo::tempPrefix(a.accessId, a.deviceId)));
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestTransferNames)
#include "tst_names.moc"
