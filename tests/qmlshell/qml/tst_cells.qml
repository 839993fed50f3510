import QtQuick 2.15
import QtTest 1.15
import "qrc:/compoments/file/Page"

// The hover look and tooltip of a file cell follow the pointer.
Item {
    id: root
    width: 600
    height: 400

    function fileSizeformat(size) { return size + " B" }
    function formatTimeString(ts) { return "T" + ts }

    Component {
        id: gridCell
        CellGridItem { fileName: "beach.jpg"; fileSize: "48 KB"; modifyTime: "2026-12-14 21:54" }
    }
    Component {
        id: listCell
        CellListItem { width: 500; fileName: "beach.jpg"; fileSize: "48 KB"; modifyTime: "2026-12-14 21:54" }
    }

    TestCase {
        name: "Cells"
        when: windowShown

        function init() {
            mouseMove(root, 590, 390)
        }

        function test_hoverFollowsThePointer_data() {
            return [{ tag: "grid", comp: gridCell }, { tag: "list", comp: listCell }]
        }
        function test_hoverFollowsThePointer(data) {
            var cell = createTemporaryObject(data.comp, root, { x: 10, y: 10 })
            verify(!cell.hovered)
            mouseMove(cell, 20, 20)
            tryVerify(function() { return cell.hovered && cell.isState === 1 })
            tryVerify(function() { return cell.tip !== null && cell.tip.opened })
            mouseMove(root, 590, 390)
            tryVerify(function() { return !cell.hovered && !cell.tip.visible })
        }

        // A click that lands on a cell while its page is still being laid out
        // (the second click of the double click that brought the page up): the
        // cell moves away from under the pointer; it is not hovered, and shows no
        // tooltip, once the pointer moves elsewhere.
        function test_cellMovedFromUnderAPressIsNotHovered_data() {
            return [{ tag: "grid", comp: gridCell }, { tag: "list", comp: listCell }]
        }
        function test_cellMovedFromUnderAPressIsNotHovered(data) {
            var cell = createTemporaryObject(data.comp, root, { x: 0, y: 0 })
            mousePress(root, 30, 30)
            cell.y = 250
            mouseRelease(root, 30, 30)
            mouseMove(root, 40, 40)
            mouseMove(root, 45, 45)
            verify(!cell.hovered)
            compare(cell.isState, 0)
            verify(cell.tip === null || !cell.tip.visible)
        }
    }
}
