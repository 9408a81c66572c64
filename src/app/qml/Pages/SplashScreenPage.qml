import QtQuick
import Zelmo
import Zelmo.Ui

// The start-up screen: logo, spinner, the status line and the app version.
Item {
    id: page

    objectName: "SplashScreenPage"

    SplashScreenController {
        id: controller
        ui: AppUi
    }
    // Once off the page stack, its start-up sequence goes no further.
    function stackRemoved() { controller.leave() }

    Image {
        anchors.fill: parent
        source: Theme.image("backgroundSplash")
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        spacing: 0

        Image {
            objectName: "appLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: Theme.image("zelmoforifoodColored")
            smooth: true
        }
        Item { width: 1; height: 44 }
        Spinner {
            objectName: "splashSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            color: Theme.blueGrey
            trackColor: "white"
        }
        Item { width: 1; height: 24 }
        AppText {
            objectName: "splashMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: controller.splashMessage
            color: Theme.ink
        }
        Item { width: 1; height: 6 }
        AppText {
            objectName: "appVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            text: controller.appVersion
            size: MyApp.fontSizeBody - 1
            color: Theme.muted
        }
    }

    Image {
        objectName: "makerLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        source: Theme.image("quorvanLogoBlack")
        // Drawn at twice the size it is shown. Fitted as the login fits it, so that the
        // login finds it decoded already.
        width: sourceSize.width / 2
        height: sourceSize.height / 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
