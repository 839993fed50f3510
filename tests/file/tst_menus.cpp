// The context menus and tool bars of the file, share, group and user-group
// pages: which entries a selection enables or shows, their texts, and the page
// operation or signal each one reaches; the upload button's upload right.

#include "storages/qmlregistration.h"
#include "zrresources.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QStringList kOperations{
    "fileOpen", "fileDownload", "fileRename", "fileDelete", "fileMove", "copyFileTo", "fileSharing", "fileCollect",
    "fileCancelCollect", "fileAddToLabel", "fileRemoveFromLabel", "fileMoveToSafeBox", "fileCreateExtlink",
    "renameLabel", "deleteLabel", "fileRestore", "fileDeletePermanently", "fileMoveInSafeBox", "fileMoveOutSafeBox",
    "copyToDisk", "usbFileDelete"};

// A window holding the menu under test, a page that records the operations
// called on it, and a session stand-in for the upload right.
QByteArray windowWith(const QString& menu, const QString& bindings)
{
    // The marker occurs twice in the pattern and one arg() fills both, so "fileOpen" gives
    // function fileOpen() { calls.push("fileOpen") }. The push changes the array in place, which
    // signals no change, so the tests read calls after acting instead of binding to it.
    QString page;
    for (const QString& op : kOperations)
        page += QStringLiteral("        function %1() { calls.push(\"%1\") }\n").arg(op);
    // The three texts go in with a single arg() call, which does not search the inserted text for
    // further markers. The aliases on the window are what let the C++ side reach the menu, the
    // page and the session by property name. The page starts out with one selected file that is no
    // favourite.
    return QStringLiteral(R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/menu"
Window {
    width: 900; height: 600; visible: true
    property alias menu: menu
    property alias page: page
    property alias session: session
    QtObject {
        id: session
        property bool noUploadPower: false
        property int notices: 0
        function showNoUploadAlertView() { notices++ }
    }
    QtObject {
        id: page
        property var calls: []
        property var dataInst: ({ ml: { selectNum: 1, selectIsFiles: true, selectIsLoves: false, modelType: 0 } })
%1    }
    %2 { id: menu; %3 }
}
)")
        .arg(page, menu, bindings)
        .toUtf8();
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileContextMenu_data();
    void fileContextMenu();
    void fileToolBar_data();
    void fileToolBar();
    void pageMenus_data();
    void pageMenus();
    void signalMenus_data();
    void signalMenus();
    void uploadButtonNeedsTheRight_data();
    void uploadButtonNeedsTheRight();
    void textMenuWithNothingToCopy();

private:
    // Returns a window owned by the caller, or null when the QML does not compile, so every test
    // checks it before use. The bindings are pasted into the body of the menu object as QML
    // source, separated by semicolons.
    std::unique_ptr<QObject> make(const QString& menu, const QString& bindings = QString());
    // The entries of a context menu (separators left out): text, enabled.
    QList<QPair<QString, bool>> entries(QObject* menu);
    // Gives null when no entry has exactly this text. The tests pass the result straight to
    // invokeMethod, which does nothing on a null object, so a missing entry shows up as a missing
    // call.
    QObject* entry(QObject* menu, const QString& text);
    // The visible buttons of a tool bar: tooltip texts.
    QStringList buttons(QObject* bar);
    // Finds a button by its tooltip whether or not it is visible, unlike buttons(). A test that
    // presses one should first compare the visible buttons.
    QQuickItem* button(QObject* bar, const QString& tip);
    QStringList calls(QObject* window);
    void setSelection(QObject* window, int selectNum, bool files, bool loves, int modelType);

    // Shared by all rows, so the types and the import path set in initTestCase hold for each
    // window. It has to outlive the objects created with it, which it does because the tests keep
    // their windows in local variables.
    QQmlEngine m_engine;
};

void TestMenus::initTestCase()
{
    // The generated QML imports from qrc and the import path is a resource path too, so all three
    // steps have to be done before the first make().
    zrInitResources();
    registerZandorilQmlTypes();
    m_engine.addImportPath(QStringLiteral(":/imports"));
}

