import QtQuick
import Zelmo
import Zelmo.Ui

// One stage tab: placeholders while its list loads, "Não há pedidos!" when it is empty,
// else its cards (newest first). It reloads its model whenever the main screen redraws
// (a reload of an unchanged list costs nothing; only the rows that changed are touched)
// and moves the rings on every tick. Only the tab on show makes cards: a hidden tab keeps
// its rows and the card that was at its top, and makes its cards again when shown.
Item {
    id: tabPage

    property int tab: 0
    // The tab the main screen shows (a page pushed over the screen keeps its cards).
    property bool shown: true
    property color barColor: "#F3C34A"
    property color barTrack: "#F8DA8E"
    // The main screen's controller: its redraws reload the list.
    property var home
    readonly property alias orders: orderModel
    readonly property alias list: listView

    signal actionPressed(string orderId, int action)
    signal invoicePressed(string orderId)
    signal printPressed(string orderId)
    signal detailsOpened(string orderId)

    OrderListModel {
        id: orderModel
        ui: AppUi
        tab: tabPage.tab
    }
    // A hidden tab follows a redraw on a later turn of the event loop, so that a poll's
    // reload does not also rebuild the three lists nobody sees in the same stretch; a tab
    // that is shown is brought up to date first.
    function reloadLater() { orderModel.reload() }
    Connections {
        target: tabPage.home
        function onChanged() {
            if (tabPage.shown)
                orderModel.reload()
            else
                Qt.callLater(tabPage.reloadLater)
        }
        function onTicked() { orderModel.tick() }
    }
    onShownChanged: {
        if (shown) {
            orderModel.reload()
            listView.showCards()
        } else {
            listView.hideCards()
        }
    }
    Component.onCompleted: if (shown) listView.showCards()

    Loader {
        objectName: tabPage.objectName + "Placeholder"
        active: orderModel.loading && tabPage.tab === 0 && tabPage.shown
        visible: active
        x: 16; y: 16
        width: parent.width - 32
        sourceComponent: Column {
            spacing: 12
            clip: true
            Repeater {
                model: 10
                Rectangle {
                    width: parent.width
                    height: tabPage.home && tabPage.home.smartPhone ? 115 : 120
                    radius: 18
                    color: "#ECEEF0"
                    clip: true
                    Rectangle {
                        id: sweep
                        width: parent.width / 3
                        height: parent.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#00FFFFFF" }
                            GradientStop { position: 0.5; color: "#88FFFFFF" }
                            GradientStop { position: 1; color: "#00FFFFFF" }
                        }
                        XAnimator on x {
                            from: -sweep.width; to: sweep.parent.width
                            duration: 1000; loops: Animation.Infinite
                            running: sweep.visible
                        }
                    }
                }
            }
        }
    }

    Loader {
        objectName: tabPage.objectName + "Loading"
        active: orderModel.loading && tabPage.tab !== 0 && tabPage.shown
        visible: active
        width: parent.width
        sourceComponent: Column {
            spacing: 16
            // A bar with no end: a third of it runs across the track, again and again.
            Rectangle {
                width: parent.width
                height: 4
                color: tabPage.barTrack
                Accessible.role: Accessible.ProgressBar
                Rectangle {
                    id: runner
                    width: parent.width / 3; height: parent.height
                    color: tabPage.barColor
                    XAnimator on x {
                        from: -runner.width; to: runner.parent.width
                        duration: 1200; loops: Animation.Infinite
                        running: runner.visible
                    }
                }
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Carregando Pedidos, aguarde..."
                color: Theme.textGrey
            }
        }
    }

    AppText {
        objectName: tabPage.objectName + "Empty"
        anchors.centerIn: parent
        visible: !orderModel.loading && orderModel.count === 0
        text: "Não há pedidos!"
        size: MyApp.fontSizeTitle
        color: Theme.muted
    }

    ListView {
        id: listView
        objectName: tabPage.objectName + "List"
        anchors.fill: parent
        anchors.margins: 16
        visible: !orderModel.loading && orderModel.count > 0
        // Set while the tab shows (see onShownChanged).
        model: null
        spacing: 16
        clip: true
        // No cards made ahead outside the view: each is made as it scrolls in, and a card
        // out of sight does not redraw the window when its ring moves.
        cacheBuffer: 0
        keyNavigationEnabled: true
        // A tab scrolled down when it was hidden shows the same card at its top again; one
        // at its top shows its newest cards.
        property string topOrderId
        function hideCards() {
            const row = indexAt(width / 2, contentY + 1)
            const top = row > 0 ? itemAtIndex(row) : null
            topOrderId = top ? top.orderId : ""
            filler.stop()
            fillLimit = -1
            model = null
        }
        function showCards() {
            fillGradually()
            model = orderModel
            const row = topOrderId === "" ? -1 : orderModel.rowOf(topOrderId)
            if (row > 0)
                positionViewAtIndex(row, ListView.Beginning)
        }
        // A list that shows its cards from none (the tab shown, the first load) makes them
        // one per frame, from the top: a card takes a few milliseconds to make, and a view
        // full of them made at once held the event loop for a whole frame or more. The
        // view reaches down `fillLimit` pixels (every card in it made) until it is full.
        property real fillLimit: -1
        displayMarginEnd: fillLimit < 0 ? 0 : Math.min(0, fillLimit - height)
        function fillGradually() {
            fillLimit = 1
            filler.restart()
        }
        Timer {
            id: filler
            // One frame apart, about one card more each time.
            interval: 16
            repeat: true
            onTriggered: {
                listView.fillLimit += 200
                if (listView.fillLimit >= listView.height) {
                    listView.fillLimit = -1
                    stop()
                }
            }
        }
        Connections {
            target: orderModel
            property int before: 0
            function onCountChanged() {
                if (before === 0 && orderModel.count > 0 && listView.model !== null)
                    listView.fillGradually()
                before = orderModel.count
            }
        }
        delegate: OrderTile {
            id: tile
            width: ListView.view.width
            narrow: MyApp.screenWidth <= 500
            focus: ListView.isCurrentItem
            onActionPressed: (action) => tabPage.actionPressed(orderId, action)
            onInvoicePressed: tabPage.invoicePressed(orderId)
            onPrintPressed: tabPage.printPressed(orderId)
            onDetailsOpened: tabPage.detailsOpened(orderId)
        }
    }
    AppScrollBar { flickable: listView }
}
