pragma Singleton
import QtQuick

// What the popups tell the pages: while one that is modal is open, the page under it is out
// of reach, and so are its shortcuts.
QtObject {
    property int modalsOpen: 0
    // How many times a popup was put over the others: the last one opened is on top.
    property int raised: 0
}
