// The Samba and USB lists against the test device server: the storage comes
// from a disk list that may still be loading, folders are paged by number and
// path, rows carry type icons only, and copy, delete and download report what
// the device and the download queue actually did.

#include "listprobe.h"

#include "models/file/disklistmodel.h"
#include "models/file/sambalistmodel.h"
#include "models/file/usblistmodel.h"
#include "types/toastcode.h"
#include "types/zrfolderinfo.h"
#include "utils/utils.h"

#include <QtCore/QStringListModel>

namespace {

constexpr int kQueuedInfo = 1;
constexpr int kCopyDone = 100270;

QString storageOf(bool usb) { return usb ? QStringLiteral("storage/usb") : QStringLiteral("storage/samba"); }

// One external-storage list over its own disk list, checked by a tester.
struct ExtList {
    // watched: checked by an item-model tester, which also asks for pages.
    ExtList(ListTestKit& kit, bool usb, const QVariantMap& folder = QVariantMap(), bool watched = true)
        : isUsb(usb)
    {
        disks.setOperType(usb ? DiskListModel::OutsideStorages : DiskListModel::SambaShares);
        disks.setZr(kit.device());
        model.reset(usb ? new UsbListModel() : new SambaListModel());
        model->setModelType(usb ? Common::FT_Usb : Common::FT_Samb);
        model->setMy(folder);
        model->setDiskModel(QVariant::fromValue<QObject*>(&disks));
        model->setZr(kit.device());
        feedback.reset(new Feedback(model.get()));
        QObject::connect(model.get(), &BaseModel::sg_showLoading, [this] { loading = true; });
        QObject::connect(model.get(), &BaseModel::sg_cancelLading, [this] { loading = false; });
        if (watched)
            tester.reset(
                new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // The first fetch asks the disk list (the tester may have made it); once
    // the disks are in, the page's disk selector refreshes the list.
    bool loadDisks()
    {
        QSignalSpy got(&disks, &DiskListModel::rGetDisk);
        model->fetchMore(QModelIndex());
        if (!got.wait(20000))
            return false;
        model->refreshData();
        return true;
    }
    // The next answer of the list's own (every request ends its loading).
    bool answered()
    {
        QSignalSpy done(model.get(), &BaseModel::sg_cancelLading);
        return done.wait(20000);
    }
    bool loadAll()
    {
        for (int guard = 0; guard < 50; ++guard) {
            if (!model->canFetchMore(QModelIndex()))
                return true;
            model->fetchMore(QModelIndex());
            if (model->isLoading() && !answered())
                return false;
        }
        return false;
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->data(model->index(i, 0), BaseListModel::FileNameRole).toString();
        return out;
    }
    QString storage() const { return storageOf(isUsb); }

    bool isUsb;
    // The page's loading view as the list's signals leave it.
    bool loading = false;
    DiskListModel disks;
    std::unique_ptr<SambaListModel> model;
    std::unique_ptr<Feedback> feedback;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

class TestExtLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init() { QVERIFY(m_kit.reset()); }

    void waitsForTheDiskList_data();
    void waitsForTheDiskList();
    void noStorageSaysSo_data();
    void noStorageSaysSo();
    void pagesByNumberToTheEnd_data();
    void pagesByNumberToTheEnd();
    void subfolderByPath();
    void failedPage();
    void rowsAndIcons();
    void selection_data();
    void selection();
    void deleteRemovesTheDeletedRows_data();
    void deleteRemovesTheDeletedRows();
    void copyIntoTheDevice_data();
    void copyIntoTheDevice();
    void copyByIdToTheDevice_data();
    void copyByIdToTheDevice();
    void downloadHandOff_data();
    void downloadHandOff();
    void twoListsIgnoreEachOther();

private:
    void kinds();
    ListTestKit m_kit;
};

void TestExtLists::kinds()
{
    QTest::addColumn<bool>("usb");
    QTest::newRow("Samba share") << false;
    QTest::newRow("USB disk") << true;
}

void TestExtLists::waitsForTheDiskList_data() { kinds(); }

void TestExtLists::waitsForTheDiskList()
{
    QFETCH(bool, usb);
    QVERIFY(m_kit.write(storageOf(usb) + "/a.txt"));
    ExtList list(m_kit, usb);
    // Nothing chosen yet: the disk list reloads, the page shows loading and no
    // listing goes out until the page refreshes the list.
    QSignalSpy got(&list.disks, &DiskListModel::rGetDisk);
    list.model->fetchMore(QModelIndex());
    QVERIFY(list.feedback->shown.count() >= 1);
    QVERIFY(got.wait(20000));
    // Asked again while it waits, it asks the disk list only once.
    QCOMPARE(m_kit.sent(usb ? "getOutsideDir" : "getSambDisks").size(), 1);
    QCOMPARE(m_kit.sent(usb ? "getUDiskPath" : "getSambPath").size(), 0);
    list.model->refreshData();
    QVERIFY(list.loadAll());
    QCOMPARE(list.names(), QStringList{"a.txt"});
    QCOMPARE(m_kit.lastBody(usb ? "getUDiskPath" : "getSambPath").value("pathName").toString(),
             "/" + list.storage());
    QCOMPARE(list.feedback->lastState(), int(BaseModel::DS_Normal));
}

void TestExtLists::noStorageSaysSo_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    QTest::newRow("no share") << false << false << "Samba not open";
    QTest::newRow("share list refused") << false << true << "Samba without permission";
    QTest::newRow("nothing plugged in") << true << false << "Usb no plug in";
    QTest::newRow("storage list refused") << true << true << "Usb without permission";
}

void TestExtLists::noStorageSaysSo()
{
    QFETCH(bool, usb);
    QFETCH(bool, refused);
    QFETCH(QString, text);
    if (refused)
        QVERIFY(m_kit.fail(usb ? "getOutsideDir" : "getSambDisks", 2001));
    ExtList list(m_kit, usb);
    QSignalSpy got(&list.disks, &DiskListModel::rGetDisk);
    list.model->fetchMore(QModelIndex());
    QVERIFY(got.wait(20000));
    QCOMPARE(list.feedback->lastState(), int(BaseModel::DS_Error));
    QCOMPARE(list.feedback->lastStateText(), text);
    // The loading shown while the disk list loaded has ended.
    QVERIFY(!list.loading);
}

void TestExtLists::pagesByNumberToTheEnd_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::newRow("Samba, 130 entries") << false << 130 << 3;
    QTest::newRow("USB, 120 entries") << true << 120 << 2;
    QTest::newRow("USB, one page") << true << 1 << 1;
    QTest::newRow("Samba, empty share") << false << 0 << 1;
}

void TestExtLists::pagesByNumberToTheEnd()
{
    QFETCH(bool, usb);
    QFETCH(int, entries);
    QFETCH(int, pages);
    QVERIFY(m_kit.mkdir(storageOf(usb)));
    QVERIFY(m_kit.fill(storageOf(usb), entries));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    QCOMPARE(list.model->rowCount(), entries);
    QCOMPARE(list.model->loadFileNum(), qint64(entries));
    const QJsonArray sent = m_kit.sent(usb ? "getUDiskPath" : "getSambPath");
    QCOMPARE(sent.size(), pages);
    for (int i = 0; i < pages; ++i) {
        QCOMPARE(bodyOf(sent.at(i)).value("pageNo").toInt(), i + 1);
    }
    if (entries > 0)
        QCOMPARE(list.names().last(), QStringLiteral("n%1.txt").arg(entries - 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(list.feedback->lastState(), entries ? int(BaseModel::DS_Normal) : int(BaseModel::DS_Empty));
    if (!entries)
        QCOMPARE(list.feedback->lastStateText(), QStringLiteral("No File"));
    // A refresh starts again at page 1 and replaces the rows.
    QVERIFY(m_kit.write(list.storage() + "/zz.txt"));
    list.model->refreshData();
    QCOMPARE(list.model->rowCount(), 0);
    QVERIFY(list.loadAll());
    QCOMPARE(list.model->rowCount(), entries + 1);
    QVERIFY(!list.loading);
}

void TestExtLists::subfolderByPath()
{
    QVERIFY(m_kit.write("storage/samba/Shared/plan.md"));
    ExtList root(m_kit, false);
    QVERIFY(root.loadDisks());
    QVERIFY(root.loadAll());
    // The page opens a folder with its row's map as the new level's `my`.
    const QVariantMap folder = root.model->get(0);
    QCOMPARE(folder.value("name").toString(), QStringLiteral("Shared"));
    QCOMPARE(folder.value("isUsb").toBool(), true);
    ExtList level(m_kit, false, folder);
    QVERIFY(level.loadDisks());
    QVERIFY(level.loadAll());
    QCOMPARE(level.names(), QStringList{"plan.md"});
    QCOMPARE(m_kit.lastBody("getSambPath").value("pathName").toString(), QStringLiteral("/storage/samba/Shared"));
    QCOMPARE(level.model->my().value("filePath").toString(), QStringLiteral("/storage/samba/Shared"));
}

void TestExtLists::failedPage()
{
    QVERIFY(m_kit.fill("storage/usb", 130));
    // Without rows the reply's message is the placeholder.
    QVERIFY(m_kit.fail("getUDiskPath", 2001, "disk asleep"));
    // Unwatched: here the test alone asks for pages.
    ExtList list(m_kit, true, QVariantMap(), false);
    QVERIFY(list.loadDisks());
    list.model->fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(list.feedback->lastState(), int(BaseModel::DS_Error), 20000);
    QCOMPARE(list.feedback->lastStateText(), QStringLiteral("disk asleep"));
    QCOMPARE(list.model->rowCount(), 0);
    list.model->fetchMore(QModelIndex());
    QVERIFY(list.answered());
    const int before = list.model->rowCount();
    QCOMPARE(before, 60);
    // With rows it is a toast with the reply's code; the same page is asked again.
    QVERIFY(m_kit.fail("getUDiskPath", 2001, "disk asleep"));
    const int asked = m_kit.sent("getUDiskPath").size();
    list.model->fetchMore(QModelIndex());
    QVERIFY(list.answered());
    QCOMPARE(list.feedback->lastToast(), 2001);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("Disk asleep."));
    QCOMPARE(list.feedback->lastLevel(), int(ToastError));
    QCOMPARE(list.model->rowCount(), before);
    QVERIFY(list.loadAll());
    QCOMPARE(list.model->rowCount(), 130);
    const QJsonArray sent = m_kit.sent("getUDiskPath");
    QCOMPARE(bodyOf(sent.at(asked)).value("pageNo").toInt(), bodyOf(sent.at(asked + 1)).value("pageNo").toInt());
    QVERIFY(!list.loading);
}

void TestExtLists::rowsAndIcons()
{
    QVERIFY(m_kit.write("storage/samba/PHOTO.JPG"));
    QVERIFY(m_kit.write("storage/samba/README"));
    QVERIFY(m_kit.write("storage/samba/odd."));
    QVERIFY(m_kit.mkdir("storage/samba/dir"));
    ExtList list(m_kit, false);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    auto value = [&](const QString& name, int role) {
        return list.model->data(list.model->index(list.names().indexOf(name), 0), role);
    };
    const int thumb = BaseListModel::FileThumbUrlRole;
    QCOMPARE(value("PHOTO.JPG", thumb).toUrl(), Utils::getThumbUrlDefault(Common::MT_Image));
    QCOMPARE(value("README", thumb).toUrl(), Utils::getThumbUrlDefault(Common::MT_Unknown));
    QCOMPARE(value("odd.", thumb).toUrl(), Utils::getThumbUrlDefault(Common::MT_Unknown));
    QCOMPARE(value("dir", thumb).toUrl(), Utils::getThumbUrlDefault(Common::MT_Folder));
    QCOMPARE(value("dir", BaseListModel::FileSizeRole).toString(), QStringLiteral("--"));
    QCOMPARE(value("dir", BaseListModel::FileMediaTypeRole).toInt(), int(Common::MT_Folder));
    QCOMPARE(value("README", BaseListModel::FileSizeRole).toString(), Utils::fileSizeFormat(1));
    QVERIFY(!value("README", BaseListModel::FileIsLoveRole).isValid());
    QCOMPARE(list.model->roleNames().size(), QStringListModel().roleNames().size() + 6);
    QVERIFY(list.model->get(99).isEmpty());
}

void TestExtLists::selection_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<int>("currentAfterCheck");
    QTest::newRow("Samba: a ticked row becomes current") << false << 2;
    QTest::newRow("USB: the current row stays") << true << 0;
}

void TestExtLists::selection()
{
    QFETCH(bool, usb);
    QFETCH(int, currentAfterCheck);
    QVERIFY(m_kit.fill(storageOf(usb), 4));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    SambaListModel& m = *list.model;
    m.singleSelect(0);
    QCOMPARE(m.selectNum(), qint64(1));
    m.multiSelect(2);
    QCOMPARE(m.selectNum(), qint64(2));
    QCOMPARE(m.currentSelected(), qint64(currentAfterCheck));
    QCOMPARE(m.get(-1).value("name").toString(), list.names().at(currentAfterCheck));
    // A right click keeps a selected row selected; a plain click deselects it.
    m.singleSelect(2, true);
    QCOMPARE(m.selectNum(), qint64(1));
    m.singleSelect(2);
    QCOMPARE(m.selectNum(), qint64(0));
    // A folder of attached storage gives no total: "all" holds once the
    // folder has been read again and named the same entries.
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!m.fetchingAll(), 20000);
    QVERIFY(m.isAll());
    QCOMPARE(m.selectNum(), qint64(4));
    QCOMPARE(list.names(), (QStringList{"n000.txt", "n001.txt", "n002.txt", "n003.txt"}));
    m.allSelect();
    QVERIFY(!m.isCheck());
    QSignalSpy count(&m, &BaseListModel::selectNumChanged);
    m.singleSelect(17);
    QCOMPARE(count.count(), 0);
}

