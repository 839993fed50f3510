/*
 * Checks the client's small static helpers, the table of media types, an interval timer and the
 * clipboard wrapper against fixed expected values. Qt Test runs the slots in the order of their
 * declaration and feeds each row of a slot ending in _data to the slot of the same name without
 * that ending. One environment variable, set before the first test, places the data folder inside
 * a temporary one, and the folder tests build on that shared tree. The tests of plain file helpers
 * make a temporary folder of their own, so they leave nothing for one another.
 */
#include "utils/common.h"
#include "utils/clipboard.h"
#include "utils/timeduration.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaEnum>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <unistd.h>

namespace {
// Replaces whatever the file held and tells whether all bytes were taken. The parent folder must
// exist already, as QFile makes none. The file closes when f goes out of scope, so a caller can
// read the path at once.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// The reference the digests under test are held against: 32 hexadecimal digits in lower case,
// taken straight from Qt's hash. A helper that answered in upper case would fail the comparison.
QByteArray md5Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}
} // namespace

class TstUtils : public QObject {
    Q_OBJECT

private:
    // Owns everything below it on disk: the tree goes when the test object does, so a path built
    // from m_data must not be used after that.
    QTemporaryDir m_home;
    // The data folder as set in the environment, without a slash at its end; getAppDataPath() adds
    // one.
    QString m_data;

private slots:
    // Runs once before the other slots, also when a single test is picked on the command line, so
    // a test may count on the data folder's variable being set.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A data folder that does not exist yet, two levels below the temp dir.
        m_data = m_home.path() + "/app/data";
        // Must come before the first call that asks Utils for a folder. It stays set for the whole
        // process, so later slots work in the same data folder.
        qputenv("ZR_DATA_DIR", m_data.toUtf8());
    }

    // ---- formatting ----
    void fileSizeFormat_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        // Sizes below zero are shown as zero, not with a minus sign.
        QTest::newRow("negative") << qint64(-5) << "0 B";
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("one") << qint64(1) << "1 B";
        QTest::newRow("512") << qint64(512) << "512 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        // The step to the next unit comes at exactly 1024, and two decimals appear with it; bytes
        // are shown whole.
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which two decimals turn
        // into 1024.00, while the size is still one byte short of the next unit.
        QTest::newRow("1048575 stays KB") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1.00 MB";
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5.00 GB";
        // The upper end of the range: 2^63 - 1 divided by 2^60 falls just short of 8 and rounds to
        // 8.00, so the scale has to reach EB without overflowing.
        QTest::newRow("int64 max") << std::numeric_limits<qint64>::max() << "8.00 EB";
    }
    void fileSizeFormat()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(Utils::fileSizeFormat(size), text);
    }

    void dateTimeFormat()
    {
        // Built in local time and turned into milliseconds since the epoch, so the expected text
        // holds in whatever time zone the test runs. The 45 ms show that zzz pads to three digits.
        const QDateTime local(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
        QCOMPARE(Utils::dateTimeFormat(local.toMSecsSinceEpoch(), "yyyy-MM-dd hh:mm:ss.zzz"),
                 QString("2024-03-05 07:08:09.045"));
        // The clock is read first, so nowMs() can't lie before it; the 5 seconds leave room for a
        // slow machine.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const qint64 now = Utils::nowMs();
        QVERIFY(now >= before && now - before < 5000);
        // Only the year is compared, since finer fields could change between the two readings.
        QCOMPARE(Utils::nowMsFormat("yyyy").toInt(), QDate::currentDate().year());
    }

    // ---- media types and the extension table ----
    void mediaType_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("type");
        QTest::newRow("jpg") << "jpg" << int(Common::MT_Image);
        // Upper and mixed case find the same entry as lower case, though extensionTable() demands
        // lower case keys only.
        QTest::newRow("JPG upper") << "JPG" << int(Common::MT_Image);
        QTest::newRow("Mixed case") << "MkV" << int(Common::MT_Video);
        QTest::newRow("navi") << "navi" << int(Common::MT_Video);
        QTest::newRow("flac") << "flac" << int(Common::MT_Music);
        QTest::newRow("dotx") << "dotx" << int(Common::MT_Doc);
        QTest::newRow("ett") << "ett" << int(Common::MT_Excel);
        QTest::newRow("dps") << "dps" << int(Common::MT_PPT);
        QTest::newRow("pdf") << "pdf" << int(Common::MT_PDF);
        QTest::newRow("txt") << "txt" << int(Common::MT_TXT);
        QTest::newRow("epub") << "epub" << int(Common::MT_Book);
        QTest::newRow("rar5") << "rar5" << int(Common::MT_ZIP);
        QTest::newRow("apk") << "apk" << int(Common::MT_APK);
        QTest::newRow("dmg shares ipa") << "dmg" << int(Common::MT_IPA);
        QTest::newRow("msi") << "msi" << int(Common::MT_EXE);
        QTest::newRow("php") << "php" << int(Common::MT_Code);
        QTest::newRow("torrent") << "torrent" << int(Common::MT_Tort);
        QTest::newRow("ofd") << "ofd" << int(Common::MT_Ofd);
        // No suffix and an unlisted suffix are different answers: the first gives Unknown, the
        // second Other.
        QTest::newRow("empty") << "" << int(Common::MT_Unknown);
        QTest::newRow("unknown") << "xyz" << int(Common::MT_Other);
        // The suffix is looked up as given, so a caller has to cut the dot off first.
        QTest::newRow("with dot") << ".jpg" << int(Common::MT_Other);
    }
    void mediaType()
    {
        QFETCH(QString, suffix);
        QFETCH(int, type);
        QCOMPARE(int(Utils::getMediaType(suffix)), type);
    }

    void extensionTable()
    {
        const auto& table = Common::gMediaTypeExts;
        // The sum of the counts per type below: 23 + 20 + 20 + 4 + 6 + 7 + 1 + 1 + 2 + 13 + 1 + 4
        // + 2 + 8 + 1 + 1 = 114. A new extension changes this number, the one after the lookup and
        // its type's count.
        QCOMPARE(table.size(), 114);
        QMap<int, int> perType;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // A key with a capital letter in it would break the table's single spelling and fails
            // here.
            QCOMPARE(it.key(), it.key().toLower());
            perType[int(it.value())]++;
        }
        // Type number to number of extensions. The whole maps are compared, so an extension filed
        // under a type not listed here fails too, even when the total stays 114.
        const QMap<int, int> expected{{6, 23}, {7, 20}, {8, 20}, {9, 4},  {10, 6}, {11, 7}, {12, 1}, {13, 1},
                                      {14, 2}, {15, 13}, {16, 1}, {17, 4}, {18, 2}, {19, 8}, {20, 1}, {21, 1}};
        QCOMPARE(perType, expected);
        // Lookups never insert.
        Utils::getMediaType("notthere");
        // Qt's maps add a default entry when operator[] meets a missing key on a map that isn't
        // const; that would show here as 115.
        QCOMPARE(table.size(), 114);
    }

    void mediaTypeName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("word");
        QTest::newRow("disk") << 1 << "disk";
        QTest::newRow("samba") << 4 << "samba";
        QTest::newRow("folder") << 5 << "folder";
        QTest::newRow("ipa is apple") << 17 << "apple";
        QTest::newRow("exe is win") << 18 << "win";
        QTest::newRow("torrent is bt") << 20 << "bt";
        QTest::newRow("ofd") << 21 << "ofd";
        // Zero, the two catch-all types and numbers outside the enum share one word, so a caller
        // may pass an int it hasn't checked.
        QTest::newRow("none") << 0 << "unknown";
        QTest::newRow("unknown") << 22 << "unknown";
        QTest::newRow("other") << 23 << "unknown";
        QTest::newRow("outside") << 99 << "unknown";
        QTest::newRow("negative") << -1 << "unknown";
    }
    void mediaTypeName()
    {
        QFETCH(int, type);
        QFETCH(QString, word);
        QCOMPARE(Utils::getMediaTypeName(type), word);
        // The method on a Common object has to give the same word as the static helper for every
        // row, the out-of-range ones included.
        Common common;
        QCOMPARE(common.getMediaTypeName(type), word);
    }

    void thumbUrlDefault()
    {
        // The type's word becomes part of the icon's file name. Types without an icon of their
        // own, such as Other, must lead to the unknown icon and not to a path with no picture
        // behind it.
        QCOMPARE(Utils::getThumbUrlDefault(Common::MT_Video),
                 QUrl("qrc:/compoments/base/Image/fileType/type_video@2x.png"));
        QCOMPARE(Utils::getThumbUrlDefault(Common::MT_Other),
                 QUrl("qrc:/compoments/base/Image/fileType/type_unknown@2x.png"));
    }

    void classNames_data()
    {
        // Tells which enum the number in the next column belongs to: FileType and DocType values
        // overlap, so the number alone would be ambiguous.
        QTest::addColumn<bool>("isDoc");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("image") << false << int(Common::FT_Image) << QString::fromUtf8("图片");
        QTest::newRow("tag") << false << int(Common::FT_Tag) << QString::fromUtf8("标签");
        QTest::newRow("love") << false << int(Common::FT_Love) << QString::fromUtf8("最爱");
        // Types that are no class of their own give an empty name, not a placeholder text.
        QTest::newRow("search has none") << false << int(Common::FT_Search) << QString();
        QTest::newRow("all has none") << false << int(Common::FT_ALL) << QString();
        QTest::newRow("doc all") << true << int(Common::DT_ALL) << QString::fromUtf8("全部");
        QTest::newRow("doc DOC") << true << int(Common::DT_DOC) << "DOC";
        QTest::newRow("doc zip") << true << int(Common::DT_ZIP) << QString::fromUtf8("压缩包");
        QTest::newRow("doc ebook") << true << int(Common::DT_EBOOK) << QString::fromUtf8("电子书");
        QTest::newRow("doc max has none") << true << int(Common::DT_MAX) << QString();
    }
    void classNames()
    {
        QFETCH(bool, isDoc);
        QFETCH(int, type);
        QFETCH(QString, name);
        // The helpers return std::string; fromStdString() reads it as UTF-8, so the Chinese names
        // match only if the helpers encode them that way.
        const std::string raw = isDoc ? Utils::getDocTypeClassName(Common::DocType(type))
                                      : Utils::getFileTypeClassName(Common::FileType(type));
        QCOMPARE(QString::fromStdString(raw), name);
        if (isDoc) {
            Common common;
            QCOMPARE(common.getDocTypeClassName(type), name);
        }
    }

    void commonEnumsAndTabNames()
    {
        // Goes through the meta-object, which knows an enum only if it is registered with Qt. An
        // unknown key would give -1, so a renamed one fails as well as a renumbered one.
        const QMetaObject& mo = Common::staticMetaObject;
        const QMetaEnum ft = mo.enumerator(mo.indexOfEnumerator("FileType"));
        QCOMPARE(ft.keyToValue("FT_Other"), 99);
        // Counts the names in the enum, so adding or dropping a FileType has to be followed here.
        QCOMPARE(ft.keyCount(), 15);
        const QMetaEnum dt = mo.enumerator(mo.indexOfEnumerator("DocType"));
        QCOMPARE(dt.keyToValue("DT_MAX"), 7);
        const QMetaEnum et = mo.enumerator(mo.indexOfEnumerator("ExternalType"));
        QCOMPARE(et.keyToValue("ET_Samba"), 3);
        Common common;
        // property() gives an invalid value for a name that isn't declared, and its text is empty,
        // so a missing property fails here too.
        QCOMPARE(common.property("FTN_Other").toString(), QString("Picture"));
        QCOMPARE(common.property("FTN_Image").toString(), QString("Picture"));
        QCOMPARE(common.property("FTN_Love").toString(), QString("Collect"));
        QCOMPARE(common.property("FTN_Tag").toString(), QString("Label"));
    }

    void displayName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        // Zero, a gap in the enum and a negative number all fall back to All, so the function has
        // an answer for a number that is no type.
        QTest::newRow("all") << 0 << "All";
        QTest::newRow("14 is no type") << 14 << "All";
        QTest::newRow("negative") << -1 << "All";
        QTest::newRow("doc") << 4 << "Doc";
        QTest::newRow("image") << 1 << "Picture";
        // The number 99 is FT_Other and shares its text with images, just as FTN_Other and
        // FTN_Image do in commonEnumsAndTabNames().
        QTest::newRow("other") << 99 << "Picture";
        QTest::newRow("safe") << 11 << "SafeBox";
    }
    void displayName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(fileTypeToDisplayName(Common::FileType(type)), name);
    }

    // ---- account texts and device models ----
    void mobileNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("13x") << "13812345678" << true;
        QTest::newRow("19x") << "19912345678" << true;
        QTest::newRow("12x") << "12812345678" << false;
        // The first eleven digits alone would be a valid number; the row fails unless the match
        // covers the whole text.
        QTest::newRow("12 digits") << "138123456789" << false;
        QTest::newRow("10 digits") << "1381234567" << false;
        QTest::newRow("letter") << "1381234567a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void mobileNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Utils::isMobileNumber(text), valid);
    }

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "a.b@example.com" << true;
        // Unlike the phone number, an address counts wherever it stands in the text. A true result
        // therefore says that the text contains an address, not that it is one.
        QTest::newRow("not anchored") << "x a@b.cn y" << true;
        QTest::newRow("no at") << "abc.com" << false;
        // A name with no dot after the at sign isn't accepted as a domain.
        QTest::newRow("no tld") << "a@b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void email()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Utils::isValidateEmail(text), valid);
    }

    void deviceModel_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("jxp");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("colour");
        // The first three characters pick the model and the fourth the colour, which is read per
        // model: JX1B is black but JX2B is blue.
        QTest::newRow("JX1 B") << "JX1B0001" << 1 << false << "device_one" << "Device_black";
        QTest::newRow("JX1 C") << "JX1C0001" << 1 << false << "device_one" << "Device_mint_blue";
        QTest::newRow("JX1 P") << "JX1P0001" << 1 << false << "device_one" << "Device_pink";
        QTest::newRow("JX2 S") << "JX2S0001" << 2 << false << "device_two" << "Device_gray";
        QTest::newRow("JX2 G") << "JX2G0001" << 2 << false << "device_two" << "Device_gold";
        QTest::newRow("JX2 B") << "JX2B0001" << 2 << false << "device_two" << "Device_blue";
        // The letter P means pink for JX1 only; a letter without a meaning for its model falls
        // back to black.
        QTest::newRow("JX2 P is black") << "JX2P0001" << 2 << false << "device_two" << "Device_black";
        QTest::newRow("JX3 any") << "JX3G0001" << 3 << false << "device_three" << "Device_black";
        // Has no type number, so getDeviceType() gives 0 as for an unknown serial; only
        // isDeviceJXP() tells the two apart.
        QTest::newRow("JXP") << "JXP00001" << 0 << true << "device_big" << "Device_black";
        // The model has to stand at the start: JX2 further in counts for nothing.
        QTest::newRow("JX2 later") << "ABJX2000" << 0 << false << "device_big" << "Device_black";
        // There is no fourth character to read here; the model is still found and the colour falls
        // back to black.
        QTest::newRow("short") << "JX2" << 2 << false << "device_two" << "Device_black";
        QTest::newRow("empty") << "" << 0 << false << "device_big" << "Device_black";
    }
    void deviceModel()
    {
        QFETCH(QString, serial);
        QFETCH(int, type);
        QFETCH(bool, jxp);
        QFETCH(QString, icon);
        QFETCH(QString, colour);
        // The four helpers read the same serial and have to agree: types 1, 2 and 3 go with the
        // icons one, two and three, and type 0 with the big one.
        QCOMPARE(Utils::getDeviceType(serial), type);
        QCOMPARE(Utils::isDeviceJXP(serial), jxp);
        QCOMPARE(Utils::getDeviceIcon(serial), QString("qrc:/compoments/base/Image/device/%1@2x.png").arg(icon));
        // No translator installed: the colour key comes back as it is.
        QCOMPARE(Utils::getDeviceColor(serial), colour);
    }

    void deviceColourTranslated_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("colour");
        // The key for this serial is Device_gray, as deviceModel_data() shows, yet the translated
        // text is Silver; the wording belongs to the translation, not to the key.
        QTest::newRow("en silver") << "en" << "JX2S0001" << "Silver";
        QTest::newRow("en mint is blue") << "en" << "JX1C0001" << "Blue";
        // An unknown serial takes the key for black, which is translated like the others.
        QTest::newRow("en other") << "en" << "ZZZZ" << "Black";
        QTest::newRow("zh silver") << "zh_CN" << "JX2S0001" << QString::fromUtf8("银色");
        QTest::newRow("zh pink") << "zh_CN" << "JX1P0001" << QString::fromUtf8("粉色");
    }
    void deviceColourTranslated()
    {
        QFETCH(QString, lang);
        QFETCH(QString, serial);
        QFETCH(QString, colour);
        // Has to come before the load, which looks for the translation in the resource tree under
        // :/i18n.
        zrInitResources();
        QTranslator translator;
        QVERIFY(translator.load(":/i18n/zandoril_ui_" + lang + ".qm"));
        QCoreApplication::installTranslator(&translator);
        // Fetched while the translator is installed and compared after it is removed:
        // deviceModel() expects the bare keys, so no translation may outlast its row.
        const QString text = Utils::getDeviceColor(serial);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(text, colour);
    }

    // ---- folders and files ----
    void folders()
    {
        // Holds only as long as no earlier slot has asked for a folder, so a new test that does so
        // belongs after this one.
        QVERIFY(!QFileInfo::exists(m_data));
        // Asking for the path makes the folder, both missing levels of it.
        const QString data = Utils::getAppDataPath();
        // The paths differ in how they end: data and logs carry a slash, cache and tmp don't. A
        // caller that joins a name on has to know which it holds.
        QCOMPARE(data, QDir(m_data).absolutePath() + "/");
        QVERIFY(QFileInfo(m_data).isDir());
        QCOMPARE(Utils::getAppCachedPath(), QDir(m_data).absolutePath() + "/cache");
        const QString tmp = Utils::getAppTempPath();
        QCOMPARE(tmp, data + "tmp");
        QVERIFY(QFileInfo(tmp).isDir());
        QCOMPARE(Utils::getAppLogPath(), data + "logs/");
        // A fixed time shows the pattern: each part is padded with zeros, so names sort by time.
        const QString name = Utils::getLogname(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        QCOMPARE(name, data + "logs/zr_2024-03-05_07_08_09_log.txt");
        QVERIFY(QFileInfo(data + "logs").isDir());
        // Without an argument the name takes the current time, so only its shape can be checked.
        QVERIFY(QRegularExpression("^zr_\\d{4}-\\d\\d-\\d\\d_\\d\\d_\\d\\d_\\d\\d_log\\.txt$")
                    .match(QFileInfo(Utils::getLogname()).fileName())
                    .hasMatch());
        // Where downloads go depends on the account the test runs under; all that can be asked is
        // an absolute path.
        QVERIFY(QDir::isAbsolutePath(Utils::getDownloadPath()));
    }

    // A folder the client may not use (another user's, or a file someone
    // put at its name) gives no path: a caller that wrote or removed there
    // would act in someone else's place.
    void refusedFoldersGiveNoPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("planted");
        // Two folders with two kinds of obstacle each make four rows.
        for (const char* folder : {"tmp", "cache"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, another user's").arg(folder))) << folder << "other user";
            QTest::newRow(qPrintable(QStringLiteral("%1, a file").arg(folder))) << folder << "file";
        }
    }
    void refusedFoldersGiveNoPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, planted);
        const QString path = Utils::getAppDataPath() + folder;
        // Asks anew at each call. The test uses it three times: with the folder in order, with the
        // obstacle in place, and once that is gone.
        const auto pathOf = [&folder] {
            return folder == "tmp" ? Utils::getAppTempPath() : Utils::getAppCachedPath();
        };
        QCOMPARE(pathOf(), path);
        QVERIFY(QDir(path).removeRecursively());
        const QByteArray native = QFile::encodeName(path);
        // Handing a folder to another user takes privileges, so the rows with another user's
        // folder pass only where the test may call chown.
        if (planted == "file")
            QVERIFY(writeFile(path, "the user's"));
        else
            QVERIFY(QDir().mkdir(path) && ::chown(native.constData(), 65534, 65534) == 0);

        // The refusal is an empty string. A caller has to check for it before joining a name on,
        // or it would end up with a path at the root.
        QCOMPARE(pathOf(), QString());

        // The planted text is ten bytes long, and all ten are still there: the refusal neither
        // emptied nor replaced the file. It is removed so that a folder can be made at its name
        // again.
        if (planted == "file") {
            QCOMPARE(QFile(path).size(), qint64(10));
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY(::chown(native.constData(), ::geteuid(), ::getegid()) == 0);
        }
        // A refusal isn't remembered: once the obstacle is gone, the next call gives the path
        // again.
        QCOMPARE(pathOf(), path);
    }

    // A removal or rename of the client's own name acts only in the client's
    // own folder, through its descriptor: a name not its own stays, and a
    // folder that a link or another user's folder replaced is not entered.
    void ownFilesGoByTheirFolder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("done");
        // Four actions with four situations each make sixteen rows; only the first of each four
        // may succeed.
        for (const char* action : {"remove", "remove several", "rename", "rename into"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, own").arg(action))) << action << "" << "own.x" << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, not its name").arg(action))) << action << "" << "notes.txt"
                                                                                      << false;
            // For "rename into" the folder that gets replaced is the target; for the other actions
            // it is the one the file lies in.
            QTest::newRow(qPrintable(QStringLiteral("%1, a link took the folder").arg(action)))
                << action << "link" << "own.x" << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, another user's folder").arg(action)))
                << action << "other user" << "own.x" << false;
        }
    }
    void ownFilesGoByTheirFolder()
    {
        QFETCH(QString, action);
        QFETCH(QString, planted);
        QFETCH(QString, name);
        QFETCH(bool, done);
        const QString folder = Utils::getAppDataPath() + "own";
        const QString other = Utils::getAppDataPath() + "other";
        // Clears what the row before left behind, since all rows use the same two names and
        // mkdir() fails on a name that exists.
        QDir(folder).removeRecursively();
        QDir(other).removeRecursively();
        QVERIFY(QDir().mkdir(folder) && QDir().mkdir(other));
        QTemporaryDir user;
        // The folder the action would reach now, holding a file of the name.
        const QString taken = action == "rename into" ? other : folder;
        // Where a file reached through the folder's name really lies: in the folder itself, or in
        // the user's folder once a link has taken the name.
        QString there = taken;
        if (!planted.isEmpty()) {
            // The name has to be free before a link or a new folder can take it.
            QVERIFY(QDir(taken).removeRecursively());
            if (planted == "link") {
                QVERIFY(QFile::link(user.path(), taken));
                there = user.path();
            } else {
                QVERIFY(QDir().mkdir(taken));
            }
        }
        QVERIFY(writeFile(there + "/" + name, "theirs"));
        // The file the action is asked for. Where a link took this folder, the write goes through
        // it to the file written just above, so its result isn't required.
        QVERIFY(writeFile(folder + "/" + name, "theirs") || planted == "link");
        // Comes after the files are written, so the folder changes hands with its content in
        // place.
        if (planted == "other user")
            QVERIFY(::chown(QFile::encodeName(taken).constData(), 65534, 65534) == 0);
        // The rule for the client's own names: own.x and the rename target pass, notes.txt
        // doesn't, and that alone has to stop the action.
        const auto own = [](const QString& n) { return n.endsWith(".x"); };
        const QString target = (action == "rename into" ? other : folder) + "/own-too.x";

        // Several names of one folder go under one open of it, as one does.
        const QString second = folder + "/second.x";
        if (action == "remove several" && planted.isEmpty())
            QVERIFY(writeFile(second, "ours"));
        // The list names a file that was never made, and the row still expects true: a file
        // already missing counts as removed. In the notes.txt row one refused name turns the whole
        // result false.
        const bool result = action == "remove" ? Utils::removeOwnFile(folder + "/" + name, own)
                            : action == "remove several"
                                ? Utils::removeOwnFiles({folder + "/" + name, second, folder + "/never-made.x"}, own)
                                : Utils::renameOwnFile(folder + "/" + name, target, own);
        QCOMPARE(result, done);
        // Gives the folder back so that the checks below and the next row's clean-up can work in
        // it.
        if (planted == "other user")
            QVERIFY(::chown(QFile::encodeName(taken).constData(), ::geteuid(), ::getegid()) == 0);
        // A refused action must leave the file whole: "theirs" is six bytes. After a rename the
        // same six bytes have to lie under the new name.
        if (!done)
            QCOMPARE(QFile(there + "/" + name).size(), qint64(6));
        else if (action.startsWith("remove"))
            QVERIFY(!QFileInfo::exists(folder + "/" + name) && !QFileInfo::exists(second));
        else
            QCOMPARE(QFile(target).size(), qint64(6));
        // Removes the link and not the folder it names. Left in place, it would point nowhere once
        // the user's folder is gone, and the next row's mkdir() would fail on the taken name.
        if (planted == "link")
            QVERIFY(QFile::remove(taken));
    }

    void fileHelpers()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        // A missing file counts as deleted, so the result says that nothing is left at the path,
        // not that something was removed.
        QVERIFY(Utils::deleteFile(d + "/missing"));
        // Zero stands for a missing file as well as an empty one; a caller who cares has to ask
        // whether it exists.
        QCOMPARE(Utils::lnkSize(d + "/missing"), qint64(0));
        QVERIFY(writeFile(d + "/a.bin", "12345"));
        QCOMPARE(Utils::lnkSize(d + "/a.bin"), qint64(5));
        QVERIFY(Utils::deleteFile(d + "/a.bin"));
        QVERIFY(!QFile::exists(d + "/a.bin"));
    }

    void clearFiles()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(writeFile(d + "/one", "1"));
        QVERIFY(writeFile(d + "/two", "22"));
        QVERIFY(writeFile(d + "/inuse.log", "4444"));
        QVERIFY(QDir(d).mkdir("sub"));
        QVERIFY(writeFile(d + "/sub/deep", "333"));
        // A name the client does not give its files there stays, and does not count.
        QVERIFY(writeFile(d + "/notes.txt", "88888888"));
        // The rule gets bare file names, while the set of files to keep holds full paths.
        const auto own = [](const QString& name) { return name != "notes.txt"; };
        const QSet<QString> keep{d + "/inuse.log"};
        // The files one and two make 1 + 2 = 3 bytes. Without the kept set, inuse.log adds its 4
        // to give 7. The file in the subfolder and notes.txt count in neither sum.
        QCOMPARE(Utils::filesSize(d, own, keep), qint64(3));
        QCOMPARE(Utils::filesSize(d, own), qint64(7));
        QCOMPARE(Utils::clearFiles(d, own, keep), 3);
        QVERIFY(!QFile::exists(d + "/one"));
        QVERIFY(!QFile::exists(d + "/two"));
        QVERIFY(QFile::exists(d + "/inuse.log"));
        QVERIFY(QFile::exists(d + "/sub/deep"));
        QVERIFY(QFile::exists(d + "/notes.txt"));
        // A folder that doesn't exist is nothing to clear, not an error.
        QCOMPARE(Utils::clearFiles(d + "/missing", own), 0);
        // A file being written (a transfer's partial file) is neither counted nor removed.
        QVERIFY(writeFile(d + "/running.part", "55555"));
        // The mark is kept by path outside this call and lasts until it is taken back, so each
        // true needs its false, or the file would never be counted or cleared again.
        Utils::setFileInUse(d + "/running.part", true);
        // Only inuse.log counts, with its 4 bytes; the 5 of the marked file are left out.
        QCOMPARE(Utils::filesSize(d, own), qint64(4));
        // With no kept set this time, inuse.log goes too, which is why the next sum is the partial
        // file's 5 bytes alone.
        Utils::clearFiles(d, own);
        QVERIFY(QFile::exists(d + "/running.part"));
        Utils::setFileInUse(d + "/running.part", false);
        QCOMPARE(Utils::filesSize(d, own), qint64(5));
        Utils::clearFiles(d, own);
        QVERIFY(!QFile::exists(d + "/running.part"));
    }

    void writeProbe()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        // A user's file that happens to carry the old probe name stays untouched.
        QVERIFY(writeFile(d + "/pkfile", "mine"));
        QVERIFY(Utils::checkPathPermission(d));
        // Hidden files are listed as well, so a probe that left its own file behind under a dotted
        // name would show.
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{"pkfile"});
        QFile mine(d + "/pkfile");
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        // A missing folder, an empty path and a path that names a file all count as not writable.
        QVERIFY(!Utils::checkPathPermission(d + "/missing"));
        QVERIFY(!Utils::checkPathPermission(QString()));
        QVERIFY(!Utils::checkPathPermission(d + "/pkfile"));
        // The superuser can write whatever the permission bits say, so the read-only folder proves
        // something only for other accounts.
        if (::geteuid() != 0) {
            QVERIFY(QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QVERIFY(!Utils::checkPathPermission(d));
            // Without the write bit the temporary folder couldn't be emptied when it goes out of
            // scope.
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    void privateFile()
    {
        QTemporaryDir dir;
        // The folder sub doesn't exist yet; ensurePrivateFile() has to make it along with the
        // file.
        const QString fresh = dir.path() + "/sub/fresh.ini";
        QVERIFY(Utils::ensurePrivateFile(fresh));
        // The mask keeps the bits for owner, group and others and drops the ones Qt reports for
        // the current user, which depend on who runs the test. What remains must be exactly read
        // and write for the owner.
        QCOMPARE(QFile::permissions(fresh) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString old = dir.path() + "/old.ini";
        // A file that exists with wider permissions is narrowed in place and keeps its content, so
        // the call can be made on a settings file already in use.
        QVERIFY(writeFile(old, "x=1"));
        QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther));
        QVERIFY(Utils::ensurePrivateFile(old));
        QCOMPARE(QFile::permissions(old) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("x=1"));
    }

    // ---- identifiers and text ----
    void identifiers()
    {
        const QRegularExpression hex32("^[0-9a-f]{32}$");
        // Bare digits, without braces or hyphens; geneDeviceUUID() below keeps both, so the two
        // forms can't be swapped for each other.
        const QString a = Utils::getUUID();
        QVERIFY2(hex32.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != Utils::getUUID());
        const QString braced = Utils::geneDeviceUUID();
        QVERIFY2(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
                     .match(braced)
                     .hasMatch(),
                 qPrintable(braced));
        // Derived from the network address, not random: it stays the same for as long as
        // getMacAddress() gives the same text.
        QCOMPARE(Utils::getMacUUID(), QString(md5Hex(Utils::getMacAddress().toLocal8Bit())));
        QVERIFY(!Utils::getMachineName().isEmpty());
    }

    void shareId_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        // The item is found by its name, wherever it stands in the query and whatever the scheme.
        QTest::newRow("second item") << "zandoril://open/share?code=1&shareId=AbC" << "AbC";
        // The value comes back decoded: %2B turns into a plus sign.
        QTest::newRow("https") << "https://s.example/share?shareId=x%2By&code=9" << "x+y";
        // A link without the item gives an empty text, just as an empty link does.
        QTest::newRow("no item") << "https://s.example/share?code=1" << "";
        QTest::newRow("no query") << "https://s.example/share" << "";
        QTest::newRow("empty") << "" << "";
    }
    void shareId()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        QCOMPARE(Utils::extlinkShareId(url), id);
    }

    void textConversions()
    {
        const QString text = QString::fromUtf8("Fotos é 图片");
        // The result is UTF-8: é becomes two bytes and each of the Chinese characters three.
        QCOMPARE(Utils::fromUnicode(text), std::string("Fotos \xc3\xa9 \xe5\x9b\xbe\xe7\x89\x87"));
        QCOMPARE(Utils::StrToQStr(Utils::QStrToStr("plain ascii")), QString("plain ascii"));
        // A space becomes %20 and not a plus sign, a slash is escaped too, and é is escaped byte
        // by byte as %C3%A9. The characters - . _ ~ stay as they are.
        QCOMPARE(Utils::urlEncode(QString::fromUtf8("a b&c=d/é-._~")), QByteArray("a%20b%26c%3Dd%2F%C3%A9-._~"));
    }

    // ---- digests, encryption, QR ----
    void textDigests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("md5");
        QTest::addColumn<QString>("sha1");
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e" << "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72" << "A9993E364706816ABA3E25717850C26C9CD0D89D";
        QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0"
                                        << "C12252CEDA8BE8994D5FA0290A47231C1D16AAE3";
    }
    void textDigests()
    {
        QFETCH(QString, text);
        QFETCH(QString, md5);
        QFETCH(QString, sha1);
        // The two MD5 helpers differ for an empty text: stringMd5() answers with an empty string,
        // md5() with the digest of no bytes.
        QCOMPARE(Utils::stringMd5(text), text.isEmpty() ? QString() : md5);
        QCOMPARE(Utils::md5(text), md5);
        // SHA-1 comes in upper case while the MD5 texts are in lower case, which matters when a
        // digest is compared as text.
        QCOMPARE(Utils::getSha1(text), sha1);
    }

    void fileDigest()
    {
        QTemporaryDir dir;
        // A missing file gives an empty text and an empty file a real digest, so a caller can tell
        // a failure from a file without content.
        QCOMPARE(Utils::fileMd5(dir.path() + "/missing"), QString());
        QVERIFY(writeFile(dir.path() + "/empty", QByteArray()));
        QCOMPARE(Utils::fileMd5(dir.path() + "/empty"), QString("d41d8cd98f00b204e9800998ecf8427e"));
        QByteArray data;
        for (int i = 0; i < 10000; ++i)
            data.append(char(i * 31 + 7));
        QVERIFY(writeFile(dir.path() + "/data", data));
        QCOMPARE(Utils::fileMd5(dir.path() + "/data"), QString(md5Hex(data)));
    }

    void resumableDigest_data()
    {
        QTest::addColumn<int>("split");
        // MD5 works on blocks of 64 bytes, so 63, 64 and 65 stop just before, on and just after a
        // block's end; 4095 to 4097 do the same around 4096. With 0 and 10000 one of the two
        // passes has nothing to read.
        for (int split : {0, 1, 63, 64, 65, 4095, 4096, 4097, 9999, 10000})
            QTest::newRow(qPrintable(QString::number(split))) << split;
    }
    void resumableDigest()
    {
        QFETCH(int, split);
        QByteArray data;
        for (int i = 0; i < 10000; ++i)
            data.append(char(i * 17 + 3));
        QTemporaryDir dir;
        const QString path = dir.path() + "/growing";
        // The file holds only its first part when hashing starts, then grows.
        QVERIFY(writeFile(path, data.left(split)));
        // Carries the state of the hash from one call to the next, as offset carries the number of
        // bytes already taken in. The two belong together and must be passed on unchanged.
        QString drift;
        qint64 offset = 0;
        const QString partial = Utils::fileMd5(path, drift, offset);
        QCOMPARE(offset, qint64(split));
        QCOMPARE(partial, QString(md5Hex(data.left(split))));
        QVERIFY(writeFile(path, data));
        // Goes on where the first pass ended: for a split of 65 it starts at byte 65 and leaves
        // offset at 10000. The result has to equal a digest made in one go.
        const QString whole = Utils::fileMd5(path, drift, offset);
        QCOMPARE(offset, qint64(data.size()));
        QCOMPARE(whole, QString(md5Hex(data)));
    }

    void resumableDigestOffsetBeyondFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/small";
        QVERIFY(writeFile(path, "0123456789"));
        QString drift = "00ff";
        // An offset past the end of the ten bytes can't belong to this file. The call drops the
        // state it was given, hashes from the start and sets offset to 10.
        qint64 offset = 50;
        QCOMPARE(Utils::fileMd5(path, drift, offset), QString(md5Hex("0123456789")));
        QCOMPARE(offset, qint64(10));
        QString d2;
        qint64 o2 = 0;
        QCOMPARE(Utils::fileMd5(dir.path() + "/missing", d2, o2), QString());
    }

    void aes()
    {
        QString cipher;
        // The text mixes ASCII and Chinese, so the round trip fails if either side converts it
        // with another encoding.
        QVERIFY(Utils::aesEncrypt("0123456789abcdef", QString::fromUtf8("captcha 答案"), cipher));
        QVERIFY(!cipher.isEmpty());
        QVERIFY(cipher != QString::fromUtf8("captcha 答案"));
        QString plain;
        QVERIFY(Utils::aesDecrypt("0123456789abcdef", cipher, plain));
        QCOMPARE(plain, QString::fromUtf8("captcha 答案"));
        QString other;
        // With another key the call may fail or may hand back some other text. Both are accepted,
        // as long as the original text doesn't come out.
        const bool ok = Utils::aesDecrypt("another key", cipher, other);
        QVERIFY(!ok || other != plain);
    }

    void qr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("side");
        // The side is modules times scale. A version 2 code has 25 modules, so scale 4 gives 100
        // pixels. Five characters would fit version 1 with its 21 modules, so the row also pins
        // version 2 as the smallest used.
        QTest::newRow("short v2") << "hello" << 4 << 100;
        QTest::newRow("26 bytes v2") << QString(26, 'a') << 4 << 100;
        // One byte more than version 2 holds here, so the code grows to version 3: 29 modules
        // times 4 is 116.
        QTest::newRow("27 bytes v3") << QString(27, 'a') << 4 << 116;
        QTest::newRow("scale 1") << "hello" << 1 << 25;
        // Scale 0 isn't an error: the call succeeds and gives an image without pixels, which is
        // why the pixel checks are skipped for it.
        QTest::newRow("scale 0") << "hello" << 0 << 0;
    }
    void qr()
    {
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(int, side);
        QImage image;
        QVERIFY(Utils::qrEncode(text, image, scale));
        QCOMPARE(image.width(), side);
        QCOMPARE(image.height(), side);
        if (side > 0) {
            QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
            // No quiet zone: the corner belongs to the finder pattern, which is dark;
            // the finder's inner ring (module 1,1) is light.
            QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
            // Aims at the middle of the module: at scale 4 that is pixel 4 + 2 = 6, at scale 1 it
            // is pixel 1.
            QCOMPARE(image.pixel(scale * 1 + scale / 2, scale * 1 + scale / 2), qRgb(255, 255, 255));
        }
    }
    void qrEmptyText()
    {
        // The odd size shows whether a failed call touched the image: it must still be 3 by 3
        // afterwards.
        QImage image(3, 3, QImage::Format_RGB32);
        QVERIFY(!Utils::qrEncode(QString(), image, 4));
        QCOMPARE(image.size(), QSize(3, 3));
    }

    // ---- timer and clipboard ----
    void timeDuration()
    {
        qint64 now = 1000000;
        // Replaces the clock for every TimeDuration, so the test moves time by hand and needs no
        // waiting.
        TimeDuration::setClock([&now] { return now; });
        TimeDuration d(0);
        // The time passed has to exceed the interval: with an interval of 0, no time passed isn't
        // enough, and one millisecond is.
        QVERIFY(!d.end());
        now += 1;
        QVERIFY(d.end());
        // By the time of the next check the count has started over at 1000001; counted from the
        // first start it would read 2000 and not 1999.
        d.setInterval(2000);
        now += 1999;
        QCOMPARE(d.duraMs(), qint64(1999));
        // Seconds are cut off, not rounded: 1999 ms are 1 s.
        QCOMPARE(d.duraS(), qint64(1));
        now += 1;
        QVERIFY(!d.end());   // equal to the interval is not enough
        now += 1;
        QVERIFY(d.end());
        // Both reset() and begin() return the timer, so a check can be chained onto them, and both
        // start the count again from the present moment.
        QVERIFY(!d.reset().end());
        QCOMPARE(d.begin().duraMs(), qint64(0));
        TimeDuration::setClock({});
    }

    void clipboard()
    {
        // The object and the static helpers work on the same clipboard: what one sets the other
        // reads, in both directions.
        Clipboard board;
        board.setText(QString::fromUtf8("copied 文本"));
        QCOMPARE(board.text(), QString::fromUtf8("copied 文本"));
        QCOMPARE(Utils::clipboardText(), QString::fromUtf8("copied 文本"));
        Utils::setClipboard("again");
        QCOMPARE(board.text(), QString("again"));
    }
};

// The clipboard needs a GUI application object, which this macro creates in a build with Qt's GUI
// module; the guiless variant would not do here.
QTEST_MAIN(TstUtils)
#include "tst_utils.moc"