std::unique_ptr<QObject> TestMenus::make(const QString& menu, const QString& bindings)
{
    QQmlComponent component(&m_engine);
    // The text comes from memory; the URL only gives it a base for relative addresses and a name
    // in error messages.
    component.setData(windowWith(menu, bindings), QUrl(QStringLiteral("qrc:/tests/menus.qml")));
    std::unique_ptr<QObject> window(component.create());
    // The caller's QVERIFY can only say that the window is null, so the QML errors are printed
    // here.
    if (!window)
        qWarning() << component.errorString();
    return window;
}

QList<QPair<QString, bool>> TestMenus::entries(QObject* menu)
{
    QList<QPair<QString, bool>> out;
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        // The return type has to match itemAt's exactly or the call fails. The item then stays
        // null and is skipped by the check below.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        // The class is tested by name because the type of the menu items has no public C++ header.
        // A separator is of another class and drops out here. The enabled property of a Quick item
        // is the effective one, so an entry inside a disabled parent also reads as disabled.
        if (item && item->inherits("QQuickMenuItem"))
            out.append({item->property("text").toString(), item->property("enabled").toBool()});
    }
    return out;
}

QObject* TestMenus::entry(QObject* menu, const QString& text)
{
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        // The first match wins, and the class is not tested: a separator has no text property and
        // reads as an empty string, which no real entry text equals.
        if (item && item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

QStringList TestMenus::buttons(QObject* bar)
{
    QStringList out;
    // The search goes down the tree of child objects, so the order of the result is that of the
    // objects, not of their positions on the screen. The expected lists are compared in this
    // order.
    for (QQuickItem* b : bar->findChildren<QQuickItem*>()) {
        // An item counts as a button when it has an iconName property at all, even an empty one.
        // Visibility is the effective one, so a button in a hidden parent is left out too.
        if (!b->property("iconName").isValid() || !b->isVisible())
            continue;
        out << b->property("tip_text").toString();
    }
    return out;
}

QQuickItem* TestMenus::button(QObject* bar, const QString& tip)
{
    for (QQuickItem* b : bar->findChildren<QQuickItem*>()) {
        if (b->property("iconName").isValid() && b->property("tip_text").toString() == tip)
            return b;
    }
    return nullptr;
}

QStringList TestMenus::calls(QObject* window)
{
    QObject* page = window->property("page").value<QObject*>();
    // The names come in the order of the calls and pile up for as long as the window lives;
    // nothing clears them between two triggers.
    return page->property("calls").toStringList();
}

void TestMenus::setSelection(QObject* window, int selectNum, bool files, bool loves, int modelType)
{
    QObject* page = window->property("page").value<QObject*>();
    const QVariantMap ml{{"selectNum", selectNum}, {"selectIsFiles", files}, {"selectIsLoves", loves},
                         {"modelType", modelType}};
    // The whole object is replaced, not changed in place: assigning the property signals a change,
    // so that bindings on dataInst are evaluated again. All four keys have to be given, since a
    // key left out would read as undefined in the menu.
    page->setProperty("dataInst", QVariantMap{{"ml", ml}});
}

// The disabled texts are listed in menu order, because the test collects them from top to bottom
// and compares the lists as they are.
void TestMenus::fileContextMenu_data()
{
    QTest::addColumn<int>("selectNum");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("loves");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QString>("favourite"); // its text
    QTest::addColumn<QString>("favouriteCall");

    // Disabled in every row but the last, the only one with a model type other than 0.
    const QString labels = QStringLiteral("Remove From Label");
    QTest::newRow("one file") << 1 << true << false << 0 << QStringList{labels} << "Collect" << "fileCollect";
    QTest::newRow("two rows") << 2 << true << false << 0 << QStringList{"Rename", labels} << "Collect" << "fileCollect";
    // Two rules add up here: two rows switch off "Rename", and a selection that is not all files
    // switches off "Collect" and "Add To Label". The favourite call is still expected, since the
    // test emits the signal itself.
    QTest::newRow("a folder among them") << 2 << false << false << 0 << QStringList{"Rename", "Collect", "Add To Label", labels}
                                         << "Collect" << "fileCollect";
    // Only the favourite entry differs from the first row: both its text and the operation it
    // reaches change, while its place in the menu stays the same.
    QTest::newRow("favourites only") << 1 << true << true << 0 << QStringList{labels} << "Cancel Collect"
                                     << "fileCancelCollect";
    QTest::newRow("a label's files") << 1 << true << false << 5 << QStringList{} << "Collect" << "fileCollect";
}

void TestMenus::fileContextMenu()
{
    QFETCH(int, selectNum);
    QFETCH(bool, files);
    QFETCH(bool, loves);
    QFETCH(int, modelType);
    QFETCH(QStringList, disabled);
    QFETCH(QString, favourite);
    QFETCH(QString, favouriteCall);

    auto window = make("AllRightMenu");
    QVERIFY(window);
    QObject* menu = window->property("menu").value<QObject*>();
    setSelection(window.get(), selectNum, files, loves, modelType);
    // An untyped parameter of a QML function is a QVariant to the meta-object, so the page is
    // passed as one; another argument type would not match the function.
    QMetaObject::invokeMethod(menu, "show", Q_ARG(QVariant, window->property("page")));
    // The menu counts as opened only once its opening transition has ended, hence the wait.
    QTRY_VERIFY(menu->property("opened").toBool());
    const QList<QPair<QString, bool>> all = entries(menu);
    QStringList texts, off;
    for (const auto& e : all) {
        texts << e.first;
        if (!e.second)
            off << e.first;
    }
    // Disabled entries stay in the menu, so the full list of texts is the same for every selection
    // except for the favourite entry.
    QCOMPARE(texts, (QStringList{"Open", "Download", "Rename", "Delete", "Move", "Copy To", "Sharing", favourite,
                                 "Add To Label", "Remove From Label", "Move to SafeBox", "Create Extlink"}));
    QCOMPARE(off, disabled);
    // Emitting the signal goes past the mouse and the enabled state, so a disabled entry reaches
    // its operation as well. The row with a folder relies on this: "Collect" is disabled there and
    // fileCollect is still recorded.
    QMetaObject::invokeMethod(entry(menu, favourite), "triggered");
    QMetaObject::invokeMethod(entry(menu, "Copy To"), "triggered");
    QCOMPARE(calls(window.get()), (QStringList{favouriteCall, "copyFileTo"}));
    QMetaObject::invokeMethod(menu, "diss");
    // The menu stays visible until its closing transition has ended, so this also has to wait.
    QTRY_VERIFY(!menu->property("visible").toBool());
}

void TestMenus::fileToolBar_data()
{
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("call");

    // These six come first in every row, and the buttons that depend on the selection follow in a
    // fixed order.
    const QStringList always{"Download", "Create Share Extlink", "Delete", "Move", "Copy To", "Sharing"};
    QTest::newRow("files") << "oper: page" << always + QStringList{"Collect", "Add To Label", "Move To SafeBox"}
                           << "Collect" << "fileCollect";
    // Hiding the favourite and label buttons leaves seven of the nine.
    QTest::newRow("a folder among them") << "oper: page; isHiddenLove: true; isHiddenLable: true"
                                         << always + QStringList{"Move To SafeBox"} << "Sharing" << "fileSharing";
    // The two flags swap buttons for their opposites instead of adding any, so nine are shown, as
    // in the first row.
    QTest::newRow("favourites on a label") << "oper: page; isCollect: true; isLabel: true"
                                           << always + QStringList{"Cancel Collect", "Remove From Label", "Move To SafeBox"}
                                           << "Remove From Label" << "fileRemoveFromLabel";
}

void TestMenus::fileToolBar()
{
    QFETCH(QString, bindings);
    QFETCH(QStringList, shown);
    QFETCH(QString, press);
    QFETCH(QString, call);

    auto window = make("AllPopupMenu", bindings);
    QVERIFY(window);
    QObject* bar = window->property("menu").value<QObject*>();
    QCOMPARE(buttons(bar), shown);
    // 45 high; as wide as its visible buttons plus 15 on each side.
    QCOMPARE(bar->property("height").toReal(), 45.0);
    // Each visible button takes 50: nine make 30 + 450 = 480 and seven make 380, so a hidden
    // button must leave no gap.
    QCOMPARE(bar->property("width").toReal(), 30.0 + 50.0 * shown.size());
    QMetaObject::invokeMethod(button(bar, press), "clicked");
    QCOMPARE(calls(window.get()), QStringList{call});
}

void TestMenus::pageMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("selectNum");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("called"); // by triggering every entry in order

    QTest::newRow("labels, one") << "LabelRightMenu" << 1 << QStringList{"Open", "Rename", "Move To SafeBox", "Delete"}
                                 << QStringList{} << QStringList{"fileOpen", "renameLabel", "fileMoveToSafeBox", "deleteLabel"};
    // Three entries are disabled, yet all four calls are expected, because the test triggers every
    // entry whatever its state.
    QTest::newRow("labels, two") << "LabelRightMenu" << 2 << QStringList{"Open", "Rename", "Move To SafeBox", "Delete"}
                                 << QStringList{"Open", "Rename", "Move To SafeBox"}
                                 << QStringList{"fileOpen", "renameLabel", "fileMoveToSafeBox", "deleteLabel"};
    QTest::newRow("recycle bin") << "RecycleRightMenu" << 3 << QStringList{"Restore File", "Delete Permanently"}
                                 << QStringList{} << QStringList{"fileRestore", "fileDeletePermanently"};
    QTest::newRow("safe box, two") << "SafeRightMenu" << 2
                                   << QStringList{"Open", "Download", "Renanme", "Delete", "Move", "Move out"}
                                   << QStringList{"Renanme"}
                                   << QStringList{"fileOpen", "fileDownload", "fileRename", "fileDelete",
                                                  "fileMoveInSafeBox", "fileMoveOutSafeBox"};
    QTest::newRow("USB and Samba") << "UsbRightMenu" << 2 << QStringList{"Open", "Copy To", "Download", "Delete"}
                                   << QStringList{} << QStringList{"fileOpen", "copyToDisk", "fileDownload", "usbFileDelete"};
}

void TestMenus::pageMenus()
{
    QFETCH(QString, menu);
    QFETCH(int, selectNum);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, called);

    auto window = make(menu);
    QVERIFY(window);
    QObject* m = window->property("menu").value<QObject*>();
    // Only the number of selected rows varies between the data rows; the selection is otherwise
    // one of plain files that are not favourites.
    setSelection(window.get(), selectNum, true, false, 0);
    // There is no wait for the menu to open: the entries are read and triggered as soon as show
    // returns. The menu must therefore have taken over the page and updated its entries by then.
    QMetaObject::invokeMethod(m, "show", Q_ARG(QVariant, window->property("page")));
    QStringList seen, off;
    for (const auto& e : entries(m)) {
        seen << e.first;
        if (!e.second)
            off << e.first;
        // A page reaches every entry's operation through the menu's own call.
        QMetaObject::invokeMethod(entry(m, e.first), "triggered");
    }
    QCOMPARE(seen, texts);
    QCOMPARE(off, disabled);
    QCOMPARE(calls(window.get()), called);
}

