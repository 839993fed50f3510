import QtQuick 2.15
import "../file/Page"

// The Share tab's tool bar: refresh, list or grid, and the search field.
PG_MenuPanel {
    objectName: "shareTool"
}
