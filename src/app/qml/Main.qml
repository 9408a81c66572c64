import QtQuick
import QtQuick.Controls.Basic
import Zelmo
import Zelmo.Ui

// The window: the page stack driven by AppNavigator, the dialog host driven by
// AppDialogs, and the window size handed to the app root for the text sizes.
ApplicationWindow {
    id: window

    objectName: "mainWindow"
    // The size the window opens with; the app keeps whatever size the user gives it.
    width: 1280
    height: 720
    minimumWidth: 800
    minimumHeight: 700
    visible: false
    title: MyApp.title
    font.family: MyApp.fontFamily

    onWidthChanged: MyApp.measure(width, height)
    onHeightChanged: MyApp.measure(width, height)
    Component.onCompleted: MyApp.measure(width, height)

    StackView {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
        focus: true

        // The page below stays in place while the new one moves over it.
        readonly property Transition stay: Transition {
            PauseAnimation { duration: Theme.pageTransition }
        }
        readonly property Transition slideInFromRight: Transition {
            XAnimator { from: stack.width; to: 0; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        }
        readonly property Transition slideInFromLeft: Transition {
            XAnimator { from: -stack.width; to: 0; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        }
        readonly property Transition slideOutToRight: Transition {
            XAnimator { from: 0; to: stack.width; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        }
        readonly property Transition slideOutToLeft: Transition {
            XAnimator { from: 0; to: -stack.width; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        }
        readonly property Transition fadeIn: Transition {
            ParallelAnimation {
                OpacityAnimator { from: 0; to: 1; duration: Theme.pageTransition; easing.type: Easing.OutCubic }
                YAnimator { from: stack.height * 0.06; to: 0; duration: Theme.pageTransition; easing.type: Easing.OutCubic }
            }
        }
        readonly property Transition fadeOut: Transition {
            ParallelAnimation {
                OpacityAnimator { from: 1; to: 0; duration: Theme.pageTransition; easing.type: Easing.InCubic }
                YAnimator { from: 0; to: stack.height * 0.06; duration: Theme.pageTransition; easing.type: Easing.InCubic }
            }
        }

        function enterFor(kind) {
            return kind === AppNavigator.SlideFromLeftTransition ? slideInFromLeft
                 : kind === AppNavigator.DefaultTransition ? fadeIn : slideInFromRight
        }
        function exitFor(kind) {
            return kind === AppNavigator.SlideFromLeftTransition ? slideOutToLeft
                 : kind === AppNavigator.DefaultTransition ? fadeOut : slideOutToRight
        }
    }

    DialogHost {
        id: dialogs
        anchors.fill: parent
    }

    // Open sheets by their navigator token.
    property var sheets: ({})

    // Read when the first sheet opens, not with the window.
    property Component bottomSheet: null

    Connections {
        target: AppNavigator

        function onPushRequested(token, url, properties, transition) {
            stack.pushEnter = stack.enterFor(transition)
            stack.pushExit = stack.stay
            const operation = stack.depth === 0 ? StackView.Immediate : StackView.Transition
            const before = stack.currentItem
            const item = stack.push(url, properties, operation)
            // A page that cannot be loaded leaves the stack as it was.
            AppNavigator.attach(token, item && item !== before ? item : null)
        }
        function onReplaceAllRequested(token, url, properties, transition) {
            for (const key in window.sheets)
                window.sheets[key].close()
            stack.replaceEnter = stack.enterFor(transition)
            stack.replaceExit = stack.stay
            const before = stack.currentItem
            const item = stack.depth === 0 ? stack.push(url, properties, StackView.Immediate)
                                           : stack.replace(null, url, properties, StackView.Transition)
            AppNavigator.attach(token, item && item !== before ? item : null)
        }
        function onPopRequested(transition) {
            stack.popEnter = stack.stay
            stack.popExit = stack.exitFor(transition)
            stack.pop()
        }
        function onSheetRequested(token, url, properties) {
            if (!window.bottomSheet)
                window.bottomSheet = Qt.createComponent(Qt.resolvedUrl("Components/BottomSheet.qml"))
            const sheet = window.bottomSheet.createObject(dialogs, { token: token, source: url, pageProperties: properties })
            window.sheets[token] = sheet
            sheet.closed.connect(function() {
                delete window.sheets[token]
                AppNavigator.sheetDismissed(token)
                sheet.destroy()
            })
            sheet.open()
        }
        function onSheetCloseRequested(token) {
            const sheet = window.sheets[token]
            if (sheet)
                sheet.close()
        }
    }
}
