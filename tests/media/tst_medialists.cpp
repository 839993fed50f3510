// The lists of the media windows: the playlist takes the videos and the music
// of a file list and moves its selection without wrapping; the picture preview
// takes its pictures, shows each at medium size or as the original through the
// thumbnail cache, fetched from the test device server through a share link,
// and toasts at the ends of the list.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "filelistfixture.h"

#include "media/zrmediaplaylist.h"
#include "models/file/previewlistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The link made in initTestCase and the records built by sharedPicture take the same id and code,
// so the pictures are fetched through a link the server has.
const QString kShareId = QStringLiteral("pictures-share");
const QString kShareCode = QStringLiteral("2468");

// A JPEG in one colour with a white top left quarter. The bytes are also the reference for the
// original picture: the test compares them whole, so they are encoded once and kept in m_wide and
// m_tall.
QByteArray jpeg(int width, int height, QColor colour)
{
    // A new QImage has undefined pixels; the first fillRect covers every one of them.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), colour);
    painter.fillRect(QRect(0, 0, width / 2, height / 2), Qt::white);
    // Painting ends before the image is saved, so no painter is active on it while it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The mixed folder both lists are opened from.
QList<ZrFileInfo> mixedFolder()
{
    // Videos, music and pictures alternate, so a list sorted by type differs from the folder
    // order: b.mp3 comes before c.mkv here but after it in an ALL playlist. The slash makes
    // listedFile record Holidays as a folder, and is cut from its name.
    return { listedFile(1, "a.mp4"), listedFile(2, "p.jpg"), listedFile(3, "b.mp3"), listedFile(4, "c.mkv"),
        listedFile(5, "Holidays/"), listedFile(6, "d.flac"), listedFile(7, "q.png") };
}

// Reads the rows through data() as a view does, so a comparison with the result checks the row
// count, the order and the role at once.
QStringList names(const QAbstractItemModel& model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0), role).toString();
    return out;
}

// Returns every checked row, not just the first, so comparing with a list of one row also proves
// that no second row kept its check mark.
QList<int> checkedRows(const QAbstractItemModel& model)
{
    QList<int> out;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row, 0), ZrMediaPlayList::FileCheckedRole).toBool())
            out << row;
    return out;
}

} // namespace

// The playlist tests and the simpler preview tests work on made-up records and need no server;
// only previewMediumThenOriginal and previewResetDropsPendingPictures put real files on the device
// and use m_sdk. Each test builds its own source and model, so what passes from one to the next is
// the server's files and the cache folder.
class TstMediaLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // QtTest runs the slots in this order and finds the rows of a test by the name with _data
    // added, so the two must be renamed together.
    void playlistFillsByType_data();
    void playlistFillsByType();
    void playlistSelection_data();
    void playlistSelection();
    void playlistAdd_data();
    void playlistAdd();

    void previewRoles_data();
    void previewRoles();
    void previewEndsToast_data();
    void previewEndsToast();
    void previewNeedDownload_data();
    void previewNeedDownload();
    void previewThumbResults_data();
    void previewThumbResults();
    void previewMediumThenOriginal();
    void previewResetDropsPendingPictures();

private:
    // Writes the content to the device and returns a record that reaches it through the share
    // link. Needs the server started.
    ZrFileInfo sharedPicture(const QString& relPath, const QByteArray& content);

    // m_data and m_sim are declared before m_sdk and so outlive it, even if cleanupTestCase did
    // not reset it.
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
    QTemporaryDir m_cache;
    QByteArray m_wide;
    QByteArray m_tall;
};

// The order matters: the server must run before the client is pointed at it, and the SDK is
// created only after that. A failed check here makes QtTest skip all the tests.
void TstMediaLists::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    QVERIFY(m_sim.createShareLink(kShareId, kShareCode, 0));
    m_sdk.reset(new ZandorilSdk(nullptr));
    m_wide = jpeg(1600, 1000, Qt::darkCyan);
    m_tall = jpeg(600, 900, Qt::darkMagenta);
}

void TstMediaLists::cleanupTestCase()
{
    // Ends the SDK while the server, a member of this object, is still there.
    m_sdk.reset();
}

