// File records and the menu flags: map forms in both directions (64-bit values
// as text, as numbers, in exponent form), media types, date-section keys with
// the time zone pinned, identity, the placeholder folder row, the selected-disk
// map and the flags' JSON text.
#include "models/ConfigModel/menutypemodel.h"
#include "protocols/diskinfo.h"
#include "types/extlinkresouce.h"
#include "types/labelinfo.h"
#include "types/usbinfo.h"
#include "types/zrfileinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/common.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtQml/QJSEngine>
#include <QtQml/QJSValueIterator>
#include <QtTest/QtTest>

#include <ctime>

namespace {

// The value is 9007199254740995. Doubles above 2^53 step by two, so a detour through one would
// turn it into 9007199254740996 and the comparisons below would fail.
const qint64 kBig = (qint64(1) << 53) + 3; // beyond what a double carries exactly

// The shared starting record for the map and placeholder tests. It also fills fields the map form
// leaves out, so a test can tell a field that was dropped from one that was never set.
ZrFileInfo fullRecord()
{
    ZrFileInfo f;
    f.local = true;
    f.type = 7;
    f.name = QStringLiteral("clip.mkv");
    f.isFile = true;
    f.isHidden = true;
    f.isSamba = true;
    f.filePath = QStringLiteral("/Videos/clip.mkv");
    f.parent = QStringLiteral("/Videos");
    f.lastModified = 1700000000123;
    f.fileLen = kBig;
    f.id = kBig + 1;
    f.downStatus = 3;
    f.status = 4;
    // A fresh record holds 1 here, so 2 shows whether fromJSValue touches the field or leaves it.
    f.publicType = 2;
    // Reading a map turns a non-zero isCollect into 1, so a larger number here would not survive
    // the round trip.
    f.isCollect = 1;
    f.ower = QStringLiteral("owner-1");
    f.createTime = 1600000000000;
    f.labelId = kBig + 2;
    f.mime_type = QStringLiteral("video/x-matroska");
    f.fileMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    f.size = QStringLiteral("8 PB");
    f.videoTime = 93;
    f.sectionCache = QStringLiteral("1699999200000");
    f.url = QStringLiteral("smb://share/clip.mkv");
    f.isUsb = true;
    f.shareTime = 11;
    f.deleteTime = 12;
    f.userHead = QStringLiteral("head");
    f.userName = QStringLiteral("Ann");
    f.groupId = kBig + 3;
    f.fileCatetory = 6;
    f.upPath = QStringLiteral("/Disk 1/Videos");
    f.editType = 1;
    f.mode = 1;
    f.shareId = QStringLiteral("s-1");
    f.extractedCode = QStringLiteral("c0de");
    return f;
}

// The fields the map form carries, as one comparable text per field.
QStringList mappedFields(const ZrFileInfo& f)
{
    // Two records compare equal here when all 29 texts match, in this fixed order. publicType is
    // left out because fromJSValue does not set it. A field added to both directions of the map
    // form needs an entry here, or the round trip will not check it.
    return { QString::number(f.local), QString::number(f.type), f.name, QString::number(f.isFile),
        QString::number(f.isHidden), QString::number(f.isSamba), f.filePath, f.parent,
        QString::number(f.lastModified), QString::number(f.fileLen), QString::number(f.id),
        QString::number(f.downStatus), QString::number(f.status), QString::number(f.isCollect), f.ower,
        QString::number(f.createTime), QString::number(f.labelId), f.mime_type, f.fileMd5, f.size,
        QString::number(f.videoTime), f.url, QString::number(f.isUsb), QString::number(f.groupId),
        QString::number(f.fileCatetory), f.upPath, QString::number(f.mode), f.shareId, f.extractedCode };
}

// Reads the date and time as wall clock time in the process's zone, so the result depends on
// initTestCase having run. For example, 00:01 on 10 May 2024 in Berlin is 22:01 UTC on 9 May.
qint64 localMs(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toMSecsSinceEpoch();
}

} // namespace

