import QtQuick
import Zelmo
import Zelmo.Ui

// Where the start-up ends when a step fails: what failed, the device id (with a copy
// button), the app version and "Tentar Novamente".
Rectangle {
    id: page

    property string title
    property string message

    objectName: "ErrorPage"
    color: Theme.errorBackground

    ErrorPageController {
        id: controller
        ui: AppUi
        title: page.title
        message: page.message
    }

    Image {
        id: makerLogo
        objectName: "makerLogo"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height * 0.15
        source: Theme.image("quorvanLogoBlack")
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        sourceSize.height: 192
    }

    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: makerLogo.top }
        contentWidth: width
        contentHeight: Math.max(height, column.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(400, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2)
            spacing: 0

            Rectangle {
                width: 88
                height: 88
                radius: 44
                color: Theme.redSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Icon {
                    anchors.centerIn: parent
                    name: "error_outline"
                    size: 48
                    color: Theme.red
                }
            }
            Item { width: 1; height: 20 }
            AppText {
                objectName: "errorTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                text: controller.title
                size: MyApp.fontSizeTitle + 4
                font.weight: Font.Bold
            }
            Item { width: 1; height: 12 }
            AppText {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.4
                text: controller.message
                size: MyApp.fontSizeBody + 1
                color: Theme.textGrey
            }
            Item { width: 1; height: 22 }

            Rectangle {
                objectName: "deviceCard"
                width: parent.width
                height: card.implicitHeight
                radius: 14
                color: Theme.surface
                border.color: "#D5DDD8"
                border.width: 1

                Column {
                    id: card
                    width: parent.width
                    topPadding: 14
                    bottomPadding: 14

                    CardLabel { glyph: "smartphone"; text: "ID DO DISPOSITIVO" }
                    Item {
                        width: parent.width
                        height: Math.max(deviceIdText.implicitHeight, copyButton.height) + 8

                        AppText {
                            id: deviceIdText
                            objectName: "deviceId"
                            anchors { left: parent.left; leftMargin: 18; right: copyButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: controller.deviceId
                            // The whole id, for support: wrapped, never cut.
                            wrapMode: Text.WrapAnywhere
                            size: MyApp.fontSizeBody - 2
                            font.weight: Font.Medium
                        }
                        AppButton {
                            id: copyButton
                            objectName: "copyButton"
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            height: 34
                            sidePadding: 10
                            radius: 9
                            text: controller.copied ? "Copiado" : "Copiar"
                            glyph: controller.copied ? "check" : "content_copy"
                            textSize: MyApp.fontSizeBody - 2
                            weight: Font.Medium
                            fill: controller.copied ? "#E3F4EA" : "#F1F4F3"
                            textColor: controller.copied ? Theme.greenDark : Theme.textGrey
                            onClicked: controller.copyDeviceId()
                        }
                    }
                    Item { width: 1; height: 10 }
                    Rectangle { width: parent.width; height: 1; color: Theme.line }
                    Item { width: 1; height: 12 }
                    CardLabel { glyph: "info_outline"; text: "VERSÃO DO APP" }
                    AppText {
                        objectName: "appVersionText"
                        x: 18
                        width: parent.width - 36
                        topPadding: 4
                        text: controller.appVersionText
                        font.weight: Font.Medium
                        color: controller.appVersionKnown ? Theme.ink : Theme.muted
                    }
                }
            }
            Item { width: 1; height: 20 }
            AppButton {
                objectName: "retryButton"
                width: parent.width
                height: 48
                text: "Tentar Novamente"
                glyph: "refresh"
                fill: Theme.green
                onClicked: controller.retry()
            }
        }
    }

    AppScrollBar { flickable: scroller }

    component CardLabel: Row {
        property string glyph
        property string text
        x: 18
        spacing: 6
        Icon {
            name: parent.glyph
            size: 15
            color: Theme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            text: parent.text
            size: MyApp.fontSizeBody - 4
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            color: Theme.muted
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