ZrFileInfo TstMediaLists::sharedPicture(const QString& relPath, const QByteArray& content)
{
    ZrFileInfo file;
    // A failed write is not reported here: the record comes back without name, checksum or link,
    // and the checks of the calling test have to notice it.
    if (!m_sim.writeDeviceFile(0, relPath, content))
        return file;
    // The id is the server's own for this path, so it can be asked for only once the file is
    // written.
    file.id = m_sim.fileId(0, relPath);
    // The last part of the path: "Pictures/wide.jpg" gives "wide.jpg".
    file.name = relPath.section(QLatin1Char('/'), -1);
    file.isFile = true;
    file.fileLen = content.size();
    // The true checksum of the content in lowercase hex, unlike the "md5-<id>" text that
    // listedFile makes up.
    file.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    file.mode = 1;
    file.shareId = kShareId;
    file.extractedCode = kShareCode;
    // Called for its effect on the record, not its result, and after the name is set, since the
    // type follows from the suffix.
    file.mediaType();
    return file;
}

void TstMediaLists::playlistFillsByType_data()
{
    // The type travels as int: QtTest checks at run time that each value has exactly the type of
    // its column, hence the casts below.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("video") << int(ZrMediaPlayList::LVideo) << QStringList { "a.mp4", "c.mkv" };
    QTest::newRow("music") << int(ZrMediaPlayList::LMusic) << QStringList { "b.mp3", "d.flac" };
    QTest::newRow("all: videos first") << int(ZrMediaPlayList::ALL)
                                       << QStringList { "a.mp4", "c.mkv", "b.mp3", "d.flac" };
    QTest::newRow("none") << int(ZrMediaPlayList::LNone) << QStringList();
}

void TstMediaLists::playlistFillsByType()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    FileListFixture source;
    source.files = mixedFolder();
    ZrMediaPlayList list;
    // The tester watches the model's signals and reports a broken model rule as a failure of this
    // test. It is attached before the list is filled, so that the fill is checked too.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The type comes first because setZr fills the list with the type it finds at that moment.
    list.setPType(ZrMediaPlayList::PlayType(type));
    list.setZr(&source);

    QCOMPARE(names(list, ZrMediaPlayList::FileNameRole), expected);
    for (int row = 0; row < list.rowCount(); ++row) {
        const int fileType = list.data(list.index(row), ZrMediaPlayList::FileMediaTypeRole).toInt();
        QVERIFY(fileType == Common::MT_Video || fileType == Common::MT_Music);
    }
    // One past the last row: row 2 for videos, row 0 for an empty list. It must give a null value,
    // not an empty name.
    QCOMPARE(list.data(list.index(expected.size()), ZrMediaPlayList::FileNameRole), QVariant());

    // A new type is taken at the next fill, not before.
    list.setPType(type == ZrMediaPlayList::LMusic ? ZrMediaPlayList::LVideo : ZrMediaPlayList::LMusic);
    // The type just set differs from the old one in every case, so a list that refilled at once
    // would show here: ALL would drop from four rows to two songs.
    QCOMPARE(names(list, ZrMediaPlayList::FileNameRole), expected);
}

void TstMediaLists::playlistSelection_data()
{
    // Steps: "sel:<row>", "info:<file id>", "next", "previous", "shrink" (the
    // list is filled again from a folder of one video).
    QTest::addColumn<QStringList>("steps");
    // The row selected and the number of currentSelectedChanged signals after all steps, starting
    // from row 0.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("emitted");
    QTest::newRow("next") << QStringList { "next" } << 1 << 1;
    // Only "sel:2" emits; next on the last row does nothing. Its counterpart below differs:
    // previous on row 0 stays there but still emits once.
    QTest::newRow("next on the last row") << QStringList { "sel:2", "next" } << 2 << 1;
    QTest::newRow("previous") << QStringList { "sel:2", "previous" } << 1 << 2;
    QTest::newRow("previous on the first row") << QStringList { "previous" } << 0 << 1;
    QTest::newRow("outside the rows") << QStringList { "sel:-1", "sel:3" } << 0 << 0;
    // Selecting the row already selected emits again, so two steps give two signals. Rows out of
    // range, as in the case above, give none.
    QTest::newRow("same row again") << QStringList { "sel:1", "sel:1" } << 1 << 2;
    QTest::newRow("record of the selected row") << QStringList { "info:12", "info:12" } << 1 << 2;
    QTest::newRow("record not listed") << QStringList { "info:99" } << 0 << 0;
    // Row 2 no longer exists after the list is refilled with one video; the selection must end on
    // row 0. "sel:2" accounts for one signal, the refill and next together for the other.
    QTest::newRow("next past a shorter list") << QStringList { "sel:2", "shrink", "next" } << 0 << 2;
}

