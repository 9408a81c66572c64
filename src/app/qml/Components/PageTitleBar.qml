import QtQuick
import Zelmo
import Zelmo.Ui

// The bar at the top of a back-office screen: a back arrow on the left and the title in
// the middle. `glyph` changes the arrow (a sheet closes downwards).
Rectangle {
    id: bar

    property string title
    property string glyph: "arrow_back"
    signal back()

    implicitHeight: 60
    color: Theme.surface

    AppButton {
        objectName: "backButton"
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        width: 44
        height: 44
        sidePadding: 0
        glyph: bar.glyph
        description: "Voltar"
        textSize: MyApp.fontSizeTitle
        textColor: Theme.ink
        fill: "transparent"
        onClicked: bar.back()
    }
    AppText {
        objectName: "pageTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 120)
        elide: Text.ElideRight
        text: bar.title
        size: MyApp.fontSizeTitle
        font.weight: Font.DemiBold
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.line
    }
}