// These menus are neither shown nor given a selection, so their state comes from the bindings
// alone. A width of 0 marks a context menu, any other a tool bar: 30 + 50 = 80 for one button and
// 130 for two.
void TestMenus::signalMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<QStringList>("enabled"); // entries enabled, or tool-bar buttons shown
    QTest::addColumn<qreal>("width");         // tool bars only

    // With no bindings at all only "Download" is enabled, so each further right has to be granted
    // by name, as the next row does.
    QTest::newRow("group files, no authority") << "PubFileRightMenu" << "" << QStringList{"Download"} << 0.0;
    QTest::newRow("group files, authority, two rows")
        << "PubFileRightMenu" << "enableMove: true; enableCopy: true; enableDelete: true"
        << QStringList{"Download", "Move", "Copy To", "Delete"} << 0.0;
    QTest::newRow("group tool bar, no authority") << "PubFilePopupMenu" << "" << QStringList{"Download"} << 80.0;
    QTest::newRow("shares of another user") << "ShareToolMenu" << "" << QStringList{"Download", "Copy To"} << 130.0;
    QTest::newRow("own shares") << "ShareRightMenu" << "enableShare: true; enableDelete: true"
                                << QStringList{"Download", "Copy To", "Cancel share", "Delete"} << 0.0;
    QTest::newRow("group members, two") << "UserGroupDetailRightMenu" << "" << QStringList{"Delete User"} << 0.0;
    QTest::newRow("group members tool bar, one") << "UserGroupDetailToolMenu" << "enableRename: true"
                                                 << QStringList{"Rename Alias", "Delete User"} << 130.0;
    QTest::newRow("share-link files") << "ExtlinkFilePopupMenu" << "" << QStringList{"Download"} << 80.0;
}