void TstMediaLists::playlistSelection()
{
    QFETCH(QStringList, steps);
    QFETCH(int, selected);
    QFETCH(int, emitted);
    FileListFixture source;
    source.files = { listedFile(11, "one.mp4"), listedFile(12, "two.mp4"), listedFile(13, "three.mp4") };
    ZrMediaPlayList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setPType(ZrMediaPlayList::LVideo);
    list.setZr(&source);
    // The spies are attached after the fill, so the signals it may send are not counted.
    QSignalSpy changed(&list, &ZrMediaPlayList::currentSelectedChanged);
    QSignalSpy dataChanged(&list, &QAbstractItemModel::dataChanged);

    for (const QString& step : steps) {
        if (step == "next") {
            list.next();
        } else if (step == "previous") {
            list.previous();
        } else if (step == "shrink") {
            source.files = { listedFile(11, "one.mp4") };
            list.setZr(&source);
        } else if (step.startsWith("sel:")) {
            list.setCurrentSelected(step.mid(4).toInt());
        } else if (step.startsWith("info:")) {
            // The name x.mp4 is not in the list, while id and checksum are those of the listed
            // row: a match by name would fail for "info:12".
            list.setCurrentInfo(listedFile(step.mid(5).toInt(), "x.mp4").toJSValue());
        }
    }

    QCOMPARE(list.currentSelected(), qint64(selected));
    QCOMPARE(changed.size(), emitted);
    // Exactly one row is checked, also after steps that were refused.
    QCOMPARE(checkedRows(list), QList<int> { selected });
    QCOMPARE(list.currentInfo().value("id").toString(), list.rows().at(selected).toJSValue().value("id").toString());
    // Without a change of selection there may be no dataChanged at all, and last() must not be
    // called on an empty spy.
    if (emitted > 0) {
        // Every row's name and check mark are refreshed.
        const QVariantList last = dataChanged.last();
        QCOMPARE(last.at(0).toModelIndex().row(), 0);
        QCOMPARE(last.at(1).toModelIndex().row(), list.rowCount() - 1);
        // The roles are compared as an ordered list, so their order in the signal counts too.
        QCOMPARE(last.at(2).value<QVector<int>>(),
            (QVector<int> { ZrMediaPlayList::FileNameRole, ZrMediaPlayList::FileCheckedRole }));
    }
}

void TstMediaLists::playlistAdd_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("name");   // empty: nothing is added
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("local");
    QTest::newRow("file URL") << QVariant(QUrl::fromLocalFile("/music/My song.mp3")) << "My song.mp3"
                              << "/music/My song.mp3" << true;
    // Text is parsed as a URL and its escapes decoded: %20 becomes a space and %2B a plus sign, in
    // the name and in the path.
    QTest::newRow("file URL as text") << QVariant(QStringLiteral("file:///films/a%20b%2Bc.mp4")) << "a b+c.mp4"
                                      << "/films/a b+c.mp4" << true;
    QTest::newRow("file record") << QVariant(listedFile(40, "e.mp4").toJSValue()) << "e.mp4" << QString() << false;
    // Neither a web address nor a value of another type is taken; the empty name tells the test to
    // expect an unchanged list.
    QTest::newRow("web address") << QVariant(QStringLiteral("https://example.org/x.mp4")) << QString() << QString()
                                 << false;
    QTest::newRow("number") << QVariant(5) << QString() << QString() << false;
}

void TstMediaLists::playlistAdd()
{
    QFETCH(QVariant, value);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, local);
    FileListFixture source;
    source.files = { listedFile(11, "one.mp4"), listedFile(12, "two.mp4") };
    ZrMediaPlayList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setPType(ZrMediaPlayList::LVideo);
    list.setZr(&source);
    // Row 1 is selected first so that the move to the added file on row 0 can be seen. The spy
    // comes after, so it counts only what add() emits.
    list.setCurrentSelected(1);
    QSignalSpy changed(&list, &ZrMediaPlayList::currentSelectedChanged);

    list.add(value);

    if (name.isEmpty()) {
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(list.currentSelected(), qint64(1));
        return;
    }
    // The new file goes to the front and is selected with a single signal; the old rows follow in
    // their order.
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(list.currentSelected(), qint64(0));
    const ZrFileInfo first = list.rows().first();
    QCOMPARE(first.name, name);
    QCOMPARE(first.isLocal(), local);
    if (local)
        QCOMPARE(first.filePath, path);
    QCOMPARE(names(list, ZrMediaPlayList::FileNameRole).mid(1), (QStringList { "one.mp4", "two.mp4" }));
}

