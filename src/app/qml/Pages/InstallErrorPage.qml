import QtQuick
import Zelmo
import Zelmo.Ui

// Shown instead of the start-up when the installation's settings file cannot be used.
Rectangle {
    id: page

    property string message

    objectName: "InstallErrorPage"
    color: Theme.errorBackground

    InstallErrorController {
        id: controller
        ui: AppUi
        message: page.message
    }

    Image {
        id: makerLogo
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
            width: Math.min(440, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2)

            Rectangle {
                width: 88
                height: 88
                radius: 44
                color: Theme.orangeSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Icon {
                    anchors.centerIn: parent
                    name: "settings"
                    size: 46
                    color: Theme.orange
                }
            }
            Item { width: 1; height: 24 }
            AppText {
                objectName: "installErrorTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Configuração da instalação inválida"
                size: MyApp.fontSizeTitle + 4
                font.weight: Font.Bold
            }
            Item { width: 1; height: 12 }
            AppText {
                objectName: "installErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.4
                text: controller.message
                size: MyApp.fontSizeBody + 1
                color: Theme.textGrey
            }
            Item { width: 1; height: 10 }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.3
                text: "Corrija o arquivo de configuração ou entre em contato com o nosso suporte técnico."
                color: Theme.muted
            }
            Item { width: 1; height: 28 }
            AppButton {
                objectName: "closeButton"
                width: parent.width
                height: 48
                text: "Fechar"
                glyph: "close"
                fill: Theme.red
                onClicked: controller.close()
            }
        }
    }
}
