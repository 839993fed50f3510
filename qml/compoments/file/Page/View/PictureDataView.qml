import QtQuick 2.15
import Zandoril.Core 1.0

ComposeDataView {
    id: pictures
    modelType: Common.FT_Image

    // The picture viewer opened from this list pages through it: the list
    // brings the shown picture to its middle and selects it.
    Connections {
        target: typeof sg_ppw !== "undefined" && sg_ppw ? sg_ppw.listModel : null
        ignoreUnknownSignals: true
        function onCurrentSelectedChanged() {
            var preview = sg_ppw.listModel
            var i = preview.currentSelected
            if (preview.zr !== pictures.listModel || i < 0 || i >= pictures.listModel.loadFileNum)
                return
            pictures.scrollToIndex(i)
        }
    }
}
