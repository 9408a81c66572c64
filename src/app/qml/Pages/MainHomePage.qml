import QtQuick
import Zelmo
import Zelmo.Ui

// Where staff work the shift: the shop status, the four stage tabs with the new-order
// badge, the progress card while a poll runs, and the side menu with the shop's and the
// device's identity. Ctrl+1..4 select the tabs; Escape closes the menu.
Rectangle {
    id: page

    objectName: "MainHomePage"
    color: "#F4F5F6"

    // Whether the screen is in front: the page stack keeps it up to date; a screen shown on
    // its own is always in front.
    property bool stackActive: true

    MainHomeController {
        id: controller
        objectName: "mainHomeController"
        ui: AppUi
    }

    readonly property var stages: [
        { label: "ACEITO", sign: "receipt", color: "#38604F" },
        { label: "PREPARO", sign: "restaurant", color: "#B8860B" },
        { label: "ENVIO", sign: "motorcycle", color: "#C43434" },
        { label: "FINALIZADO", sign: "assignment_turned_in", color: "#5A5857" }
    ]

    Repeater {
        model: 4
        Item {
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                context: Qt.WindowShortcut
                // Only while the main screen is the page on top.
                enabled: page.stackActive
                onActivated: controller.changePage(index)
            }
        }
    }

    // Top bar.
    Rectangle {
        id: topBar
        objectName: "topBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 80
        color: "#ECEDEF"

        AppButton {
            objectName: "menuButton"
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: 46
            sidePadding: 0
            glyph: "menu"
            fill: "transparent"
            textColor: Theme.ink
            textSize: 20
            description: "Abrir menu"
            onClicked: sideMenu.open()
        }

        Rectangle {
            id: statusChip
            objectName: "shopStatusChip"
            readonly property bool open: controller.shopStatus === MainHomeController.ShopOpen
            anchors.centerIn: parent
            visible: controller.shopStatus !== MainHomeController.StatusUnknown
            width: 170
            height: 40
            radius: 20
            color: open ? "#DDEFE3" : "#FDE3E5"
            Row {
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    name: statusChip.open ? "check_circle" : "cancel"
                    color: statusChip.open ? "#376448" : "#EC3240"
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppText {
                    objectName: "shopStatusText"
                    text: statusChip.open ? "Loja Aberta" : "Loja Fechada"
                    color: statusChip.open ? "#376448" : "#EC3240"
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Image {
            id: logo
            objectName: "appLogo"
            readonly property real drawScale: controller.logoScale
            // The artwork's own size (440 x 140), drawn at 1 / drawScale of it. It is decoded at
            // the size drawn (in the screen's pixels), not kept whole for the life of the screen.
            readonly property size artworkSize: Qt.size(440, 140)
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            source: Theme.image("zelmoforifoodColored")
            width: artworkSize.width / drawScale
            height: artworkSize.height / drawScale
            sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Zelmo for iFood"
        }
    }

    // Body: the selected tab's page; only the tab bar and changePage change it.
    StackLayoutLike {
        id: body
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: tabBar.top }
    }

    // Progress card of a running poll, over the bottom of the body.
    Item {
        anchors { left: parent.left; right: parent.right; bottom: tabBar.top; top: topBar.bottom }
        clip: true
        Rectangle {
            id: progressCard
            objectName: "pollProgressCard"
            width: parent.width
            height: 74
            color: Theme.surface
            y: controller.searchingOrders ? parent.height - height : parent.height
            visible: y < parent.height
            Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            Rectangle { width: parent.width; height: 1; color: Theme.line }
            Row {
                x: 16; y: 12
                spacing: 10
                Rectangle {
                    width: 32; height: 32; radius: 16
                    color: Theme.redSoft
                    Icon { anchors.centerIn: parent; name: "search"; color: Theme.red }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Buscando novos pedidos..."
                    size: MyApp.fontSizeBody + 1
                    font.weight: Font.DemiBold
                }
            }
            AppText {
                objectName: "pollProgressText"
                anchors { right: parent.right; rightMargin: 16; top: parent.top; topMargin: 18 }
                text: controller.pollProgress + "%"
                color: Theme.red
                font.weight: Font.Bold
            }
            Rectangle {
                x: 16; y: 54
                width: parent.width - 32; height: 6; radius: 3
                color: "#F1D5D8"
                Rectangle {
                    height: parent.height; radius: 3
                    color: Theme.red
                    width: parent.width * controller.pollProgress / 100
                    Behavior on width { NumberAnimation { duration: 300 } }
                }
            }
        }
    }

    // Tab bar.
    Rectangle {
        id: tabBar
        objectName: "tabBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 70
        color: Theme.surface
        SoftShadow { anchors.fill: parent; radius: 0; z: -1 }
        Row {
            anchors.fill: parent
            Repeater {
                model: 4
                Clickable {
                    id: tabButton
                    required property int index
                    readonly property var stage: page.stages[index]
                    readonly property bool selected: controller.currentTab === index
                    objectName: "tab" + index
                    width: tabBar.width / 4
                    height: tabBar.height
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.PageTab
                    Accessible.name: stage.label
                    onClicked: controller.changePage(index)
                    contentItem: Item {
                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: tabButton.stage.sign
                                size: 19
                                color: tabButton.selected ? tabButton.stage.color : Theme.muted
                            }
                            AppText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: tabButton.stage.label
                                size: 16
                                font.weight: tabButton.selected ? Font.ExtraBold : Font.DemiBold
                                color: tabButton.selected ? tabButton.stage.color : Theme.muted
                            }
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: tabButton.selected ? 20 : 0
                                height: 3
                                radius: 1.5
                                color: tabButton.stage.color
                                Behavior on width { NumberAnimation { duration: 200 } }
                            }
                        }
                        Rectangle {
                            objectName: "newOrdersBadge"
                            visible: tabButton.index === 0 && controller.newOrdersCount !== 0
                            x: parent.width / 2 + 22
                            y: 6
                            width: Math.max(20, badgeText.implicitWidth + 10)
                            height: 20
                            radius: 10
                            color: "#E53935"
                            border.color: "white"
                            border.width: 2
                            AppText {
                                id: badgeText
                                objectName: "newOrdersBadgeText"
                                anchors.centerIn: parent
                                text: controller.newOrdersCount
                                size: 10
                                color: "white"
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    // "Copiado.": the device id went to the clipboard.
    Rectangle {
        objectName: "copyNotice"
        visible: controller.deviceIdCopied
        z: 20
        anchors { horizontalCenter: parent.horizontalCenter; bottom: tabBar.top; bottomMargin: 16 }
        width: copyRow.implicitWidth + 32
        height: 44
        radius: 22
        color: "#323232"
        Row {
            id: copyRow
            anchors.centerIn: parent
            spacing: 8
            Icon { name: "check"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            AppText { text: "Copiado."; color: "white"; size: 16; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    SideMenu {
        id: sideMenu
        controller: controller
    }
    // A swipe from the window's left edge opens the menu too (touch screens).
    Item {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 16
        DragHandler {
            target: null
            yAxis.enabled: false
            acceptedDevices: PointerDevice.TouchScreen | PointerDevice.Mouse
            onTranslationChanged: if (active && translation.x > 40 && !sideMenu.visible) sideMenu.open()
        }
    }

    // The print sheet is read and made the first time a card's print button is pressed.
    property QtObject printSheet: null
    function openPrintSheet(orderId) {
        if (!printSheet)
            printSheet = Qt.createComponent(Qt.resolvedUrl("../Components/PrintSheet.qml")).createObject(page)
        printSheet.openFor(orderId)
    }

    // A new order while the window is not the active one: the taskbar asks for attention
    // too, beside the alarm.
    Connections {
        target: controller
        function onNewOrderArrived() {
            if (page.Window.window && !page.Window.active)
                page.Window.window.alert(0)
        }
    }

    component StackLayoutLike: Item {
        Repeater {
            model: 4
            OrderTabPage {
                required property int index
                objectName: ["acceptPage", "preparingPage", "deliveredPage", "finishedPage"][index]
                anchors.fill: parent
                shown: controller.currentTab === index
                visible: shown
                tab: index
                home: controller
                barColor: ["#F3C34A", "#F3C34A", "#F15050", "#6C6968"][index]
                barTrack: ["#F8DA8E", "#F8DA8E", "#EC8484", "#807C7A"][index]
                onActionPressed: (orderId, action) => {
                    if (action === OrderListModel.Accept)
                        controller.acceptOrder(orderId)
                    else if (action === OrderListModel.StartPreparation)
                        controller.startPreparation(orderId)
                    else if (action === OrderListModel.Conclude)
                        controller.concludeOrder(orderId)
                }
                onInvoicePressed: (orderId) => controller.invoiceOrder(orderId)
                onPrintPressed: (orderId) => page.openPrintSheet(orderId)
                onDetailsOpened: (orderId) => controller.openDetails(index, orderId)
            }
        }
    }
}
