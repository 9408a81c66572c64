import QtQuick
import Zelmo
import Zelmo.Ui

// The update: the installed and the available version, the installer's download with its
// progress and "Cancelar", and a link to the product page for a manual download. The back
// arrow and the back action (Esc, Alt+Left) close the screen, except while downloading.
Rectangle {
    id: page

    // In front, with nothing over it: the page stack keeps it up to date.
    property bool stackActive: false

    objectName: "UpdatePage"
    color: Theme.surface

    UpdateController {
        id: controller
        ui: AppUi
        // The installer runs: the window closes, which ends the app.
        onCloseAppRequested: page.Window.window.close()
    }

    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        enabled: page.stackActive
        onActivated: controller.back()
    }

    Rectangle {
        id: topBar

        objectName: "updateTopBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        color: Theme.surface

        Row {
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 8

            AppButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                sidePadding: 0
                glyph: "arrow_back"
                textSize: MyApp.iconSize / 1.3
                description: "Voltar"
                fill: "transparent"
                textColor: enabled ? Theme.ink : Theme.line
                enabled: !controller.downloading
                onClicked: controller.back()
            }
            AppText {
                objectName: "updateTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: "Atualizar Versão"
                size: MyApp.fontSizeTitle
                font.weight: Font.DemiBold
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.line }
    }

    Image {
        id: makerLogo

        objectName: "makerLogo"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
        source: Theme.image("quorvanLogoBlack")
        // Drawn at three and a half times the size it is shown.
        width: sourceSize.width / 3.5
        height: sourceSize.height / 3.5
        smooth: true
        mipmap: true
    }

    Flickable {
        id: scroller

        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: makerLogo.top; bottomMargin: 16 }
        contentWidth: width
        contentHeight: Math.max(height, body.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body

            width: Math.min(460, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2)
            spacing: 24

            Rectangle {
                width: 88
                height: 88
                radius: 44
                color: Theme.orangeSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Icon { anchors.centerIn: parent; name: "system_update"; size: 46; color: Theme.orange }
            }

            Row {
                objectName: "versions"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16

                VersionBox { objectName: "currentVersion"; label: "Versão atual"; value: controller.appVersion }
                VersionBox { objectName: "availableVersion"; label: "Versão disponível"; value: controller.availableVersion; highlighted: true }
            }

            Column {
                objectName: "downloadProgress"
                visible: controller.downloading
                width: parent.width
                spacing: 12

                AppText {
                    objectName: "downloadingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Baixando arquivo, aguarde..."
                    color: Theme.textGrey
                }
                Row {
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        id: track

                        objectName: "progressBar"
                        // The share of the installer received, 0..1 (what the fill shows).
                        readonly property real value: controller.downloadProgress / 100
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - percent.width - parent.spacing
                        height: 10
                        radius: 5
                        color: "#EEF1F3"
                        clip: true
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: "Progresso do download"

                        Rectangle {
                            objectName: "progressFill"
                            visible: controller.totalKnown
                            height: parent.height
                            radius: parent.radius
                            width: parent.width * track.value
                            color: Theme.red
                            Behavior on width { NumberAnimation { duration: 120 } }
                        }
                        // Without an announced size, a moving stripe says that data comes in.
                        Rectangle {
                            objectName: "progressRunning"
                            visible: !controller.totalKnown
                            height: parent.height
                            radius: parent.radius
                            width: parent.width / 4
                            color: Theme.red
                            NumberAnimation on x {
                                running: controller.downloading && !controller.totalKnown
                                from: -track.width / 4
                                to: track.width
                                duration: 1200
                                loops: Animation.Infinite
                            }
                        }
                    }
                    AppText {
                        id: percent

                        objectName: "progressText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: controller.totalKnown ? controller.downloadProgress + "%" : controller.receivedText
                        font.weight: Font.DemiBold
                    }
                }
                AppButton {
                    objectName: "cancelButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 180
                    text: "Cancelar"
                    fill: "#EEF1F3"
                    textColor: Theme.ink
                    onClicked: controller.cancel()
                }
            }

            AppButton {
                objectName: "updateButton"
                visible: !controller.downloading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                height: 48
                text: "Atualizar"
                glyph: "file_download"
                onClicked: controller.startUpdate()
            }

            Column {
                objectName: "manualDownload"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2

                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Problemas para atualizar?"
                    size: MyApp.fontSizeBody - 2
                    color: Theme.textGrey
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    AppButton {
                        objectName: "productPageLink"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 28
                        sidePadding: 0
                        text: "Clique aqui"
                        textSize: MyApp.fontSizeBody - 2
                        fill: "transparent"
                        textColor: Theme.red
                        onClicked: controller.openProductPage()
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "para acessar o site e baixar o instalador."
                        size: MyApp.fontSizeBody - 2
                        color: Theme.textGrey
                    }
                }
            }
        }
    }

    // A version with its label, in a soft box.
    component VersionBox: Rectangle {
        id: box
        property string label
        property string value
        property bool highlighted: false
        width: 170
        height: 76
        radius: 14
        color: highlighted ? Theme.orangeSoft : "#F5F7F8"
        Column {
            anchors.centerIn: parent
            spacing: 4
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: box.label
                size: MyApp.fontSizeBody - 3
                font.weight: Font.DemiBold
                color: Theme.muted
            }
            AppText {
                objectName: box.objectName ? box.objectName + "Text" : ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: box.value
                size: MyApp.fontSizeBody + 2
                font.weight: Font.Bold
                color: box.highlighted ? Theme.orange : Theme.ink
            }
        }
    }
}