// Each test builds its own records, and the slots ending in _data feed rows to the slot of the
// same name. The one state they share is the process's time zone, which Qt Test sets through
// initTestCase before it asks for any rows.
class TstFileRecords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Section keys are local days: pin a zone with daylight-saving changes.
        qputenv("TZ", "Europe/Berlin");
        // Changing the environment alone may leave the C library on the zone it has already read;
        // this makes it read TZ again before the first local date is computed.
        tzset();
    }

    // Writes the full record to a map and reads it into a fresh one, then checks both what crossed
    // and what stayed behind.
    void fileMapRoundTrip()
    {
        const ZrFileInfo full = fullRecord();
        const QVariantMap map = full.toJSValue();
        // The exact count catches a key added or lost without this test being updated.
        QCOMPARE(map.size(), 30);
        // These travel as text because a JavaScript number is a double and would round a value
        // such as kBig.
        for (const char* key : { "lastModified", "fileLen", "id", "createTime", "labelId", "videoTime", "groupId" })
            QCOMPARE(map.value(QLatin1String(key)).userType(), int(QMetaType::QString));
        QCOMPARE(map.value("id").toString(), QString::number(kBig + 1));
        for (const char* key : { "sectionCache", "shareTime", "deleteTime", "userHead", "userName", "editType" })
            QVERIFY2(!map.contains(QLatin1String(key)), key);

        ZrFileInfo back;
        back.fromJSValue(map);
        QCOMPARE(mappedFields(back), mappedFields(full));
        QCOMPARE(back.publicType, 1); // never read back
        // From here on the fields have no key in the map, so the fresh record must still hold its
        // defaults although the source had them filled.
        QCOMPARE(back.sectionCache, QString());
        QCOMPARE(back.shareTime, qint64(0));
        QCOMPARE(back.deleteTime, qint64(0));
        QCOMPARE(back.userHead, QString());
        QCOMPARE(back.userName, QString());
        QCOMPARE(back.editType, 0);
    }

    // An empty map changes nothing, but a map with even one key is taken as a whole record: mapped
    // fields whose keys are missing fall back to their defaults. A caller can't use fromJSValue to
    // patch a single field.
    void fileMapPartial()
    {
        ZrFileInfo f = fullRecord();
        f.fromJSValue(QVariantMap());
        QCOMPARE(mappedFields(f), mappedFields(fullRecord()));

        f.fromJSValue({ { "name", "only.txt" } });
        // A default record with just the name set is the expected outcome; the old id, path, size
        // and times of f must all be gone.
        ZrFileInfo expected;
        expected.name = QStringLiteral("only.txt");
        QCOMPARE(mappedFields(f), mappedFields(expected));
        QCOMPARE(f.publicType, 2); // kept
        QCOMPARE(f.editType, 1); // outside the map form: kept
    }

    // Each row gives one input and the number expected from each of two ways of reading it. They
    // part only on the exponent double.
    void value64_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("fileMap"); // ZrFileInfo, LabelInfo, USBInfo: text parse
        QTest::addColumn<qint64>("folderMap"); // ZrFolderInfo: 64-bit conversion
        QTest::newRow("int") << QVariant(1234) << qint64(1234) << qint64(1234);
        QTest::newRow("text") << QVariant("1234") << qint64(1234) << qint64(1234);
        QTest::newRow("negative text") << QVariant("-7") << qint64(-7) << qint64(-7);
        QTest::newRow("beyond double") << QVariant(QString::number(kBig)) << kBig << kBig;
        QTest::newRow("whole double") << QVariant(1234.0) << qint64(1234) << qint64(1234);
        // Neither reader takes exponent notation in text as a whole number, so both give 0 and not
        // 1600000000000.
        QTest::newRow("exponent text") << QVariant("1.6e+12") << qint64(0) << qint64(0);
        // As text this double becomes "1.6e+12", which the whole-number parse refuses, hence 0.
        // The folder record converts the number directly and keeps 1600000000000.
        QTest::newRow("exponent double") << QVariant(1.6e12) << qint64(0) << qint64(1600000000000);
        // Digits followed by letters are refused as a whole: the result is 0, not 12.
        QTest::newRow("letters") << QVariant("12ab") << qint64(0) << qint64(0);
        QTest::newRow("missing") << QVariant() << qint64(0) << qint64(0);
    }
    void value64()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, fileMap);
        QFETCH(qint64, folderMap);
        // One map serves four record types, each picking out its own keys, so the same value
        // passes through every reader in a single row.
        const QVariantMap map { { "id", value }, { "lastModified", value }, { "fileNum", value },
            { "fid", value }, { "totalCapacity", value }, { "name", "x" } };
        ZrFileInfo file;
        file.fromJSValue(map);
        QCOMPARE(file.id, fileMap);
        QCOMPARE(file.lastModified, fileMap);
        LabelInfo label;
        label.fromJSValue(map);
        QCOMPARE(label.fileNum, fileMap);
        USBInfo usb;
        usb.fromJSValue(map);
        QCOMPARE(usb.lastModified, fileMap);
        ZrFolderInfo folder;
        folder.fromJsonValue(map);
        QCOMPARE(folder.fid, folderMap);
        QCOMPARE(folder.totalCapacity, folderMap);
    }

    // The flags are integers but hold just 0 or 1 after reading: 5 and 7 both become 1.
    void flagsReadAsOne()
    {
        ZrFileInfo f;
        f.fromJSValue({ { "isCollect", 5 } });
        QCOMPARE(f.isCollect, 1);
        USBInfo u;
        u.fromJSValue({ { "isImport", 7 } });
        QCOMPARE(u.isImport, 1);
        // Read into the same entry, which holds 1 by now, so this shows that a 0 in the map clears
        // the flag.
        u.fromJSValue({ { "isImport", 0 } });
        QCOMPARE(u.isImport, 0);
    }

    void otherMaps()
    {
        ZrFolderInfo folder;
        folder.fid = kBig;
        folder.name = QStringLiteral("Reports");
        folder.filePath = QStringLiteral("/Documents/Reports");
        folder.isDevice = true;
        folder.lastModified = 1700000000000;
        folder.serialNo = QStringLiteral("SN-1");
        folder.groupId = 9;
        folder.type = 2;
        folder.diskType = 1;
        folder.freeCapacity = 40;
        folder.totalCapacity = kBig;
        folder.isSafeBox = true;
        folder.upPath = QStringLiteral("/Disk/Documents/Reports");
        folder.caption = QStringLiteral("Disk File");
        const QVariantMap fmap = folder.toJsonValue();
        // Fourteen fields are set above and thirteen keys come out; caption is the one that stays
        // outside the map.
        QCOMPARE(fmap.size(), 13);
        // Unlike the file record, the folder record keeps its id as a 64-bit number in the map and
        // not as text.
        QCOMPARE(fmap.value("fid").userType(), int(QMetaType::LongLong));
        ZrFolderInfo fback;
        // Set before reading, so the check below can tell a caption left alone from one that was
        // reset.
        fback.caption = QStringLiteral("kept");
        fback.fromJsonValue(fmap);
        QCOMPARE(fback.toJsonValue(), fmap);
        QCOMPARE(fback.caption, QStringLiteral("kept"));

        LabelInfo label;
        label.create(QStringLiteral("Trips"), kBig);
        QCOMPARE(label.id, kBig);
        // create() stamps the current time. The one-minute margin allows for the time between the
        // stamp and this check.
        QVERIFY(qAbs(label.updateTime - QDateTime::currentMSecsSinceEpoch()) < 60000);
        label.owner = QStringLiteral("me");
        label.imgId = 3;
        label.fileNum = 4;
        LabelInfo lback;
        lback.fromJSValue(label.toJSValue());
        QCOMPARE(lback.toJSValue(), label.toJSValue());
        // This differs from ZrFileInfo, where an empty map leaves the record as it was.
        lback.fromJSValue(QVariantMap()); // no shortcut: everything zero
        QCOMPARE(lback.toJSValue(), LabelInfo().toJSValue());
    }

    // A USB entry can become a file record directly or by way of its map, and both routes must
    // give the same mapped fields.
    void usbEntryAsFile()
    {
        USBInfo u;
        u.fileLen = kBig;
        u.filePath = QStringLiteral("/storage/usb/a/b.jpg");
        u.id = 5;
        u.isDevice = true;
        u.isFile = true;
        u.isHidden = true;
        u.isImport = 0;
        u.lastModified = 1700000000000;
        u.name = QStringLiteral("b.jpg");
        u.parent = QStringLiteral("/storage/usb/a");
        u.size = QStringLiteral("8 PB");
        u.url = QStringLiteral("usb://a/b.jpg");
        QCOMPARE(u.mediaType(), int(Common::MT_Image));
        const QVariantMap map = u.toJSValue();
        QCOMPARE(map.size(), 14);
        // The mark must be in the map: a file record with isUsb set is compared by path, one
        // without it by id and MD5.
        QCOMPARE(map.value("isUsb"), QVariant(true));

        const ZrFileInfo direct = u.toFileInfo();
        QVERIFY(direct.isUsb);
        ZrFileInfo viaMap;
        viaMap.fromJSValue(map);
        QCOMPARE(mappedFields(viaMap), mappedFields(direct));

        USBInfo back;
        back.fromJSValue(map);
        QCOMPARE(back.toJSValue(), map);
    }

    // The last two columns are apart because the USB entry is given no samba flag. They differ in
    // the samba row alone.
    void mediaType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<bool>("isSamba");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("usbType");
        QTest::newRow("picture") << "a.JPG" << true << false << 6 << 6;
        QTest::newRow("several dots") << "a.tar.gz" << true << false << 15 << 15;
        // A name without an extension gives 22, while an extension that is not known gives 23. A
        // trailing dot counts as no extension.
        QTest::newRow("no dot") << "README" << true << false << 22 << 22;
        QTest::newRow("unknown ext") << "a.qqq" << true << false << 23 << 23;
        QTest::newRow("ends in dot") << "a." << true << false << 22 << 22;
        // Being a folder outweighs the name: this gives 5, where a file with the same ending gives
        // 6.
        QTest::newRow("folder named .jpg") << "pics.jpg" << false << false << 5 << 5;
        // The samba flag outweighs the name too. The file record gives 4, while the USB entry sees
        // a plain file called "share" and gives 22.
        QTest::newRow("samba root") << "share" << true << true << 4 << 22;
    }
    void mediaType()
    {
        QFETCH(QString, name);
        QFETCH(bool, isFile);
        QFETCH(bool, isSamba);
        QFETCH(int, fileType);
        QFETCH(int, usbType);
        ZrFileInfo f;
        f.name = name;
        f.isFile = isFile;
        f.isSamba = isSamba;
        QCOMPARE(f.mediaType(), fileType);
        // mediaType() also stores its answer in type, so calling it changes the record.
        QCOMPARE(f.type, fileType);
        USBInfo u;
        u.name = name;
        u.isFile = isFile;
        QCOMPARE(u.mediaType(), usbType);
        QCOMPARE(USBInfo().mediaType(), 22); // a fresh entry: a file without a name
    }

    void sectionName_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<qint64>("keyDiffMs");
        // Typed as qint64 so that 24 * h has the type of its column; Qt Test rejects a row whose
        // value type differs from the column's.
        const qint64 h = 3600 * 1000;
        QTest::newRow("same day") << localMs(2024, 5, 10, 0, 1) << localMs(2024, 5, 10, 23, 59) << qint64(0);
        // The times are two minutes apart, but they fall on different local days, so their keys
        // are a whole day apart.
        QTest::newRow("midnight") << localMs(2024, 5, 10, 23, 59) << localMs(2024, 5, 11, 0, 1) << 24 * h;
        // Berlin skips an hour on 31 March 2024, so that day's midnight and the next are 23 hours
        // apart, or 82800000 ms. Keys cut at fixed 24-hour steps would fail here.
        QTest::newRow("spring forward") << localMs(2024, 3, 31, 12, 0) << localMs(2024, 4, 1, 12, 0) << 23 * h;
        // The clock goes back on 27 October 2024, which makes that day 25 hours long, or 90000000
        // ms.
        QTest::newRow("fall back") << localMs(2024, 10, 27, 12, 0) << localMs(2024, 10, 28, 12, 0) << 25 * h;
    }
    void sectionName()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(qint64, keyDiffMs);
        ZrFileInfo a;
        a.lastModified = first;
        ZrFileInfo b;
        b.lastModified = second;
        // The key is the text of a time in milliseconds, the local midnight that begins the day of
        // lastModified, so two keys can be subtracted.
        const qint64 ka = a.sectionName().toLongLong();
        const qint64 kb = b.sectionName().toLongLong();
        QCOMPARE(kb - ka, keyDiffMs);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(ka).time(), QTime(0, 0));
        // In the rows where second falls on another day, a key computed afresh would differ from
        // ka, so equality proves the first one was cached.
        a.lastModified = second; // the key is kept once computed
        QCOMPARE(a.sectionName().toLongLong(), ka);
    }

    // The two result columns are needed because equals() is not symmetric: the record it is called
    // on decides how to compare.
    void equals_data()
    {
        QTest::addColumn<bool>("aUsb");
        QTest::addColumn<QString>("aPath");
        QTest::addColumn<qint64>("aId");
        QTest::addColumn<QString>("aMd5");
        QTest::addColumn<bool>("bUsb");
        QTest::addColumn<QString>("bPath");
        QTest::addColumn<qint64>("bId");
        QTest::addColumn<QString>("bMd5");
        QTest::addColumn<bool>("aEqualsB");
        QTest::addColumn<bool>("bEqualsA");
        // USB entries match on path alone, although id and MD5 both differ here.
        QTest::newRow("usb by path") << true << "/u/a" << qint64(1) << "m" << true << "/u/a" << qint64(2) << "n"
                                     << true << true;
        // Called on the USB record, the paths match and the answer is true. Called on the device
        // record, id and MD5 are compared, and 2 against 1 gives false.
        QTest::newRow("usb vs device") << true << "/u/a" << qint64(1) << "m" << false << "/u/a" << qint64(2) << "m"
                                       << true << false;
        QTest::newRow("same id other md5") << false << "/a" << kBig << "m" << false << "/a" << kBig << "n" << false
                                           << false;
        // For device files the path plays no part: /a and /b are the same file when id and MD5
        // agree.
        QTest::newRow("same id and md5") << false << "/a" << kBig << "m" << false << "/b" << kBig << "m" << true
                                         << true;
        // The second id is 3, the low 32 bits of kBig. A comparison cut to 32 bits would wrongly
        // find the two equal.
        QTest::newRow("ids differ in high bits") << false << "/a" << kBig << "m" << false << "/a"
                                                 << (kBig & 0xffffffff) << "m" << false << false;
    }
    void equals()
    {
        QFETCH(bool, aUsb);
        QFETCH(QString, aPath);
        QFETCH(qint64, aId);
        QFETCH(QString, aMd5);
        QFETCH(bool, bUsb);
        QFETCH(QString, bPath);
        QFETCH(qint64, bId);
        QFETCH(QString, bMd5);
        QFETCH(bool, aEqualsB);
        QFETCH(bool, bEqualsA);
        ZrFileInfo a;
        a.isUsb = aUsb;
        a.filePath = aPath;
        a.id = aId;
        a.fileMd5 = aMd5;
        ZrFileInfo b;
        b.isUsb = bUsb;
        b.filePath = bPath;
        b.id = bId;
        b.fileMd5 = bMd5;
        QCOMPARE(a.equals(b), aEqualsB);
        QCOMPARE(b.equals(a), bEqualsA);
    }

    // Starts from a filled record to show what newFolder() overwrites and what it leaves from the
    // row it was called on.
    void placeholderFolder()
    {
        ZrFileInfo f = fullRecord();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        ZrFileInfo& same = f.newFolder(77, QStringLiteral("New folder"), 0);
        // Compares addresses, not contents: the call returns the record itself and not a copy.
        QCOMPARE(&same, &f);
        QCOMPARE(f.id, qint64(0));
        QCOMPARE(f.name, QStringLiteral("New folder"));
        QCOMPARE(f.editType, 1);
        QCOMPARE(f.publicType, 1);
        QCOMPARE(f.downStatus, 1);
        QCOMPARE(f.status, 1);
        QVERIFY(!f.isFile);
        // The favourite mark and the label of the old row must not cling to the new folder.
        QCOMPARE(f.isCollect, 0);
        QCOMPARE(f.labelId, qint64(0));
        QVERIFY(f.lastModified >= before);
        QCOMPARE(f.createTime, f.lastModified);
        QCOMPARE(f.parent, fullRecord().parent); // the parent id lands nowhere
        QCOMPARE(f.filePath, fullRecord().filePath);
    }

    void sampleRow()
    {
        const ZrFileInfo f(6, QStringLiteral("p.png"), 5, 6, QStringLiteral("key"));
        QCOMPARE(f.type, 6);
        QCOMPARE(f.name, QStringLiteral("p.png"));
        QCOMPARE(f.lastModified, qint64(5));
        QCOMPARE(f.fileLen, qint64(6));
        // The key handed to the constructor is returned as it is; no day is worked out from
        // lastModified.
        QCOMPARE(const_cast<ZrFileInfo&>(f).sectionName(), QStringLiteral("key"));
        QCOMPARE(f.publicType, 1);
        QVERIFY(!f.isLocal());
    }

    void linkResource_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("resType");
        // The id is 4294967297. Cut to 32 bits it would become 1.
        QTest::newRow("file beyond 32 bits") << true << (qint64(1) << 32) + 1 << 1;
        QTest::newRow("folder") << false << qint64(12) << 2;
    }
    void linkResource()
    {
        QFETCH(bool, isFile);
        QFETCH(qint64, id);
        QFETCH(int, resType);
        ZrFileInfo f;
        f.isFile = isFile;
        f.id = id;
        const ExtlinkResouce r = ExtlinkResouce::from(f);
        QCOMPARE(r.resType, resType);
        QCOMPARE(r.resId, id); // kept whole: a cut id would name another file
    }

    void selectedDiskMap()
    {
        DiskInfo d;
        d.dataType = 2;
        d.name = QStringLiteral("USB");
        d.userdCapacity = kBig;
        d.capacity = kBig + 10;
        d.serialNo = QStringLiteral("/storage/usb");
        d.internalPath = QStringLiteral("/storage/usb");
        d.diskType = 1;
        const QVariantMap m = d.toSelectedMap();
        // Seven fields are set above, yet the map has twelve keys: it also carries values not set
        // here, such as IsDiskInit below.
        QCOMPARE(m.keys().size(), 12);
        QCOMPARE(m.value("DataType").toInt(), 2);
        QCOMPARE(m.value("Capacity").toLongLong(), kBig + 10);
        QCOMPARE(m.value("SerialNo").toString(), QStringLiteral("/storage/usb"));
        QCOMPARE(m.value("IsDiskInit"), QVariant(false));
    }

    void menuFlagsJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("flags"); // one digit per flag, index order
        // A missing key reads as off, except extlink, the last digit, which reads as on.
        QTest::newRow("empty object") << "{}" << true << "000000000001";
        // Text that does not parse returns false and leaves the flags as they were, here all on as
        // in a new model.
        QTest::newRow("not json") << "{photo" << false << "111111111111";
        // Photo is index 0 and usb index 10, which gives the two ones. An explicit false turns
        // extlink off despite its default.
        QTest::newRow("extlink off") << R"({"photo":true,"usb":true,"extlink":false})" << true << "100000000010";
        // Just a real JSON boolean turns a flag on: the number 1 and the text "true" do not. The
        // default for extlink covers a missing key, not one of the wrong type, so it ends up off.
        QTest::newRow("non-boolean") << R"({"photo":1,"video":"true","extlink":1})" << true << "000000000000";
    }
    void menuFlagsJson()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        QFETCH(QString, flags);
        MenuTypeModel m;
        QCOMPARE(m.fromJsonString(text), parsed);
        QString got;
        for (int i = 0; i < MenuTypeModel::FlagCount; ++i)
            got += m.value(i) ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, flags);

        // Runs for every row, so the model left after a failed parse must survive being written
        // and read as well.
        MenuTypeModel round;
        QVERIFY(round.fromJsonString(m.toJsonString()));
        QCOMPARE(round.toJsonString(), m.toJsonString());
    }

    void menuFlagsForms()
    {
        MenuTypeModel m;
        m.setColumValue(MenuTypeModel::Samba, false);
        // Indexes run from 0 to 11, so 12 and -1 lie just outside at either end and must be
        // ignored.
        m.setColumValue(12, false);
        m.setColumValue(-1, false);
        const QString json = m.toJsonString();
        const QStringList sorted { "audio", "collection", "doc", "extlink", "photo", "recycle", "safeBox", "samba",
            "smartDown", "tag", "usb", "video" };
        // Starting at -1 makes a missing key fail as well, since indexOf() returns -1 and that is
        // not greater. Each later key must then stand after the one before it.
        int at = -1;
        for (const QString& key : sorted) {
            const int next = json.indexOf(QLatin1Char('"') + key + QLatin1Char('"'));
            QVERIFY2(next > at, qPrintable(key));
            at = next;
        }
        QVERIFY(json.contains('\n'));

        QJSEngine engine;
        const QJSValue object = m.toJSValue(&engine);
        QStringList keys;
        QJSValueIterator it(object);
        while (it.hasNext()) {
            it.next();
            keys << it.name();
            QCOMPARE(it.value().isBool(), true);
        }
        // The script object lists its keys in flag index order, not in the alphabetical order of
        // the JSON text. Code that walks the object sees this order.
        QCOMPARE(keys, QStringList({ "photo", "video", "audio", "doc", "tag", "collection", "safeBox", "recycle",
                           "smartDown", "samba", "usb", "extlink" }));
        QCOMPARE(object.property("samba").toBool(), false);
        QCOMPARE(object.property("usb").toBool(), true);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstFileRecords)
#include "tst_filerecords.moc"
