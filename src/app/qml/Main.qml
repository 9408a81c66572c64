import QtQuick
import Zelmo
import Zelmo.Ui

// The window: the page stack driven by AppNavigator, the dialog host driven by
// AppDialogs, and the window size handed to the app root for the text sizes.
Window {
    id: window

    objectName: "mainWindow"
    // The size the window opens with; the app keeps whatever size the user gives it.
    width: 1280
    height: 720
    minimumWidth: 800
    minimumHeight: 700
    visible: false
    title: MyApp.title
    color: Theme.surface

    onWidthChanged: MyApp.measure(width, height)
    onHeightChanged: MyApp.measure(width, height)
    Component.onCompleted: MyApp.measure(width, height)

    PageStack {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
        focus: true

        function moveFor(kind) {
            return kind === AppNavigator.SlideFromLeftTransition ? PageStack.SlideFromLeft
                 : kind === AppNavigator.DefaultTransition ? PageStack.Fade : PageStack.SlideFromRight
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
            const move = stack.depth === 0 ? PageStack.Immediate : stack.moveFor(transition)
            // A page that cannot be loaded leaves the stack as it was.
            AppNavigator.attach(token, stack.push(url, properties, move))
        }
        function onReplaceAllRequested(token, url, properties, transition) {
            for (const key in window.sheets)
                window.sheets[key].close()
            AppNavigator.attach(token, stack.replaceAll(url, properties, stack.moveFor(transition)))
        }
        function onPopRequested(transition) {
            stack.pop(stack.moveFor(transition))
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
