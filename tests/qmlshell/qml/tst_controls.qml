import QtQuick 2.15
import QtTest 1.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"
import "qrc:/compoments/base/Dialog"
import "qrc:/compoments/base/CodeView"
import "qrc:/compoments/base/TabView"

// Buttons, inputs, crumbs, tabs, badges, pickers and the theme.
Item {
    id: root
    width: 1000
    height: 700

    property var toasts: []
    QtObject {
        id: sg_toast
        function info(msg) { root.toasts.push(msg) }
    }
    function fileSizeformat(size) { return size + " B" }
    function formatTimeString(ts) { return "T" + ts }

    property var uploads: []
    function sg_uploadFiles(urls) { uploads.push(["root", urls.length]) }
    function sg_uploadFiles2(folder, urls) { uploads.push([folder.name, urls.length]) }

    TestCase {
        name: "EveryWidgetLoads"
        when: windowShown

        function test_load_data() {
            var names = ["AppUpgrade", "BaseField", "BaseInput", "BaseText", "RoundBorder", "SKAlertView",
                         "SKBaseAlertView", "SKBreadCrumbs2", "SKButton", "SKCircleIndicator", "SKCircularProgress",
                         "SKCrumbsView", "SKDefaultView", "SKDelayTimer", "SKDotNumView", "SKDownFolderView",
                         "SKDragDrop", "SKHeadImgView", "SKIconButton", "SKIconCheckBox", "SKIconLink", "SKIconMenu",
                         "SKImgButton", "SKImgCheckBox", "SKInfoTip", "SKInputTextButton", "SKLabelButton",
                         "SKLineTextEdit", "SKLinkButton", "SKLoadView", "SKMessage", "SKPasswordEdit",
                         "SKPhotoPreview", "SKProgress", "SKRadiusImg", "SKRadiusRect", "SKRotationView",
                         "SKScrollBar", "SKSearch", "SKSlider", "SKTextAreaButton", "SKTextButton", "ZrToolTip",
                         "Dialog/SKDialog", "Dialog/DialogTitle", "Dialog/DialogButton", "Dialog/AlertHeadView",
                         "Dialog/AlertFootView", "Dialog/HeadBackButton", "CodeView/SKCodeView",
                         "CodeView/SKCodeNumView", "TabView/SKTabView", "TabView/SKTabItemView",
                         "Cell/SKFDiskCell", "Cell/SKFFolderCell"]
            return names.map(function(n) { return { tag: n, url: "qrc:/compoments/base/" + n + ".qml" } })
        }
        function test_load(data) {
            var c = Qt.createComponent(data.url)
            compare(c.status, Component.Ready, c.errorString())
            var o = createTemporaryObject(c, root)
            verify(o !== null)
        }
    }

    Component { id: buttonComp; SKButton {} }
    Component { id: dialogComp; SKDialog {} }
    Component { id: timerComp; SKDelayTimer { interval: 30 } }
    Component { id: crumbsComp; SKCrumbsView {} }
    Component { id: dotComp; SKDotNumView {} }
    Component { id: tipComp; ZrToolTip {} }
    Component { id: infoTipComp; SKInfoTip {} }
    Component { id: defaultComp; SKDefaultView {} }
    Component { id: tabComp; SKTabView { width: 300 } }
    Component { id: dropComp; SKDragDrop { width: 300; height: 300 } }
    Component { id: codeComp; SKCodeView {} }
    Component { id: circleComp; SKCircularProgress {} }
    Component { id: downFolderComp; SKDownFolderView {} }
    Component { id: lineEditComp; SKLineTextEdit { width: 200 } }

    TestCase {
        name: "Controls"
        when: windowShown

        function test_buttonWidth() {
            var b = createTemporaryObject(buttonComp, root, { text: "OK" })
            compare(b.width, 65)
            b.text = "A considerably longer button label"
            verify(b.width > 65)
            var b2 = createTemporaryObject(buttonComp, root, { text: "Another considerably long label" })
            verify(b2.width > 65)
        }

        function test_dialogForbiddenCharacters_data() {
            return [
                { tag: "plain", text: "Holiday photos", bad: false },
                { tag: "backslash", text: "a\\b", bad: true },
                { tag: "slash", text: "a/b", bad: true },
                { tag: "colon", text: "a:b", bad: true },
                { tag: "star", text: "a*b", bad: true },
                { tag: "question", text: "a?b", bad: true },
                { tag: "angle", text: "a<b>", bad: true },
                { tag: "pipe", text: "a|b", bad: true },
                { tag: "quote", text: "a\"b", bad: true },
                { tag: "dots are fine", text: "..a.b", bad: false }
            ]
        }
        function test_dialogForbiddenCharacters(data) {
            var d = createTemporaryObject(dialogComp, root)
            compare(d.verfiyInput(data.text), data.bad)
            var yes = 0
            d.yes.connect(function() { yes++ })
            root.toasts = []
            d.nameField.text = data.text
            d.accept()
            compare(yes, data.bad ? 0 : 1)
            compare(root.toasts.length, data.bad ? 1 : 0)
            tryCompare(d, "visible", data.bad, 1000)
        }

        function test_delayTimerRunsOnlyLast() {
            var t = createTemporaryObject(timerComp, root)
            var ran = []
            t.delay(function() { ran.push(1) })
            t.delay(function() { ran.push(2) })
            t.delay(function() { ran.push(3) })
            tryCompare(t, "running", false, 2000)
            compare(ran, [3])
            t.cancel()
            compare(t.cb_func, null)
        }

        function test_crumbs() {
            var c = createTemporaryObject(crumbsComp, root)
            var clicked = []
            c.clicked.connect(function(i) { clicked.push(i) })
            compare(c.last().label, "undefined")
            c.add("All")
            c.remove()
            compare(c.count, 1)
            c.add("A")
            c.add("B")
            compare(c.last().label, "B")
            c.goIndex(2)
            compare(clicked, [])
            c.goIndex(0)
            compare(c.count, 1)
            compare(clicked, [0])
            c.add("A")
            c.add("B")
            c.itemRename(1, "A2")
            compare(c.crumbs.get(1).label, "A2")
        }

        function test_dotNum_data() {
            return [
                { tag: "zero hidden", num: 0, visible: false, text: "0" },
                { tag: "negative hidden", num: -3, visible: false, text: "-3" },
                { tag: "small", num: 7, visible: true, text: "7" },
                { tag: "hundred", num: 100, visible: true, text: "+99" },
                { tag: "more", num: 250, visible: true, text: "+99" }
            ]
        }
        function test_dotNum(data) {
            var d = createTemporaryObject(dotComp, root, { num: data.num })
            compare(d.visible, data.visible)
            compare(d.labelText, data.text)
            if (data.visible)
                verify(d.width >= 14)
        }

        function test_toolTipText() {
            var t = createTemporaryObject(tipComp, root)
            t.infos = { fileName: "Tom & Jerry <b>x</b>", fileSize: 12, modifyTime: 99, other: "no" }
            compare(t.text, "<html><body>fileName : Tom | Jerry &lt;b&gt;x&lt;/b&gt;<br />"
                    + "fileSize : 12 B<br />modifyTime : T99</body></html>")
            t.infos = { fileSize: 1 }
            compare(t.text, "<html><body>fileSize : 1 B</body></html>")
        }

        function test_infoTipSkipsAbsentKeys() {
            var t = createTemporaryObject(infoTipComp, root)
            t.show({ name: "a.txt", lastModified: 5 }, 10, 20)
            compare(t.rowModel.count, 2)
            compare(t.rowModel.get(0).value, "a.txt")
            compare(t.rowModel.get(1).value, "T5")
            compare(t.height, (22 + 5) * 2 + 10)
            t.close()
        }

        function test_defaultViewPicture() {
            var d = createTemporaryObject(defaultComp, root, { icon_name: "search" })
            compare(String(d.iconSource), "qrc:/compoments/base/Image/default/default_search@2x.png")
        }

        function test_tabs() {
            var t = createTemporaryObject(tabComp, root)
            var got = []
            t.tabCellClick.connect(function(n) { got.push(n) })
            t.addTabItem("One", 10, true)
            t.addTabItem("Two", 20)
            compare(t.tabModel.get(1).select, false)
            t.selectTabIndex(1)
            compare(t.tabModel.get(0).select, false)
            compare(t.tabModel.get(1).select, true)
            compare(t.selectIndex, 1)
            waitForRendering(t)
            mouseClick(t, 10, 10)
            compare(got, [10])
            compare(t.selectIndex, 0)
        }

        function test_dropTitle_data() {
            return [
                { tag: "no folder", folder: undefined, expected: "Drag and upload files to the Quorvella" },
                { tag: "root", folder: { serialNo: "", fid: 0, name: "x" }, expected: "Drag and upload files to the Quorvella" },
                { tag: "folder", folder: { serialNo: "S1", fid: 5, name: "Docs" }, expected: "Drag and upload files to the Docs" },
                { tag: "unnamed", folder: { serialNo: "S1", fid: 5, name: "" }, expected: "Drag and upload files to the All" }
            ]
        }
        function test_dropTitle(data) {
            var d = createTemporaryObject(dropComp, root, { jsonFolder: data.folder })
            compare(d.main_title, data.expected)
        }

        function test_codeFinishesOncePerEntry() {
            var c = createTemporaryObject(codeComp, root)
            var codes = []
            c.codeFinishAction.connect(function(code) { codes.push(code) })
            c.setTextFocus()
            c.input.text = "123"
            compare(c.num, 3)
            c.input.text = "1234"
            compare(c.hasFinish, true)
            tryVerify(function() { return codes.length === 1 }, 1000)
            c.input.text = "123"
            c.input.text = "1235"
            tryVerify(function() { return codes.length === 2 }, 1000)
            compare(codes, ["1234", "1235"])
        }

        // Typed as a user types: each entry after a reset starts at the first cell.
        function test_codeTakesKeysAfterEachReset_data() {
            return [
                { tag: "twice", entries: ["1234", "1234"] },
                { tag: "three different", entries: ["2468", "1357", "0000"] }
            ]
        }
        function test_codeTakesKeysAfterEachReset(data) {
            var c = createTemporaryObject(codeComp, root)
            var codes = []
            c.codeFinishAction.connect(function(code) { codes.push(code) })
            root.toasts = []
            for (var e = 0; e < data.entries.length; ++e) {
                c.setTextFocus()
                compare(c.num, 0)
                compare(c.hasFinish, false)
                verify(c.input.activeFocus)
                var digits = data.entries[e]
                for (var i = 0; i < digits.length; ++i) {
                    keyClick(digits.charCodeAt(i))
                    compare(c.num, i + 1, "entry " + e + " digit " + i)
                }
                tryVerify(function() { return codes.length === e + 1 }, 1000)
            }
            compare(codes, data.entries)
            compare(root.toasts, [])
        }

        function test_circularProgressCapped() {
            var p = createTemporaryObject(circleComp, root)
            p.progress = 1.7
            compare(p.progress, 1)
            p.onStart()
            compare(p.percentText, "0%")
            p.progress = 0.456
            compare(p.percentText, "45%")
        }

        function test_downFolderChoiceSurvivesCancel() {
            var v = createTemporaryObject(downFolderComp, root, { downPath: "/tmp/a" })
            var saved = [], accepted = 0, rejected = 0
            v.setSavePath.connect(function(p, c) { saved.push([String(p), c]) })
            v.show()
            v.accepted = function() { accepted++ }
            v.rejected = function() { rejected++ }
            v.folderChosen("file:///tmp/b")
            compare(saved, [["file:///tmp/b", true]])
            v.reject()
            compare(rejected, 1)
            compare(accepted, 0)
            compare(v.accepted, null)
            compare(v.rejected, null)
            compare(v.isShow, false)
        }

        function test_lineEditReturnNeedsSixCharacters_data() {
            return [
                { tag: "short", text: "abcde", clicks: 0 },
                { tag: "blanks do not count", text: "  abcde  ", clicks: 0 },
                { tag: "six", text: "abcdef", clicks: 1 }
            ]
        }
        function test_lineEditReturnNeedsSixCharacters(data) {
            var e = createTemporaryObject(lineEditComp, root)
            var clicks = 0
            e.clicked.connect(function() { clicks++ })
            e.text = data.text
            e.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clicks, data.clicks)
            e.text = "123456789012345678901"
            compare(e.text.length, 20)
        }
    }

    TestCase {
        name: "Theme"
        when: windowShown

        function test_fontByDensity_data() {
            return [
                { tag: "4.28", d: 4.28, sizes: [14, 13, 12] },
                { tag: "5.0", d: 5.0, sizes: [14, 13, 12] },
                { tag: "4.27", d: 4.27, sizes: [12, 11, 10] },
                { tag: "3.64", d: 3.64, sizes: [12, 11, 10] },
                { tag: "2.0", d: 2.0, sizes: [12, 11, 10] }
            ]
        }
        function test_fontByDensity(data) {
            Theme.adjustFontPixelSize(data.d)
            compare([Theme.fontPixel, Theme.fontPixelSmall, Theme.fontPixelMSmall], data.sizes)
            compare(Theme.font.pixelSize, data.sizes[0])
            Theme.adjustFontPixelSize(1)
        }

        function test_someColours() {
            compare(Theme.themeColor, "#2da4ff")
            compare(Theme.maskColor, Qt.rgba(0, 0, 0, 0.3))
            compare(Theme.iconWidth, Theme.iconHeight)
        }
    }
}
