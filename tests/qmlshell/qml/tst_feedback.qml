import QtQuick 2.15
import QtTest 1.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"

// Alerts, toasts, loading views and overlays: visibility, callbacks, timing.
Item {
    id: root
    width: 1000
    height: 700

    property int installCalls: 0
    property int closeCalls: 0
    function closeW() { closeCalls++ }
    QtObject {
        id: zrSdk
        function installUpdate() { root.installCalls++ }
    }

    SKMessage { id: sg_toast }
    SKAlertView { id: sg_alert }

    Component { id: alertComp; SKAlertView {} }
    Component { id: toastComp; SKMessage { hideDelay: 20 } }
    Component { id: loadComp; SKLoadView {} }
    Component { id: baseAlertComp; SKBaseAlertView { fadeDuration: 10 } }
    Component {
        id: bodyAlertComp
        SKBaseAlertView {
            fadeDuration: 10
            bodyArea: Component { TextInput { objectName: "bodyField" } }
        }
    }
    Component {
        id: upgraderComp
        QtObject {
            property real progress: 0.42
            property bool downloaded: false
            property int cancels: 0
            property int folderOpens: 0
            property string title: "New Version"
            signal installed()
            signal installFailed(string message)
            signal folderFailed(string message)
            function downloadCancel() { cancels++ }
            function openDownload() { folderOpens++ }
        }
    }
    Component { id: upgradeComp; AppUpgrade { fadeDuration: 10 } }
    Component { id: answerWaitComp; SKAnswerWait {} }
    // A list as the dialogs see it: it issues requests, runs a dialog's
    // operation as one, and names each when its answer has been said, beside
    // its toasts.
    Component {
        id: listComp
        QtObject {
            property int issued: 0
            signal sg_notifyStatus(int code, string message, int level)
            signal sg_answered(var request, bool success)
            function newRequest() { return -(++issued) }
            function sendAs(request, operation) { operation() }
        }
    }

    SignalSpy { id: spy }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var f = findByName(item.children[i], name)
            if (f)
                return f
        }
        return null
    }

    TestCase {
        name: "Alert"
        when: windowShown

        function test_confirmRunsCallbackOnceAndClears() {
            var a = createTemporaryObject(alertComp, root)
            var calls = []
            a.show("Delete?")
            compare(a.isShow, true)
            compare(a.title, "Tip")
            compare(a.ok_title, "OK")
            verify(a.cancelButton.visible)
            a.conform = function() { calls.push(arguments.length) }
            a.cancel = function() { calls.push("cancel") }
            mouseClick(a.okButton)
            compare(a.isShow, false)
            compare(calls, [0])
            compare(a.conform, null)
            compare(a.cancel, null)
        }

        // Like every other dialog, the alert shades the whole window under it.
        function test_shadesTheWindow_data() {
            return [
                { tag: "question", info: false },
                { tag: "notice", info: true }
            ]
        }
        function test_shadesTheWindow(data) {
            var a = createTemporaryObject(alertComp, root)
            if (data.info)
                a.showInfo("Notice")
            else
                a.show("Question")
            var shade = findByName(a, "alertShade")
            verify(shade !== null)
            verify(shade.visible)
            compare(shade.color, Theme.maskColor)
            compare(shade.width, root.width)
            compare(shade.height, root.height)
        }

        function test_cancelledCallbackNeverRunsLater() {
            var a = createTemporaryObject(alertComp, root)
            var ran = 0
            a.show("Question")
            a.conform = function() { ran++ }
            mouseClick(a.cancelButton)
            compare(a.isShow, false)
            a.showInfo("Notice")
            verify(!a.cancelButton.visible)
            mouseClick(a.okButton)
            compare(ran, 0)
        }

        function test_infoModeStillConfirms() {
            var a = createTemporaryObject(alertComp, root)
            var ran = 0
            a.showInfo("Done", "Title", "Fine")
            a.conform = function() { ran++ }
            verify(!a.cancelButton.visible)
            compare(a.okButton.text, "Fine")
            mouseClick(a.okButton)
            compare(ran, 1)
        }

        function test_check2EnablesOkOnlyWhileChecked() {
            var a = createTemporaryObject(alertComp, root)
            var got = []
            a.showCheck2("Really?", "I understand")
            a.conform = function(state) { got.push(state) }
            verify(!a.okButton.enabled)
            a.checked = true
            verify(a.okButton.enabled)
            a.checked = false
            verify(!a.okButton.enabled)
            a.checked = true
            mouseClick(a.okButton)
            compare(got, [true])
        }

        function test_checkPassesUncheckedState() {
            var a = createTemporaryObject(alertComp, root)
            var got = []
            a.showCheck("Really?", "Also delete files")
            a.conform = function(state) { got.push(state) }
            verify(a.okButton.enabled)
            mouseClick(a.okButton)
            compare(got, [false])
        }

        // A check box's words never run under the buttons: a short one
        // shares their line, a long one gets a line of its own, inside the box
        // and below the message.
        function test_checkTextStaysClearOfTheButtons_data() {
            return [
                { tag: "short", check: "Delete files", ownLine: false },
                { tag: "long", check: "Also delete the downloaded files", ownLine: true },
                { tag: "very long", check: "Also delete the downloaded files and every folder they were in", ownLine: true }
            ]
        }
        function test_checkTextStaysClearOfTheButtons(data) {
            var a = createTemporaryObject(alertComp, root)
            a.showCheck("Are you sure you want to delete the selected download tasks?", data.check, "Tip")
            var check = findByName(a, "alertCheck")
            verify(check !== null)
            var box = a.okButton.parent.parent
            var ok = a.okButton.mapToItem(box, 0, 0)
            var at = check.mapToItem(box, 0, 0)
            if (data.ownLine)
                verify(at.y + check.height <= ok.y, "above the buttons")
            else
                verify(at.x + check.width <= ok.x, "left of the buttons")
            verify(at.x + check.width <= box.width, "inside the box: " + (at.x + check.width) + " of " + box.width)
            verify(at.y >= 0 && at.y + check.height <= box.height, "inside the box's height")
            if (data.ownLine)
                verify(a.boxHeight > 150)
        }

        function test_height_data() {
            return [
                { tag: "one line", lines: 1, expected: 150 },
                { tag: "three lines", lines: 3, expected: 168 },
                { tag: "thirty lines is capped", lines: 30, expected: 500 }
            ]
        }
        function test_height(data) {
            var a = createTemporaryObject(alertComp, root)
            var msg = []
            for (var i = 0; i < data.lines; ++i)
                msg.push("line " + i)
            a.show(msg.join("\n"))
            tryCompare(a, "boxHeight", data.expected)
        }
    }

    TestCase {
        name: "Toast"
        when: windowShown

        function test_widthBounds_data() {
            return [
                { tag: "short", text: "ok", expected: 300 },
                { tag: "very long", text: new Array(200).join("long "), expected: 600 }
            ]
        }
        function test_widthBounds(data) {
            var t = createTemporaryObject(toastComp, root)
            t.success(data.text)
            compare(t.boxWidth, data.expected)
        }

        // A text wider than the widest box wraps: every line is inside the
        // box, which grows by the lines; one line keeps the box 50 high.
        function test_longTextWraps_data() {
            return [
                { tag: "one line", text: "Copy to success", lines: 1 },
                { tag: "a sentence past the width",
                  text: "This device cannot reach the chosen public group. Choose another group, or update the device's software.",
                  lines: 2 },
                { tag: "very long", text: new Array(200).join("long "), lines: 10 }
            ]
        }
        function test_longTextWraps(data) {
            var t = createTemporaryObject(toastComp, root)
            t.error(data.text)
            var label = findByName(t, "toastText")
            verify(label !== null)
            if (data.lines === 1) {
                compare(t.lineCount, 1)
                compare(t.boxHeight, 50)
            } else {
                verify(t.lineCount >= data.lines, "lines: " + t.lineCount)
                verify(t.boxHeight > 50)
            }
            compare(label.truncated, false)
            verify(label.x + label.contentWidth <= t.boxWidth, "text within the box's width")
            verify(label.y >= 0 && label.y + label.contentHeight <= t.boxHeight, "text within the box's height")
            compare(t.height, t.boxHeight)
        }

        // An answer without text still says what happened.
        function test_emptySuccessSaysItInOwnWords_data() {
            return [
                { tag: "empty", text: "", expected: "Operation Successfully." },
                { tag: "missing", text: undefined, expected: "Operation Successfully." },
                { tag: "device's own", text: "alias changed", expected: "alias changed" }
            ]
        }
        function test_emptySuccessSaysItInOwnWords(data) {
            var t = createTemporaryObject(toastComp, root)
            t.success(data.text)
            compare(t.type, "success")
            compare(t.text, data.expected)
        }

        function test_kindAndDefaults() {
            var t = createTemporaryObject(toastComp, root)
            t.error("bad")
            compare(t.type, "error")
            compare(t.showTime, 3000)
            compare(t.kind.color, "#F56C6C")
            t.info("note", 0.5)
            compare(t.type, "info")
            compare(t.showTime, 500)
        }

        // A toast shown over another takes its place at once and stays its
        // own whole time: words shown late in the first one's time are not
        // gone before they can be read.
        function test_secondToastStaysItsOwnTime_data() {
            return [
                { tag: "other words", second: "second" },
                { tag: "the same words again", second: "first" }
            ]
        }
        function test_secondToastStaysItsOwnTime(data) {
            var t = createTemporaryObject(toastComp, root)
            t.info("first", 0.6)
            wait(400)
            var shown = Date.now()
            t.success(data.second, 0.6)
            compare(t.text, data.second)
            compare(t.type, "success")
            compare(t.show, true)
            tryCompare(t, "show", false, 3000)
            verify(Date.now() - shown >= 550, "shown " + (Date.now() - shown) + " ms")
        }

        function test_hidesAfterItsTime() {
            var t = createTemporaryObject(toastComp, root)
            t.success("x", 0.5)
            compare(t.show, true)
            tryCompare(t, "boxTop", 80, 1000)
            tryCompare(t, "show", false, 2000)
            tryCompare(t, "boxTop", 50, 1000)
        }
    }

    // A dialog's wait for the answer to its own request: that answer ends it
    // once, a success as success, anything else as a refusal; another
    // request's answer or a toast of the same list does not.
    TestCase {
        name: "AnswerWait"
        when: windowShown

        function test_ownAnswerEnds_data() {
            return [
                { tag: "success", success: true },
                { tag: "refusal", success: false }
            ]
        }
        function test_ownAnswerEnds(data) {
            var list = createTemporaryObject(listComp, root)
            var waiter = createTemporaryObject(answerWaitComp, root)
            var answers = []
            var sent = 0
            waiter.answered.connect(function(success) { answers.push(success) })
            var before = list.newRequest()
            waiter.send(list, function() { sent++ })
            compare(sent, 1)
            verify(waiter.waiting)
            list.sg_answered(before, true)
            list.sg_notifyStatus(2001, "Disk asleep.", 2)
            compare(answers, [])
            verify(waiter.waiting)
            list.sg_answered(waiter.request, data.success)
            compare(answers, [data.success])
            verify(!waiter.waiting)
            // Heard once: later answers of the list answer nothing.
            list.sg_answered(list.issued * -1, true)
            compare(answers, [data.success])
        }
        function test_answerWhileSending() {
            var list = createTemporaryObject(listComp, root)
            var waiter = createTemporaryObject(answerWaitComp, root)
            var answers = []
            waiter.answered.connect(function(success) { answers.push(success) })
            // Offline: the list answers before the operation has returned.
            waiter.send(list, function() { list.sg_answered(waiter.request, false) })
            compare(answers, [false])
            verify(!waiter.waiting)
        }
        function test_stoppedOrGoneAnswersNothing() {
            var list = createTemporaryObject(listComp, root)
            var waiter = createTemporaryObject(answerWaitComp, root)
            var answers = []
            waiter.answered.connect(function(success) { answers.push(success) })
            waiter.send(list, function() {})
            var request = waiter.request
            waiter.stop()
            list.sg_answered(request, true)
            compare(answers, [])
            waiter.send(list, function() {})
            list.destroy()
            wait(0)
            waiter.stop()
            verify(!waiter.waiting)
            compare(answers, [])
        }
    }

    TestCase {
        name: "Loading"
        when: windowShown

        function test_oneDismissEndsAnyNumberOfShows() {
            var l = createTemporaryObject(loadComp, root)
            l.show()
            l.show()
            l.show()
            verify(l.visible)
            l.dissmis()
            verify(!l.visible)
        }
    }

    TestCase {
        name: "BaseAlertView"
        when: windowShown

        function test_showAndDismissSignals() {
            var v = createTemporaryObject(baseAlertComp, root)
            var shown = 0, gone = 0
            v.showAction.connect(function() { shown++ })
            v.dissminsAction.connect(function() { gone++ })
            v.show()
            compare(shown, 1)
            compare(v.isShow, true)
            v.dissmis()
            tryCompare(v, "isShow", false, 2000)
            compare(gone, 1)
        }

        // Dialogs show through show() or by setting isShow (several set it
        // themselves and reach into the body at once); either way the body is
        // there as soon as the overlay shows, and what was typed stays.
        function test_bodyMadeAtFirstShowAndKept_data() {
            return [{ tag: "show()", direct: false }, { tag: "isShow set", direct: true }]
        }
        function test_bodyMadeAtFirstShowAndKept(data) {
            var v = createTemporaryObject(bodyAlertComp, root)
            compare(v.bodyItem, null)
            if (data.direct)
                v.isShow = true
            else
                v.show()
            verify(v.bodyItem)
            compare(v.bodyItem.objectName, "bodyField")
            v.bodyItem.text = "typed"
            v.dissmis()
            tryCompare(v, "isShow", false, 2000)
            verify(v.bodyItem)
            v.show()
            compare(v.bodyItem.text, "typed")
        }
    }

    TestCase {
        name: "AppUpgrade"
        when: windowShown

        function test_progressTextAndVisibleCancel() {
            var m = createTemporaryObject(upgraderComp, root)
            var u = createTemporaryObject(upgradeComp, root, { model: m })
            u.show()
            var label = findByName(u, "upgradeProgressText")
            verify(label)
            compare(label.text, "Download 42%")
            var close = findByName(u, "alertHeadClose")
            verify(close)
            verify(close.visible)
            var cancelled = 0
            u.cancelAction.connect(function() { cancelled++ })
            mouseClick(close)
            compare(cancelled, 1)
            compare(m.cancels, 1)
            tryCompare(u, "isShow", false, 2000)
        }

        // A whole package goes to the desktop; the window closes only once
        // the desktop took it, and otherwise says where it is.
        function test_finishedDownloadInstallsAndClosesOnlyWhenOpened_data() {
            return [{ tag: "the desktop takes it", opened: true }, { tag: "nothing opens it", opened: false }]
        }
        function test_finishedDownloadInstallsAndClosesOnlyWhenOpened(data) {
            var m = createTemporaryObject(upgraderComp, root)
            var u = createTemporaryObject(upgradeComp, root, { model: m })
            u.show()
            root.installCalls = 0
            root.closeCalls = 0
            m.downloaded = true
            compare(root.installCalls, 1)
            tryCompare(u, "isShow", false, 2000)
            compare(root.closeCalls, 0)
            if (data.opened) {
                m.installed()
                compare(root.closeCalls, 1)
                verify(!sg_alert.isShow)
                return
            }
            m.installFailed("Saved as /data/appver/pkg.dmg.")
            compare(root.closeCalls, 0)
            verify(sg_alert.isShow)
            compare(sg_alert.massage, "Saved as /data/appver/pkg.dmg.")
            compare(sg_alert.title, "New Version")
            compare(sg_alert.ok_title, "Show folder")
            mouseClick(sg_alert.okButton)
            compare(m.folderOpens, 1)
            // The folder cannot be shown either: said, with OK alone.
            m.folderFailed("No folder.")
            verify(sg_alert.isShow)
            compare(sg_alert.massage, "No folder.")
            verify(!sg_alert.cancelButton.visible)
            sg_alert.confirmAction()
            compare(root.closeCalls, 0)
        }
    }
}
