pragma Singleton
import QtQuick

// The app's colours and asset places.
QtObject {
    readonly property color red: "#E3263A"
    readonly property color redDark: "#C01D2F"
    readonly property color redSoft: "#FDECEE"
    readonly property color green: "#1F9D57"
    readonly property color greenDark: "#17814A"
    readonly property color orange: "#E8710A"
    readonly property color orangeSoft: "#FFF1E1"
    readonly property color blueGrey: "#607D8B"
    readonly property color ink: "#1D232A"
    readonly property color textGrey: "#5E6670"
    readonly property color muted: "#8B939C"
    readonly property color line: "#E2E6E9"
    readonly property color surface: "#FFFFFF"
    readonly property color errorBackground: "#EDF2EF"
    readonly property color scrim: "#66101418"
    // Behind a warning or a question: the page is put out of mind, not just dimmed.
    readonly property color alertScrim: "#C2101418"

    readonly property string iconFont: "Zelmo Icons"
    readonly property int pageTransition: 300

    // The PNG artwork under assets/img, by its name without ".png".
    function image(name) { return "image://assets/" + name }
    function svgIcon(name) { return "qrc:/Zelmo/assets/icons/" + name + ".svg" }
}
