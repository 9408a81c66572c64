import QtQuick
import Zelmo
import Zelmo.Ui

// The frame of a registration screen: white, an optional top bar (a back arrow and the
// title, when `title` is set), the maker's logo across the bottom (15 % of the window
// height, unless `showLogo` is false) and the content in a centred column that scrolls
// when the window is too short.
Rectangle {
    id: frame

    property string title
    property bool showLogo: true
    property real columnWidth: 400
    default property alias content: column.data

    // The back arrow of the top bar.
    signal backClicked()

    color: Theme.surface

    Item {
        id: topBar

        objectName: "topBar"
        visible: frame.title !== ""
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? 64 : 0

        AppButton {
            objectName: "backButton"
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            width: 44
            height: 44
            radius: 22
            sidePadding: 0
            glyph: "arrow_back"
            description: "Voltar"
            fill: "transparent"
            textColor: Theme.ink
            textSize: MyApp.iconSize + 2
            onClicked: frame.backClicked()
        }
        AppText {
            objectName: "topBarTitle"
            anchors { left: parent.left; leftMargin: 68; verticalCenter: parent.verticalCenter }
            text: frame.title
            size: MyApp.fontSizeTitle
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.line
        }
    }

    Image {
        id: makerLogo

        objectName: "makerLogo"
        visible: frame.showLogo
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: visible ? parent.height * 0.15 : 0
        source: Theme.image("quorvanLogoBlack")
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        sourceSize.height: 192
    }

    Flickable {
        id: scroller

        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: makerLogo.top }
        contentWidth: width
        contentHeight: Math.max(height, column.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            width: Math.min(frame.columnWidth, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2)
            spacing: 0
        }
    }

    AppScrollBar { flickable: scroller }
}
