import QtQuick 2.15

// Copy / Paste menu of the text inputs.
Item {
    visible: false

    function show(item) {
    }
}