// The expected URL depends on the name, not on the recorded type: README and "photo." are pictures
// by type, yet get the placeholder of an unknown file.
void TstMediaLists::previewRoles_data()
{
    QTest::addColumn<ZrFileInfo>("file");
    QTest::addColumn<QUrl>("url");
    ZrFileInfo plain = listedFile(21, "plain.jpg");
    ZrFileInfo noDot = listedFile(22, "README");
    noDot.type = Common::MT_Image; // the list says picture; the name has no suffix
    ZrFileInfo trailingDot = listedFile(23, "photo.");
    trailingDot.type = Common::MT_Image;
    ZrFileInfo usb = listedFile(24, "card.png");
    usb.isUsb = true;
    QTest::newRow("picture without a cache") << plain << Utils::getThumbUrlDefault(Common::MT_Image);
    QTest::newRow("name without a suffix") << noDot << Utils::getThumbUrlDefault(Common::MT_Unknown);
    QTest::newRow("name ending in a dot") << trailingDot << Utils::getThumbUrlDefault(Common::MT_Unknown);
    QTest::newRow("outside storage") << usb << Utils::getThumbUrlDefault(Common::MT_Image);
}

void TstMediaLists::previewRoles()
{
    QFETCH(ZrFileInfo, file);
    QFETCH(QUrl, url);
    FileListFixture source;
    // The song comes first in the source and is left out, so the picture in source row 1 is row 0
    // of the model. No thumbnail cache is set, which leaves only the placeholders.
    source.files = { listedFile(20, "song.mp3"), file };
    PreviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.reset();
    model.setZr(&source);

    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    QCOMPARE(model.data(row, PreviewListModel::FilePictureThumbUrlRole).toUrl(), url);
    QCOMPARE(model.data(row, PreviewListModel::FilePictureMediumUrlRole).toUrl(), url);
    QCOMPARE(model.data(row, PreviewListModel::FileMediaTypeRole).toInt(), int(Common::MT_Image));
    QCOMPARE(model.data(model.index(1), PreviewListModel::FilePictureThumbUrlRole), QVariant());
}

void TstMediaLists::previewEndsToast_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("toast");
    QTest::newRow("before the first") << -1 << "Is fisrt photo";
    QTest::newRow("past the last") << 2 << "Is last photo";
}

void TstMediaLists::previewEndsToast()
{
    QFETCH(int, row);
    QFETCH(QString, toast);
    FileListFixture source;
    source.files = { listedFile(31, "a.jpg"), listedFile(32, "b.jpg") };
    PreviewListModel model;
    model.reset();
    model.setZr(&source);
    // Starts on the end that the step will leave: from row 0 to -1, or from row 1 to 2. The spies
    // are attached afterwards and see only the refused step.
    model.setCurrentSelected(row < 0 ? 0 : 1);
    // The signal is overloaded, so the form with three arguments has to be picked by its type.
    QSignalSpy toasts(&model, QOverload<int, QString, int>::of(&PreviewListModel::notifyStatus));
    QSignalSpy cleared(&model, &PreviewListModel::restDefultImg);
    QSignalSpy selected(&model, &PreviewListModel::currentSelectedChanged);
    // A page's handler takes the form with the level (the signal is also
    // declared without one).
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nConnections { property var got: []\n"
                      "function onNotifyStatus(code, message, level) { got = [code, message, level] } }",
                      QUrl("qrc:/probe/PreviewToast.qml"));
    std::unique_ptr<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    // The target is set from here because the model is not known to the QML engine. The page is
    // declared after the engine and is therefore destroyed before it.
    page->setProperty("target", QVariant::fromValue<QObject*>(&model));

    model.setCurrentSelected(row);

    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first(), (QVariantList { 1, toast, int(ToastInfo) }));
    QCOMPARE(page->property("got").toList(), (QVariantList { 1, toast, int(ToastInfo) }));
    // A refused step leaves the shown picture alone: it is neither cleared nor is the selection
    // signalled.
    QCOMPARE(cleared.size(), 0);
    QCOMPARE(selected.size(), 0);
    QCOMPARE(model.currentSelected(), qint64(row < 0 ? 0 : 1));
}

