import QtQuick 2.15

// The header of the group list: nothing shown above the groups.
Item {
    height: 0
}