void TestExtLists::deleteRemovesTheDeletedRows_data() { kinds(); }

void TestExtLists::deleteRemovesTheDeletedRows()
{
    QFETCH(bool, usb);
    QVERIFY(m_kit.fill(storageOf(usb), 14));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    SambaListModel& m = *list.model;
    m.fileDelete();
    QCOMPARE(list.feedback->lastToast(), kQueuedInfo);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("not selected item."));
    QCOMPARE(m_kit.sent("deleteFile").size(), 0);
    // Two of the twelve are gone behind the list's back (the 2nd and the
    // 11th): the folder is read before the first request, the ten still
    // there go out in one batch, and the list shows what is there.
    for (int row = 0; row < 12; ++row)
        m.multiSelect(row);
    QVERIFY(QFile::remove(m_kit.root() + "/" + list.storage() + "/n001.txt"));
    QVERIFY(QFile::remove(m_kit.root() + "/" + list.storage() + "/n010.txt"));
    m_kit.m_session.m_loadingShown = m_kit.m_session.m_loadingHidden = 0;
    list.feedback->clear();
    m.fileDelete();
    QTRY_VERIFY_WITH_TIMEOUT(!list.feedback->toasts.isEmpty() && !m.isLoading(), 20000);
    QCOMPARE(m_kit.sent("deleteFile").size(), 1);
    QCOMPARE(list.names(), (QStringList{"n012.txt", "n013.txt"}));
    QCOMPARE(list.feedback->lastToast(), int(ToastCode::Success));
    QCOMPARE(list.feedback->lastText(), QStringLiteral("12 chosen: 10 deleted, 2 were already gone."));
    QCOMPARE(m.selectNum(), qint64(0));
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("n%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY2(!m_kit.exists(list.storage() + "/" + name), qPrintable(name));
    }
    // The Samba page shows its own loading (the delete's, and the reading's
    // pages); the USB page the session's. Each one ends.
    const int shown = usb ? m_kit.m_session.m_loadingShown : list.feedback->shown.count();
    const int hidden = usb ? m_kit.m_session.m_loadingHidden : list.feedback->hidden.count();
    QVERIFY(shown >= 1);
    QCOMPARE(hidden, shown);
    // A refused delete removes nothing and says so.
    m.singleSelect(1);
    QVERIFY(m_kit.fail("deleteFile", 1007, "busy"));
    m.fileDelete();
    QTRY_VERIFY_WITH_TIMEOUT(list.feedback->lastLevel() == int(ToastError) && !m.isLoading(), 20000);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("Busy."));
    QCOMPARE(m.rowCount(), 2);
}