// False only for a link's files in device mode; either flag alone gives true. The source lists no
// files, so the answer rests on the flags.
void TstMediaLists::previewNeedDownload_data()
{
    QTest::addColumn<bool>("linkFiles");
    QTest::addColumn<bool>("asDevice");
    QTest::addColumn<bool>("needDownload");
    QTest::newRow("device files") << false << true << true;
    QTest::newRow("link files") << true << false << true;
    QTest::newRow("link opened as a device") << true << true << false;
}

void TstMediaLists::previewNeedDownload()
{
    QFETCH(bool, linkFiles);
    QFETCH(bool, asDevice);
    QFETCH(bool, needDownload);
    FileListFixture source;
    source.linkFiles = linkFiles;
    source.asDevice = asDevice;
    PreviewListModel model;
    QSignalSpy changed(&model, &PreviewListModel::needDownloadChanged);

    model.setZr(&source);

    QCOMPARE(model.needDownload(), needDownload);
    QCOMPARE(changed.size(), 1);
}

// Only a failed Original or Medium of the selected picture ends the loading state, and of these
// only the original toasts. An empty toast means none is expected, and the level is then not
// compared.
void TstMediaLists::previewThumbResults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("selectedFile");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("level");
    QTest::newRow("original failed") << int(ThumbInfo::Original) << 404 << true << true << "Original load faile" << 2;
    QTest::newRow("medium failed") << int(ThumbInfo::Medium) << 404 << true << true << QString() << 0;
    QTest::newRow("another picture's original") << int(ThumbInfo::Original) << 1 << false << false << QString() << 0;
    QTest::newRow("another picture's failure") << int(ThumbInfo::Original) << 404 << false << false << QString() << 0;
    QTest::newRow("small thumbnail failed") << int(ThumbInfo::Small) << 404 << true << false << QString() << 0;
}

void TstMediaLists::previewThumbResults()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(bool, selectedFile);
    QFETCH(bool, dismissed);
    QFETCH(QString, toast);
    QFETCH(int, level);
    FileListFixture source;
    source.files = { listedFile(51, "a.jpg"), listedFile(52, "b.jpg") };
    PreviewListModel model;
    model.reset();
    model.setZr(&source);
    model.setCurrentSelected(1);
    QSignalSpy cancelled(&model, &PreviewListModel::cancelLading);
    QSignalSpy toasts(&model, QOverload<int, QString, int>::of(&PreviewListModel::notifyStatus));
    QSignalSpy shown(&model, &PreviewListModel::mediumChanged);
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    ThumbInfo info(Common::MT_Image, QStringLiteral("device"));
    // Record 52 is the selected row 1, record 51 the row before it. The checksum follows the
    // pattern of listedFile, so that the result fits the record in the list.
    info.fileId = selectedFile ? 52 : 51;
    info.fileMd5 = QStringLiteral("md5-%1").arg(info.fileId);
    info.kind = kind;

    // The result is handed in directly, without cache or server, so the checks below need no
    // waiting.
    model.rThumbFinished(info, code, QStringLiteral("Not Found"));

    QCOMPARE(cancelled.size(), dismissed ? 1 : 0);
    QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
        QCOMPARE(toasts.first(), (QVariantList { 1, toast, level }));
    QCOMPARE(shown.size(), 0);
    QCOMPARE(rows.size(), 0);
    QVERIFY(!model.isOriginal());
}

