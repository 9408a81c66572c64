import QtQuick
import Zelmo

// Invisible: swallows all input while a short write runs; the screen stays visible.
AppPopup {
    objectName: "blockScreenDialog"
    width: 0
    height: 0
    padding: 0
    closePolicy: AppPopup.NoAutoClose
    background: Item {}
    contentItem: Item {}

    onClosed: destroy()
}