void TestExtLists::copyIntoTheDevice_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("doneCode");
    QTest::addColumn<QString>("doneText");
    QTest::newRow("Samba share") << false << "copyFromSamb" << int(ToastCode::Success) << "Copy to success";
    QTest::newRow("USB disk") << true << "copyPeripheralToDevice" << kCopyDone << "Operation Successfully.";
}

void TestExtLists::copyIntoTheDevice()
{
    QFETCH(bool, usb);
    QFETCH(QString, command);
    QFETCH(int, doneCode);
    QFETCH(QString, doneText);
    QVERIFY(m_kit.write(storageOf(usb) + "/s.txt"));
    QVERIFY(m_kit.mkdir("dest"));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    ZrFolderInfo dest;
    dest.fid = m_kit.id("dest");
    dest.name = "dest";
    // Nothing selected: refused before anything is sent, for both storages.
    list.model->fileCopyTo(dest.toJsonValue());
    QCOMPARE(list.feedback->lastText(), QStringLiteral("not selected item."));
    QCOMPARE(list.feedback->lastLevel(), int(ToastInfo));
    list.model->singleSelect(0);
    list.feedback->clear();
    list.model->fileCopyTo(dest.toJsonValue());
    QTRY_VERIFY_WITH_TIMEOUT(!list.feedback->toasts.isEmpty(), 20000);
    QTest::qWait(0);
    QCOMPARE(list.feedback->toasts.count(), 1);
    QCOMPARE(list.feedback->lastToast(), doneCode);
    QCOMPARE(list.feedback->lastText(), doneText);
    QVERIFY(m_kit.exists("dest/s.txt"));
    const QJsonArray sent = m_kit.sent(command);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(m_kit.sent("copyFromSamb").size() + m_kit.sent("copyPeripheralToDevice").size(), 1);
    QCOMPARE(list.model->selectNum(), qint64(0));
    // A failed copy shows the device's answer.
    list.model->singleSelect(0);
    QVERIFY(m_kit.fail(command, 1007, "target full"));
    list.model->fileCopyTo(dest.toJsonValue());
    QTRY_VERIFY_WITH_TIMEOUT(list.feedback->lastLevel() == int(ToastError), 20000);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("Target full."));
}

