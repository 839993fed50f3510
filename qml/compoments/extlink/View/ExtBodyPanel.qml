import QtQuick 2.15
import QtQuick.Controls 2.15

// The page stack of a link browser: the link list, then one page per opened
// link or folder. Pages change at once.
StackView {
    clip: true
    pushEnter: null
    pushExit: null
    popEnter: null
    popExit: null
}