void TestMenus::signalMenus()
{
    QFETCH(QString, menu);
    QFETCH(QString, bindings);
    QFETCH(QStringList, enabled);
    QFETCH(qreal, width);

    auto window = make(menu, bindings);
    QVERIFY(window);
    QObject* m = window->property("menu").value<QObject*>();
    // A tool bar is judged by its visible buttons and its width, a context menu by its enabled
    // entries, so the test splits here.
    if (width > 0) {
        QCOMPARE(buttons(m), enabled);
        QCOMPARE(m->property("width").toReal(), width);
        return;
    }
    // Only enabled entries are collected, so the expected lists leave out what the menu shows as
    // disabled.
    QStringList on;
    for (const auto& e : entries(m)) {
        if (e.second)
            on << e.first;
    }
    QCOMPARE(on, enabled);
}

// The missing right blocks the drop-down only outside a group; the third row keeps it missing and
// still expects the menu to open.
void TestMenus::uploadButtonNeedsTheRight_data()
{
    QTest::addColumn<bool>("noRight");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("opens");

    QTest::newRow("with the right") << false << false << true;
    QTest::newRow("without it") << true << false << false;
    QTest::newRow("without it, in a group") << true << true << true;
}

void TestMenus::uploadButtonNeedsTheRight()
{
    QFETCH(bool, noRight);
    QFETCH(bool, group);
    QFETCH(bool, opens);

    auto window = make("UploadMenu", QStringLiteral("session: session; isGroup: %1").arg(group ? "true" : "false"));
    QVERIFY(window);
    QObject* session = window->property("session").value<QObject*>();
    // The right is set after the window was built, so the button has to follow the session's
    // present value and not one read at creation.
    session->setProperty("noUploadPower", noRight);
    auto* upload = window->property("menu").value<QQuickItem*>();
    auto* quick = qobject_cast<QQuickWindow*>(window.get());
    // This test sends a real mouse click, unlike the others, so the window has to be on screen
    // before the event is sent.
    QVERIFY(QTest::qWaitForWindowExposed(quick));
    // The click is given in window coordinates, so the middle of the button is mapped from its own
    // coordinates to the scene.
    const QPoint centre = upload->mapToScene(QPointF(upload->width() / 2, upload->height() / 2)).toPoint();
    QTest::mouseClick(quick, Qt::LeftButton, Qt::NoModifier, centre);
    QObject* dropDown = nullptr;
    // A popup is a plain object and not a visual item, so it is looked for among the object
    // children, by class name.
    for (QObject* child : upload->children()) {
        if (child->inherits("QQuickPopup"))
            dropDown = child;
    }
    QVERIFY(dropDown);
    QTRY_COMPARE(dropDown->property("opened").toBool(), opens);
    // A refused click must give exactly one notice, and one that opens the menu none.
    QCOMPARE(session->property("notices").toInt(), opens ? 0 : 1);
}

void TestMenus::textMenuWithNothingToCopy()
{
    auto window = make("TextRightMenu");
    QVERIFY(window);
    QObject* menu = window->property("menu").value<QObject*>();
    QQmlComponent field(&m_engine);
    field.setData("import QtQuick 2.15\nTextInput { text: \"abc\" }", QUrl());
    std::unique_ptr<QObject> input(field.create());
    QVERIFY(input);
    // The input is wrapped as a QVariant for the same reason as the page in the other menus.
    // Nothing in it is selected, although it holds text.
    QMetaObject::invokeMethod(menu, "show", Q_ARG(QVariant, QVariant::fromValue(input.get())));
    const QList<QPair<QString, bool>> all = entries(menu);
    // Checked before the entries are read, because at() must not be called with an index outside
    // the list.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).first, QStringLiteral("Copy"));
    QVERIFY(!all.at(0).second); // no selected text
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