void TestExtLists::copyByIdToTheDevice_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failure");
    QTest::newRow("Samba share") << false << "copyFromSamb" << "Refused.";
    QTest::newRow("USB disk") << true << "copyPeripheralToDevice" << "Refused.";
}

void TestExtLists::copyByIdToTheDevice()
{
    QFETCH(bool, usb);
    QFETCH(QString, command);
    QFETCH(QString, failure);
    QVERIFY(m_kit.write(storageOf(usb) + "/s.txt"));
    QVERIFY(m_kit.mkdir("dest"));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    list.model->fileCopyTo2(m_kit.id("dest"), "DISK");
    QCOMPARE(list.feedback->lastText(), QStringLiteral("not selected item."));
    list.model->singleSelect(0);
    list.model->fileCopyTo2(m_kit.id("dest"), "DISK");
    // The entry is read before the copy goes out, under the list's cover.
    QTRY_COMPARE_WITH_TIMEOUT(list.feedback->lastToast(), kCopyDone, 20000);
    QVERIFY(m_kit.exists("dest/s.txt"));
    QCOMPARE(m_kit.sent(command).size(), 1);
    list.model->singleSelect(0);
    QVERIFY(m_kit.fail(command, 1007));
    list.feedback->clear();
    list.model->fileCopyTo2(m_kit.id("dest"), "DISK");
    // A refusal reads the list again before it says anything.
    QTRY_COMPARE_WITH_TIMEOUT(list.feedback->lastText(), failure, 20000);
    // Offline, nothing goes out and no loading is left behind.
    m_kit.m_session.setOnline(false);
    list.feedback->clear();
    list.model->singleSelect(0, true);
    list.model->fileCopyTo2(m_kit.id("dest"), "DISK");
    QCOMPARE(list.feedback->lastToast(), int(ToastCode::NetworkError));
    QCOMPARE(list.feedback->shown.count(), 0);
}

