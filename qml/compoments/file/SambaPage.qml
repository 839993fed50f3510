import Zandoril.Core 1.0

// The device's Samba shares.
ExtStoragePage {
    objectName: "sambaPage"
    rootCrumb: "Samba" // kept untranslated: the service's own name
    tab: "Samba"
    diskM: typeof sg_smbModel !== "undefined" ? sg_smbModel : null
}
