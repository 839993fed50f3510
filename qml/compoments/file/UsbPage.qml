import Zandoril.Core 1.0

// The USB disks and SD cards plugged into the device.
ExtStoragePage {
    objectName: "usbPage"
    rootCrumb: qsTr("Usb")
    tab: "Usb"
    diskM: typeof sg_usbModel !== "undefined" ? sg_usbModel : null
}
