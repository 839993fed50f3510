// The registered QML vocabulary: every built type sits in its module, in the
// registration order of the full table, and only at version 1.0.
#include <QtCore/QMetaType>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtTest/QtTest>

#include "storages/qmlregistration.h"

namespace {

// Compares Qt's live type registration with a fixed table. initTestCase runs the registration, and
// the later slots query that process-wide state by type id, by building small QML documents or by
// meta type name. Order is read from the ids, which must rise along kTable. A row without a
// registration is tolerated unless kBuilt names its type, so a new type needs a kTable row at its
// registration position and, once it must exist, a kBuilt entry.
struct Row {
    const char* module;
    const char* type;
};

// The complete table, in registration order.
const Row kTable[] = {
    {"Zandoril.Core", "Common"}, {"Zandoril.Core", "BreadcrumbNavHelper"}, {"Zandoril.Core", "Clipboard"},
    {"Zandoril.Core", "NewTipsModel"},
    {"Zandoril.Media", "ZrMediaPlayer"}, {"Zandoril.Media", "ZrMediaPlayList"},
    {"Zandoril.Model", "FileListModel"}, {"Zandoril.Model", "UploadFileModel"}, {"Zandoril.Model", "TSFinishFileModel"},
    {"Zandoril.Model", "DownloadFileModel"}, {"Zandoril.Model", "MediaListModel"}, {"Zandoril.Model", "GroupListModel"},
    {"Zandoril.Model", "ComposeListModel"}, {"Zandoril.Model", "AllListModel"}, {"Zandoril.Model", "PerfListModel"},
    {"Zandoril.Model", "LabelListModel"}, {"Zandoril.Model", "UsbListModel"}, {"Zandoril.Model", "SambaListModel"},
    {"Zandoril.Model", "DocListModel"}, {"Zandoril.Model", "RecycleListModel"}, {"Zandoril.Model", "SafeBoxListModel"},
    {"Zandoril.Model", "SearchListModel"}, {"Zandoril.Model", "PreviewListModel"}, {"Zandoril.Model", "DiskListModel"},
    {"Zandoril.Model", "TreeModel"}, {"Zandoril.Model", "TreeFatherModel"}, {"Zandoril.Model", "DeviceListModel"},
    {"Zandoril.Model", "UdpDeviceListModel"}, {"Zandoril.Model", "UserModel"}, {"Zandoril.Model", "DeviceMangerModel"},
    {"Zandoril.Model", "V2UserListModel"}, {"Zandoril.Model", "HeadModel"}, {"Zandoril.Model", "UserGroupListModel"},
    {"Zandoril.Model", "UserGroupDetailModel"}, {"Zandoril.Model", "DeviceUserListModel"},
    {"Zandoril.Model", "ShareUserListModel"}, {"Zandoril.Model", "ShareAllUserFileModel"},
    {"Zandoril.Model", "ShareUserDirModel"}, {"Zandoril.Model", "ShareUserFileModel"}, {"Zandoril.Model", "ShareFileModel"},
    {"Zandoril.Model", "ShareSearchFileModel"}, {"Zandoril.Model", "TSFailListModel"}, {"Zandoril.Model", "FileDownModel"},
    {"Zandoril.Model", "SmartDownModel"}, {"Zandoril.Model", "SmartDownFinishModel"}, {"Zandoril.Model", "OutsideListModel"},
    {"Zandoril.Model", "DiskModel"}, {"Zandoril.Model", "PubGroupModel"}, {"Zandoril.Model", "PubGroupUserModel"},
    {"Zandoril.Model", "PubFileBaseModel"}, {"Zandoril.Model", "PubFileListModel"}, {"Zandoril.Model", "CopyFileModel"},
    {"Zandoril.Model", "PubGroupDetialModel"}, {"Zandoril.Model", "CopyFailModel"}, {"Zandoril.Model", "ExtlinkListModel"},
    {"Zandoril.Model", "ExtlinkFileListModel"}, {"Zandoril.Model", "MyExtlinkListModel"},
    {"Zandoril.Model", "ZandorilExtlink"}, {"Zandoril.Model", "ZandorilTab"},
    {"Zandoril.PaintItem", "PaintItem"}, {"Zandoril.PaintItem", "SKBase64Img"}, {"Zandoril.PaintItem", "SKQRCodeImg"},
    {"Zandoril.PaintItem", "SKNetworkImg"}, {"Zandoril.PaintItem", "SKImage"}, {"Zandoril.PaintItem", "SKPhoto"},
    {"Zandoril.PaintItem", "SKDashLineView"},
};

// Types built so far; each must be registered. Extend as classes arrive.
const QSet<QString> kBuilt{"Common",      "BreadcrumbNavHelper", "Clipboard",   "NewTipsModel", "ZandorilExtlink", "ZandorilTab", "FileDownModel",
                           "PaintItem",   "SKBase64Img",         "SKQRCodeImg", "SKNetworkImg", "SKImage",
                           "SKPhoto",     "SKDashLineView",      "ZrMediaPlayer",
                           "FileListModel", "AllListModel", "DiskListModel", "OutsideListModel",
                           "ZrMediaPlayList", "PreviewListModel",
                           "ExtlinkListModel", "ExtlinkFileListModel", "MyExtlinkListModel",
                           "UdpDeviceListModel", "DeviceMangerModel", "V2UserListModel", "HeadModel",
                           "UserGroupListModel", "UserGroupDetailModel", "DeviceUserListModel",
                           "ComposeListModel", "DocListModel", "SearchListModel", "LabelListModel",
                           "RecycleListModel", "SafeBoxListModel", "UsbListModel", "SambaListModel", "PerfListModel", "MediaListModel",
                           "GroupListModel", "TreeModel", "TreeFatherModel", "CopyFileModel", "CopyFailModel",
                           "SmartDownModel", "SmartDownFinishModel",
                           "ShareUserListModel", "ShareAllUserFileModel", "ShareUserDirModel", "ShareUserFileModel",
                           "ShareFileModel", "ShareSearchFileModel", "DiskModel", "PubGroupModel",
                           "PubGroupUserModel", "PubFileBaseModel", "PubFileListModel", "PubGroupDetialModel"};

// Gives Qt's id for the type at version major.0, or -1 when there is none, so callers test the
// sign. The minor version is fixed at 0: a type registered only as 1.1 is not found here.
int typeId(const char* module, int major, const char* type)
{
    return qmlTypeId(module, major, 0, type);
}

} // namespace

