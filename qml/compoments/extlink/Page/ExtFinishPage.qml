import QtQuick 2.15
import Zandoril.Model 1.0
import "../../transfer"

// The application's finished transfers, received links' downloads among them.
TS_FinishPanel {
    objectName: "extlinkFinished"
    tsModel: TSFinishFileModel {
        zr: zrFinish
    }
}
