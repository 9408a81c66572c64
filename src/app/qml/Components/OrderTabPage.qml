import QtQuick
import QtQuick.Controls.Basic
import Zelmo
import Zelmo.Ui

// One stage tab: placeholders while its list loads, "Não há pedidos!" when it is empty,
// else its cards (newest first). It reloads its model whenever the main screen redraws,
// so the rings follow every tick; only the rows that changed are touched.
Item {
    id: tabPage

    property int tab: 0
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
    Connections {
        target: tabPage.home
        function onChanged() { orderModel.reload() }
        function onTicked() { orderModel.tick() }
    }

    Column {
        objectName: tabPage.objectName + "Placeholder"
        visible: orderModel.loading && tabPage.tab === 0
        x: 16; y: 16
        width: parent.width - 32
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

    Column {
        objectName: tabPage.objectName + "Loading"
        visible: orderModel.loading && tabPage.tab !== 0
        width: parent.width
        spacing: 16
        ProgressBar {
            width: parent.width
            height: 4
            indeterminate: true
            background: Rectangle { color: tabPage.barTrack }
            contentItem: Item {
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
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Carregando Pedidos, aguarde..."
            color: Theme.textGrey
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
        model: orderModel
        spacing: 16
        clip: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}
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
}
