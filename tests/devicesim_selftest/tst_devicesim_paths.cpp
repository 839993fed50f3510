// Path, name and id rules of the test device server.
#include "devicefolder.h"
#include "simjson.h"
#include "simpaths.h"
#include "simstate.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

// Checks the rules by which the test device server turns outside input into names, paths, ids and
// typed values. The early tests feed strings to pure functions, with a _data slot giving the rows
// for the test of the same name. The later ones build a small tree in a QTemporaryDir, change it,
// and ask the server's functions what they now see. In those tests the order of steps matters: ids
// are taken before files move, and each check relies on the tree left by the one before. No state
// passes from one test to another.
class TestDeviceSimPaths : public QObject {
    Q_OBJECT

private slots:
    // An empty "out" means that nothing usable is left of the name. Both slash and backslash end a
    // folder part, so only what follows the last of them counts, and "dir/" leaves nothing.
    void safeName_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("plain") << QByteArray("report.pdf") << QByteArray("report.pdf");
        QTest::newRow("unix path") << QByteArray("../../etc/passwd") << QByteArray("passwd");
        QTest::newRow("windows path") << QByteArray("C:\\Users\\a\\b.txt") << QByteArray("b.txt");
        QTest::newRow("dot dot") << QByteArray("..") << QByteArray();
        QTest::newRow("dot") << QByteArray(".") << QByteArray();
        QTest::newRow("trailing slash") << QByteArray("dir/") << QByteArray();
        QTest::newRow("control characters") << QByteArray("a\x01\tb\x7f.txt") << QByteArray("ab.txt");
        // The length 3 is needed: without it QByteArray would stop at the NUL and the row would
        // test plain "a".
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QByteArray("ab");
        // Control characters have to go before the test for dot names. In the other order ".\n."
        // would pass as harmless and then shrink to "..".
        QTest::newRow("dots after control removal") << QByteArray(".\n.") << QByteArray();
        // Two three-byte UTF-8 characters. Bytes from 0x80 up are negative where char is signed,
        // and must not be taken for control characters.
        QTest::newRow("unicode kept") << QByteArray("\xe7\x85\xa7\xe7\x89\x87.jpg") << QByteArray("\xe7\x85\xa7\xe7\x89\x87.jpg");
    }

    void safeName()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        // Compared as byte arrays, so that a NUL inside a result counts and a mismatch is printed
        // byte for byte.
        QCOMPARE(QByteArray::fromStdString(sim::safeName(in.toStdString())), out);
    }

    void safeNameCapsOnCharacterBoundary()
    {
        // 100 three-byte characters: the cap of 255 bytes falls on a boundary (85 chars).
        std::string name;
        for (int i = 0; i < 100; ++i)
            name += "\xe7\x85\xa7";
        // 300 bytes go in and 85 * 3 = 255 come out, so the full cap is used when it falls between
        // two characters.
        const std::string out = sim::safeName(name);
        QCOMPARE(int(out.size()), 255);
        // 2 + 3*k bytes: the cut must not split a character.
        const std::string odd = "ab" + name;
        // 302 bytes go in. A blind cut at 255 would leave 253 bytes after "ab", which is 84
        // characters and one stray byte; the longest whole result is 2 + 252 = 254 bytes.
        const std::string cut = sim::safeName(odd);
        QVERIFY(cut.size() <= 255);
        QCOMPARE(int((cut.size() - 2) % 3), 0);
    }

    // QTest turns the plain literals into QString for the QString columns. Where "ok" is false,
    // "out" is a filler that normalizeRel() does not compare.
    void normalizeRel_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        QTest::newRow("root") << "/" << true << "/";
        QTest::newRow("empty is root") << "" << true << "/";
        QTest::newRow("no leading slash") << "a/b" << true << "/a/b";
        QTest::newRow("doubled slashes and dots") << "//a/./b//" << true << "/a/b";
        QTest::newRow("dot dot") << "/a/../b" << false << "";
        QTest::newRow("dot dot at the end") << "/a/.." << false << "";
        // Read with backslashes as separators, this path would hold a dot-dot part, so it has to
        // be refused.
        QTest::newRow("backslash") << "/a\\..\\b" << false << "";
        QTest::newRow("newline") << "/a\nb" << false << "";
        // Only a part that is exactly ".." is refused; dots inside a longer name, or three of them
        // in front, are ordinary characters.
        QTest::newRow("dots in a name") << "/a..b/...c" << true << "/a..b/...c";
    }

    void normalizeRel()
    {
        QFETCH(QString, in);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        std::string got;
        QCOMPARE(sim::normalizeRel(in.toStdString(), got), ok);
        // After a refusal the content of got is left open, so callers may use it only when the
        // result is true.
        if (ok)
            QCOMPARE(QString::fromStdString(got), out);
    }

    // The tree has "root" as the allowed folder, with "root2" and "secret" beside it as places
    // that must stay out of reach. Links in root lead to both, and one link leads to a folder
    // within root.
    void resolveUnder()
    {
        QTemporaryDir tmp;
        const std::filesystem::path base(tmp.path().toStdString());
        std::filesystem::create_directories(base / "root" / "sub");
        std::filesystem::create_directories(base / "root2");
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the next step uses it.
        std::ofstream(base / "secret") << "s";
        std::filesystem::create_symlink(base / "secret", base / "root" / "out.lnk");
        std::filesystem::create_symlink(base / "root" / "sub", base / "root" / "in.lnk");
        std::filesystem::create_directory_symlink(base / "root2", base / "root" / "dir.lnk");
        const auto root = base / "root";

        std::filesystem::path p;
        QVERIFY(sim::resolveUnder(root, "/sub", p));
        QCOMPARE(QString::fromStdString(p.string()), QString::fromStdString((root / "sub").string()));
        QVERIFY(sim::resolveUnder(root, "/", p));
        QVERIFY(sim::resolveUnder(root, "/new/file.txt", p));   // need not exist yet
        QVERIFY(sim::resolveUnder(root, "/in.lnk", p));         // a link that stays inside
        QVERIFY(!sim::resolveUnder(root, "/out.lnk", p));
        QVERIFY(!sim::resolveUnder(root, "/dir.lnk/x", p));     // a sibling folder sharing the prefix
        // The file does exist one level above root, so this refusal comes from the path and not
        // from a missing target.
        QVERIFY(!sim::resolveUnder(root, "/../secret", p));
        // A root given with a trailing separator behaves the same.
        QVERIFY(sim::resolveUnder(root.string() + "/", "/sub", p));
        QVERIFY(!sim::resolveUnder(root.string() + "/", "/out.lnk", p));
        // Links below the first component: looked at wherever they stand.
        std::filesystem::create_directory_symlink(base / "root2", root / "sub" / "deep.lnk");
        std::ofstream(root / "sub" / "file.txt") << "f";
        QVERIFY(!sim::resolveUnder(root, "/sub/deep.lnk", p));
        // The last part does not exist, yet the link in the middle must still be followed: new.txt
        // would be created in root2.
        QVERIFY(!sim::resolveUnder(root, "/sub/deep.lnk/new.txt", p));
        QVERIFY(sim::resolveUnder(root, "/in.lnk/new.txt", p));
        // The path handed back keeps the link's own name. Links are followed for the decision
        // only, not written into the result.
        QCOMPARE(QString::fromStdString(p.string()), QString::fromStdString((root / "in.lnk" / "new.txt").string()));
        QVERIFY(sim::resolveUnder(root, "/sub/file.txt", p));
        // Several missing parts in a row are accepted too, as long as the part that exists lies
        // inside root.
        QVERIFY(sim::resolveUnder(root, "/sub/missing/deeper/x", p));
        // A link made after the path was first taken is seen.
        std::filesystem::remove(root / "sub" / "file.txt");
        // The same path was accepted a few lines above as a plain file. The answer has to come
        // from the disk at each call; a remembered one would now lead to the secret file.
        std::filesystem::create_symlink(base / "secret", root / "sub" / "file.txt");
        QVERIFY(!sim::resolveUnder(root, "/sub/file.txt", p));
    }

    // This table is given no device folder, so the ids here follow names alone, through rename()
    // and remove().
    void idTable()
    {
        sim::IdTable ids;
        const int64_t root = ids.idFor("/");
        const int64_t a = ids.idFor("/a");
        const int64_t ab = ids.idFor("/a/b.txt");
        const int64_t ax = ids.idFor("/ax");
        // Ids lie above 2^32, so one that is squeezed into 32 bits anywhere on its way changes its
        // value and shows up as an error.
        QVERIFY(root > (int64_t(1) << 32));
        QCOMPARE(ids.idFor("/a"), a);   // stable
        QVERIFY(a != ab && ab != ax);

        // Renaming a folder also moves the entries below it, matched by whole path parts:
        // "/a/b.txt" becomes "/c/b.txt", while "/ax" is not below "/a".
        ids.rename("/a", "/c");
        std::string path;
        QVERIFY(ids.pathFor(a, path));
        QCOMPARE(path, std::string("/c"));
        QVERIFY(ids.pathFor(ab, path));
        QCOMPARE(path, std::string("/c/b.txt"));
        QVERIFY(ids.pathFor(ax, path));
        QCOMPARE(path, std::string("/ax"));   // a name sharing the prefix stays
        // find() answers 0 for a path without an id, where idFor() would hand out a new one.
        QCOMPARE(ids.find("/a"), int64_t(0));

        // Removing a folder drops the ids of what it held as well, here that of "/c/b.txt".
        ids.remove("/c");
        QVERIFY(!ids.pathFor(a, path));
        QVERIFY(!ids.pathFor(ab, path));
        QVERIFY(ids.pathFor(ax, path));
        QVERIFY(ids.pathFor(root, path));
        QVERIFY(ids.idFor("/c") > ax);   // ids are never reused
    }

    // A device's ids follow its files on disk: a rename or a move made in the
    // folder directly (a Samba user) keeps a file's id, a folder's entries go
    // with it, and a file put under another's name is another file.
    void idsFollowFilesOnDisk()
    {
        QTemporaryDir tmp;
        sim::SimDevice dev;
        dev.root = tmp.path().toStdString();
        namespace fs = std::filesystem;
        fs::create_directories(dev.root / "d" / "sub");
        std::ofstream(dev.root / "a.txt") << "a";
        std::ofstream(dev.root / "d" / "x.txt") << "x";
        std::ofstream(dev.root / "d" / "sub" / "y.txt") << "y";
        // Ids are asked for while the files stand at their first paths. All later steps compare
        // with these values, so these calls must come before the first rename.
        const int64_t a = dev.ids.idFor("/a.txt");
        const int64_t d = dev.ids.idFor("/d");
        const int64_t x = dev.ids.idFor("/d/x.txt");
        const int64_t y = dev.ids.idFor("/d/sub/y.txt");
        std::string path;

        // Renamed in place: found by the id, and listed under it.
        fs::rename(dev.root / "a.txt", dev.root / "b.txt");
        // The lookup by id comes before anything asks for the new path, so pathFor() has to find
        // the renamed file by itself.
        QVERIFY(dev.ids.pathFor(a, path));
        QCOMPARE(path, std::string("/b.txt"));
        QCOMPARE(dev.ids.idFor("/b.txt"), a);
        // Moved into another folder, seen first in its listing.
        fs::rename(dev.root / "b.txt", dev.root / "d" / "sub" / "c.txt");
        std::vector<sim::FolderEntry> list;
        // Here the listing is the first to see the move, and it must give c.txt its old id instead
        // of a new one. c.txt is expected ahead of y.txt.
        QVERIFY(sim::listFolder(dev, "/d/sub", list));
        QCOMPARE(int(list.size()), 2);
        QCOMPARE(list[0].id, a);
        QVERIFY(dev.ids.pathFor(a, path));
        QCOMPARE(path, std::string("/d/sub/c.txt"));
        // A folder moved: what it holds keeps its ids.
        fs::rename(dev.root / "d", dev.root / "e");
        // Only the folder is asked for by its new path; the files below it, one of them two levels
        // down, are then found through their old ids.
        QCOMPARE(dev.ids.idFor("/e"), d);
        QVERIFY(dev.ids.pathFor(x, path));
        QCOMPARE(path, std::string("/e/x.txt"));
        QVERIFY(dev.ids.pathFor(y, path));
        QCOMPARE(path, std::string("/e/sub/y.txt"));

        // Another file put under a file's name: an id of its own, and the
        // first file's id finds the first file, or nothing once it is gone.
        fs::rename(dev.root / "e" / "x.txt", dev.root / "x moved.txt");
        // From here "/e/x.txt" names a different file than the one x was given for, so the path
        // alone cannot decide the id.
        std::ofstream(dev.root / "e" / "x.txt") << "another x";
        const int64_t x2 = dev.ids.idFor("/e/x.txt");
        QVERIFY(x2 != x);
        QVERIFY(dev.ids.pathFor(x, path));
        QCOMPARE(path, std::string("/x moved.txt"));
        fs::remove(dev.root / "x moved.txt");
        QVERIFY(!dev.ids.pathFor(x, path));
        fs::remove(dev.root / "e" / "x.txt");
        std::ofstream(dev.root / "e" / "x.txt") << "a third x";
        // The path is in use again, but by a third file. A file system may give a new file the
        // number of one just deleted, so an equal file number alone does not prove that it is the
        // same file.
        QVERIFY(!dev.ids.pathFor(x2, path));
        const int64_t x3 = dev.ids.idFor("/e/x.txt");
        QVERIFY(x3 != x2 && x3 != x);
        // The same file under a second name (a hard link) is an entry of its own.
        fs::create_hard_link(dev.root / "e" / "x.txt", dev.root / "x link.txt");
        const int64_t link = dev.ids.idFor("/x link.txt");
        QVERIFY(link != x3);
        QCOMPARE(dev.ids.idFor("/e/x.txt"), x3);
        QVERIFY(dev.ids.pathFor(x3, path));
        QCOMPARE(path, std::string("/e/x.txt"));
    }

    void folderEffects()
    {
        QTemporaryDir tmp;
        sim::SimState state;
        state.stateRoot = tmp.path().toStdString();
        sim::SimDevice dev;
        dev.id = "D1";
        // The device's files lie one level below stateRoot, so outside.txt and the recycle folder
        // are outside what the device may show.
        dev.root = state.stateRoot / "files";
        std::filesystem::create_directories(dev.root / "docs" / "deep");
        std::ofstream(dev.root / "docs" / "a.txt") << "abc";
        std::ofstream(dev.root / "b.txt") << "b";
        std::ofstream(state.stateRoot / "outside.txt") << "o";
        std::filesystem::create_symlink(state.stateRoot / "outside.txt", dev.root / "docs" / "z.lnk");

        std::vector<sim::FolderEntry> list;
        QVERIFY(sim::listFolder(dev, "/docs", list));
        QCOMPARE(int(list.size()), 2);   // the link leading out is not listed
        QCOMPARE(list[0].name, std::string("a.txt"));
        QCOMPARE(list[0].size, int64_t(3));
        QVERIFY(!list[0].isDir);
        // 1500000000000 ms is a moment in July 2017. A time given in seconds by mistake would be
        // about a thousand times smaller and fail here.
        QVERIFY(list[0].mtimeMs > 1500000000000LL);
        QVERIFY(list[1].isDir);
        const int64_t idA = list[0].id;
        QVERIFY(idA > (int64_t(1) << 32));
        // A file is not a folder, so listing it fails, as does a path with a dot-dot part.
        QVERIFY(!sim::listFolder(dev, "/b.txt", list));
        QVERIFY(!sim::listFolder(dev, "/../", list));

        std::string newRel, error;
        // Rename with a hostile name: reduced to its last component, kept in the folder.
        QVERIFY(sim::moveEntry(dev, "/docs/a.txt", "/docs", "../../x.txt", newRel, error));
        QCOMPARE(newRel, std::string("/docs/x.txt"));
        QVERIFY(std::filesystem::exists(dev.root / "docs" / "x.txt"));
        std::string path;
        QVERIFY(dev.ids.pathFor(idA, path));
        QCOMPARE(path, newRel);   // the id follows the file
        QVERIFY(!sim::moveEntry(dev, "/b.txt", "/docs", "x.txt", newRel, error));   // target exists
        QVERIFY(!sim::moveEntry(dev, "/docs", "/docs/deep", "", newRel, error));    // into itself
        QVERIFY(!sim::moveEntry(dev, "/nothing", "/docs", "", newRel, error));
        QVERIFY(!sim::moveEntry(dev, "/b.txt", "/../", "", newRel, error));
        // An empty new name keeps the entry's own: b.txt arrives as "/docs/deep/b.txt".
        QVERIFY(sim::moveEntry(dev, "/b.txt", "/docs/deep", "", newRel, error));
        QCOMPARE(newRel, std::string("/docs/deep/b.txt"));

        // A folder is recycled whole, into a folder named after the device's id under stateRoot.
        // That is why x.txt is looked for below "D1/docs".
        QVERIFY(sim::recycleEntry(state, dev, "/docs", error));
        QVERIFY(!std::filesystem::exists(dev.root / "docs"));
        QVERIFY(std::filesystem::exists(state.stateRoot / "recycle" / "D1" / "docs" / "x.txt"));
        // The file still exists in the recycle folder, but that is outside the device's root, so
        // its id must find nothing.
        QVERIFY(!dev.ids.pathFor(idA, path));
        // The root itself can't be recycled, and "/docs" can't be recycled twice, since nothing is
        // left at that path.
        QVERIFY(!sim::recycleEntry(state, dev, "/", error));
        QVERIFY(!sim::recycleEntry(state, dev, "/docs", error));
        // docs held a link to this file. Recycling the folder must not move or delete what the
        // link points to.
        QVERIFY(std::filesystem::exists(state.stateRoot / "outside.txt"));
    }

    // -7 in the "int64" column stands for the fallback that typedReads() passes in. Rows without
    // "s" or "b" show that a missing member reads as empty text and false.
    void typedReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("int64");
        QTest::addColumn<QString>("str");
        QTest::addColumn<bool>("flag");
        // 4294967297 is 2^32 + 1; cut to 32 bits it would read as 1.
        QTest::newRow("right types") << QByteArray("{\"v\":4294967297,\"s\":\"x\",\"b\":true}") << qint64(4294967297LL) << "x" << true;
        QTest::newRow("id as text") << QByteArray("{\"v\":\"4294967297\"}") << qint64(4294967297LL) << "" << false;
        // Nothing is converted on a wrong type: 5 does not become "5", and "yes" does not become
        // true. Text holding a number is the one exception, and only for integers.
        QTest::newRow("wrong types") << QByteArray("{\"v\":[1],\"s\":5,\"b\":\"yes\"}") << qint64(-7) << "" << false;
        // The whole text has to be a number; the leading 12 is not taken.
        QTest::newRow("text not a number") << QByteArray("{\"v\":\"12ab\"}") << qint64(-7) << "" << false;
        // 2^64 - 1 is valid JSON but more than a signed 64-bit value holds, so the fallback is
        // used instead of a wrapped -1.
        QTest::newRow("too large") << QByteArray("{\"v\":18446744073709551615}") << qint64(-7) << "" << false;
        // This parses well, but JsonCpp treats access by member name on an array as an error, so
        // the readers have to look at the type first.
        QTest::newRow("not an object") << QByteArray("[1,2]") << qint64(-7) << "" << false;
    }

    void typedReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, int64);
        QFETCH(QString, str);
        QFETCH(bool, flag);
        Json::Value v;
        QVERIFY(sim::parseJson(json.toStdString(), v));
        QCOMPARE(qint64(sim::jInt64(v, "v", -7)), int64);   // -7: the fallback
        QCOMPARE(QString::fromStdString(sim::jStr(v, "s")), str);
        QCOMPARE(sim::jBool(v, "b"), flag);
        // jInt() shares the "v" member. 4294967297 is above INT_MAX, so the narrower read must
        // give the fallback and not the wrapped value 1.
        QCOMPARE(sim::jInt(v, "v", -7), int64 > 0 && int64 <= INT_MAX ? int(int64) : -7);
    }
};

// Needs no display, as the main made here creates only a QCoreApplication. The .moc include after
// it is required because the Q_OBJECT class stands in a .cpp file.
QTEST_GUILESS_MAIN(TestDeviceSimPaths)
#include "tst_devicesim_paths.moc"
