import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// Invisible: swallows all input while a short write runs; the screen stays visible.
Popup {
    objectName: "blockScreenDialog"
    width: 0
    height: 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    T.Overlay.modal: Item {}
    background: Item {}
    contentItem: Item {}

    onClosed: destroy()
}