void TestExtLists::downloadHandOff_data() { kinds(); }

void TestExtLists::downloadHandOff()
{
    QFETCH(bool, usb);
    QVERIFY(m_kit.write(storageOf(usb) + "/s.txt"));
    ExtList list(m_kit, usb);
    QVERIFY(list.loadDisks());
    QVERIFY(list.loadAll());
    list.model->fileDownload(QDir::tempPath());
    QCOMPARE(list.feedback->lastToast(), kQueuedInfo);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("not selected item."));
    QCOMPARE(list.feedback->lastLevel(), int(ToastInfo));
    // This session has no download queue: the hand-off fails and says so, and
    // the loading it showed ends.
    list.model->singleSelect(0);
    list.feedback->clear();
    list.model->fileDownload(QDir::tempPath());
    QCOMPARE(list.feedback->lastToast(), 303);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("Failed to add file to download"));
    QVERIFY(!list.loading);
    // The queue's own answer: a refusal is a failure, not a queued note.
    const ZR_HANDLE mine = list.model->handle();
    list.model->rAddDownUsbFiles(mine, 0);
    QCOMPARE(list.feedback->lastToast(), 303);
    list.model->rAddDownUsbFiles(mine, 1);
    QCOMPARE(list.feedback->lastText(), QStringLiteral("1 File have been added for download"));
    QCOMPARE(list.feedback->lastLevel(), int(ToastInfo));
}

void TestExtLists::twoListsIgnoreEachOther()
{
    QVERIFY(m_kit.fill("storage/samba", 3));
    QVERIFY(m_kit.write("storage/samba/sub/inner.txt"));
    ExtList root(m_kit, false);
    QVERIFY(root.loadDisks());
    QVERIFY(root.loadAll());
    ExtList level(m_kit, false, root.model->get(root.names().indexOf("sub")));
    QVERIFY(level.loadDisks());
    QSignalSpy rootReset(root.model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(level.loadAll());
    QCOMPARE(level.names(), QStringList{"inner.txt"});
    QCOMPARE(root.model->rowCount(), 4);
    QCOMPARE(rootReset.count(), 0);
}

QTEST_MAIN(TestExtLists)
#include "tst_extlists.moc"
