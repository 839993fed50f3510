import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import Zandoril.Theme 1.0
import "../base"

// The upload button's drop-down: upload files or a folder.
Popup {
    id: root
    width: 130
    height: 80
    padding: 5

    signal upFileClicked()
    signal upFolderClicked()

    background: Rectangle {
        color: Theme.colorWhite
        radius: 8
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: DropShadow {
            horizontalOffset: 3
            verticalOffset: 3
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.15)
        }
    }

    contentItem: Column {
        SKIconMenu {
            objectName: "upFileEntry"
            width: parent.width
            height: 35
            isActive: true
            text: qsTr("Upload File")
            img_off: "qrc:/compoments/menu/images/up_file@2x.png"
            img_on: "qrc:/compoments/menu/images/up_file_on@2x.png"
            onMenuClicked: {
                root.close()
                root.upFileClicked()
            }
        }
        SKIconMenu {
            objectName: "upFolderEntry"
            width: parent.width
            height: 35
            isActive: true
            text: qsTr("Upload Folder")
            img_off: "qrc:/compoments/menu/images/up_folder@2x.png"
            img_on: "qrc:/compoments/menu/images/up_folder_on@2x.png"
            onMenuClicked: {
                root.close()
                root.upFolderClicked()
            }
        }
    }
}