// QtTest runs initTestCase first and calls a _data slot before the slot it feeds, so the data
// slots can already read ids that the registration produced.
class TestQmlRegistration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tableHoldsForBuiltTypes();
    void builtTypesCreatable_data();
    void builtTypesCreatable();
    void noOtherVersion();
    void metaTypesRegistered_data();
    void metaTypesRegistered();
};

// A failure here makes QtTest skip the remaining slots. The row count comes first, so a kTable
// edited without adjusting the total stops the run before any registration.
void TestQmlRegistration::initTestCase()
{
    // The listed rows: 4 + 2 + 53 + 7.
    QCOMPARE(int(sizeof(kTable) / sizeof(kTable[0])), 66);
    registerZandorilQmlTypes();
    registerZandorilQmlTypes();   // a second call changes nothing
}

void TestQmlRegistration::tableHoldsForBuiltTypes()
{
    // Below any valid id, so the first registered row passes the order check even with id 0.
    int last = -1;
    QHash<QString, int> perModule;
    for (const Row& r : kTable) {
        const int id = typeId(r.module, 1, r.type);
        // UploadFileModel has a row but no kBuilt entry: with id -1 it is passed over below,
        // whereas FileListModel with id -1 fails here.
        if (kBuilt.contains(r.type))
            QVERIFY2(id >= 0, r.type);
        if (id < 0)
            continue;
        // Registration ids grow in registration order.
        QVERIFY2(id > last, r.type);
        // Moves only on registered rows, so a skipped one does not disturb the order: ids 7, -1, 8
        // pass, while 7, -1, 6 fail at the third row.
        last = id;
        ++perModule[r.module];
        // Never in another module of the table.
        for (const char* other : {"Zandoril.Core", "Zandoril.Media", "Zandoril.Model", "Zandoril.PaintItem"})
            if (qstrcmp(other, r.module) != 0)
                QVERIFY2(typeId(other, 1, r.type) < 0, r.type);
    }
    QVERIFY(perModule.value("Zandoril.Core") <= 4);
    QVERIFY(perModule.value("Zandoril.Media") <= 2);
    QVERIFY(perModule.value("Zandoril.Model") <= 53);
    // An exact count, since all seven rows are also in kBuilt and a missing one has already failed
    // in the loop.
    QCOMPARE(perModule.value("Zandoril.PaintItem"), 7);
}

// Rows are made only for types that have an id; a required type without one is reported by
// tableHoldsForBuiltTypes instead.
void TestQmlRegistration::builtTypesCreatable_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("type");
    for (const Row& r : kTable)
        if (typeId(r.module, 1, r.type) >= 0)
            QTest::newRow(r.type) << QString(r.module) << QString(r.type);
}

void TestQmlRegistration::builtTypesCreatable()
{
    QFETCH(QString, module);
    QFETCH(QString, type);
    if (type == "ZandorilExtlink" || type == "ZandorilTab")
        QSKIP("a session object: created by its own tests");
    // Declared before the component and the object, so it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent c(&engine);
    // For the Clipboard row the text is "import Zandoril.Core 1.0" followed by "Clipboard {}". The
    // source comes from memory; the URL serves as its name in error messages.
    c.setData(QString("import %1 1.0\n%2 {}\n").arg(module, type).toUtf8(), QUrl("qrc:/probe.qml"));
    QScopedPointer<QObject> obj(c.create());
    QVERIFY2(obj, qPrintable(c.errorString()));
    // The QML name must equal the C++ class name. A class lacking Q_OBJECT would report its base
    // class here and fail.
    QCOMPARE(QString(obj->metaObject()->className()), type);
}

void TestQmlRegistration::noOtherVersion()
{
    QQmlEngine engine;
    QQmlComponent c(&engine);
    // PaintItem is required at 1.0 by kBuilt, so the major version in the import is what must make
    // create() return null.
    c.setData("import Zandoril.PaintItem 2.0\nPaintItem {}\n", QUrl("qrc:/probe2.qml"));
    QVERIFY(!c.create());
    for (const Row& r : kTable)
        QVERIFY2(typeId(r.module, 2, r.type) < 0, r.type);
}

void TestQmlRegistration::metaTypesRegistered_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"ZR_HANDLE", "QMap<int, qint64>", "QList<qint64>", "Common::FileType", "Common::MediaType",
                          "UserInfo", "DeviceInfo", "QList<DeviceInfo>", "UploadFileInfo", "QList<UploadFileInfo>",
                          "ZrFolderInfo", "APIBase", "GetLatestResp", "NetworkShare", "DelExternalLinkResp"})
        QTest::newRow(n) << QString(n);
}

void TestQmlRegistration::metaTypesRegistered()
{
    QFETCH(QString, name);
    // The lookup goes by name and does not see through typedefs, so a type must be registered
    // under the spelling listed above.
    QVERIFY(QMetaType::type(name.toLatin1()) != QMetaType::UnknownType);
}

QTEST_MAIN(TestQmlRegistration)
#include "tst_qmlregistration.moc"