// A share link's pictures: the medium picture is fetched, then the original on
// request; once cached, the original is shown at once on the next selection.
// The strip's small thumbnails arrive one row at a time.
void TstMediaLists::previewMediumThenOriginal()
{
    FileListFixture source;
    source.files = { sharedPicture("Pictures/wide.jpg", m_wide), listedFile(60, "song.mp3"),
        sharedPicture("Pictures/tall.jpg", m_tall) };
    // Source row 2 is the tall picture. The song between is left out, so it is row 1 in the model.
    source.opened = 2;
    source.linkFiles = true;
    source.asDevice = false;
    ZandorilThumb thumb;
    // The cache is set up before it starts, and the model is declared after it, so the model is
    // gone before the cache is.
    thumb.init(m_sdk.get(), m_cache.path());
    thumb.start();
    source.thumbs = &thumb;
    PreviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy loading(&model, &PreviewListModel::showLoading);
    QSignalSpy dismissed(&model, &PreviewListModel::cancelLading);
    QSignalSpy cleared(&model, &PreviewListModel::restDefultImg);
    QSignalSpy shown(&model, &PreviewListModel::mediumChanged);
    QSignalSpy toasts(&model, QOverload<int, QString, int>::of(&PreviewListModel::notifyStatus));
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    model.reset();
    model.setZr(&source);
    QCOMPARE(model.rowCount(), 2);
    // The strip asks for each row's thumbnail: the placeholder while it is fetched.
    for (int row = 0; row < 2; ++row) {
        // Asking for the URL is also what requests the small thumbnail; the two row refreshes
        // awaited at the end come from these calls.
        QCOMPARE(model.data(model.index(row, 0), PreviewListModel::FilePictureThumbUrlRole).toUrl(),
            Utils::getThumbUrlDefault(Common::MT_Image));
    }

    // The opened picture: loading until its medium picture is in.
    model.setCurrentInfo(source.get(-1));
    QCOMPARE(model.currentSelected(), qint64(1));
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(loading.size(), 1);
    // The spies count over the whole test, so each step expects the earlier signals plus its own.
    // This check runs the event loop until the picture is in.
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(dismissed.size(), 1);
    QVERIFY(!model.isOriginal());
    const QImage medium(shown.first().at(0).toUrl().toLocalFile());
    QCOMPARE(medium.size(), QSize(600, 900)); // smaller than the medium size: as it is

    model.quickOriginal();
    QCOMPARE(loading.size(), 2);
    QTRY_COMPARE(shown.size(), 2);
    QVERIFY(model.isOriginal());
    QCOMPARE(toasts.last(), (QVariantList { 1, QStringLiteral("Original load success"), int(ToastSuccess) }));
    QFile original(shown.last().at(0).toUrl().toLocalFile());
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Byte for byte the file on the device; a picture scaled or encoded again would differ.
    QCOMPARE(original.readAll(), m_tall);

    // Selected again: cleared, then the cached original at once.
    model.setCurrentSelected(1);
    QCOMPARE(cleared.size(), 2);
    // Checked without waiting: the cached original must be shown within setCurrentSelected itself,
    // under the same URL as before and without a new loading signal.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.last().at(0), shown.at(1).at(0));
    QVERIFY(model.isOriginal());
    QCOMPARE(loading.size(), 2);

    // Every row's small thumbnail arrives and refreshes just that row.
    QTRY_COMPARE(rows.size(), 2);
    for (const QVariantList& change : qAsConst(rows)) {
        QCOMPARE(change.at(0).toModelIndex(), change.at(1).toModelIndex());
        QCOMPARE(change.at(2).value<QVector<int>>(), QVector<int> { PreviewListModel::FilePictureThumbUrlRole });
    }
    for (int row = 0; row < 2; ++row) {
        const QUrl url = model.data(model.index(row, 0), PreviewListModel::FilePictureThumbUrlRole).toUrl();
        // Loading the file proves that the URL leads to a readable picture and not just to a path.
        QVERIFY2(url.isLocalFile() && !QImage(url.toLocalFile()).isNull(), qPrintable(url.toString()));
    }
}

void TstMediaLists::previewResetDropsPendingPictures()
{
    FileListFixture source;
    // The same bytes as wide.jpg, hence the same checksum, in the same cache folder. The test
    // before never selects wide.jpg; if it did, its medium picture could already be cached and
    // nothing be queued here.
    source.files = { sharedPicture("Pictures/pending.jpg", m_wide) };
    ZandorilThumb thumb;
    thumb.init(m_sdk.get(), m_cache.path());
    thumb.stop(); // nothing is fetched: the request stays queued
    source.thumbs = &thumb;
    PreviewListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reset();
    model.setZr(&source);
    model.setCurrentSelected(0);
    // Selecting the picture queued one request, which gives the reset below something to drop.
    QCOMPARE(thumb.queuedKeys(false).size(), 1);

    model.reset();

    QVERIFY(thumb.queuedKeys(false).isEmpty());
    QCOMPARE(model.rowCount(), 0);
    // -1 stands for no selection, as opposed to row 0 of a filled list.
    QCOMPARE(model.currentSelected(), qint64(-1));
    QVERIFY(model.currentInfo().isEmpty());
    model.download(QStringLiteral("/nowhere")); // nothing selected: nothing happens
}

// Creates the application object whose event loop the waiting checks run. The moc file is included
// below because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TstMediaLists)
#include "tst_medialists.moc"
