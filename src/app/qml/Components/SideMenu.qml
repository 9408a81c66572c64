import QtQuick
import Zelmo
import Zelmo.Ui

// The main screen's side menu: the shop and device identity, the entries to the other
// screens and the version. It reads the app state each time it opens.
SideDrawer {
    id: menu

    property var controller

    objectName: "sideMenu"
    width: controller ? controller.menuWidth : 350
    // A hairline of the panel's own colour along its right edge.
    rightPadding: 1
    onAboutToShow: {
        made = true
        controller.refresh()
    }
    background: Rectangle { color: "#F2F3F5" }

    // The content is made the first time the menu opens: a shift may never open it, and
    // its bindings would otherwise follow every redraw of the main screen.
    property bool made: false
    Loader {
        anchors.fill: parent
        active: menu.made
        sourceComponent: Item {
            Flickable {
                anchors.fill: parent
                contentHeight: Math.max(height, content.implicitHeight + footer.height + 24)
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: content
                    x: 14; y: 14
                    width: parent.width - 28
                    spacing: 10

                    Rectangle {
                        objectName: "menuHeader"
                        // Its tips show over the entries under it.
                        z: nameTip.visible || deviceIdTip.visible ? 1 : 0
                        width: parent.width
                        height: header.implicitHeight + 28
                        radius: 16
                        color: Theme.surface
                        Column {
                            id: header
                            x: 14; y: 14
                            width: parent.width - 28
                            spacing: 6
                            Item {
                                z: nameTip.visible ? 1 : 0
                                width: parent.width
                                height: Math.max(nameText.implicitHeight, logoutButton.height)
                                AppText {
                                    id: nameText
                                    objectName: "menuMerchantName"
                                    anchors { left: parent.left; right: logoutButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                    text: menu.controller.merchantName
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.weight: Font.Bold
                                    HoverHandler { id: nameHover }
                                    HoverTip { id: nameTip; text: nameText.text; shown: nameHover.hovered }
                                }
                                AppButton {
                                    id: logoutButton
                                    objectName: "logoutButton"
                                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                    height: 30
                                    radius: 8
                                    sidePadding: 10
                                    text: "Sair"
                                    textSize: MyApp.fontSizeBody - 2
                                    onClicked: {
                                        menu.close()
                                        menu.controller.logout()
                                    }
                                }
                            }
                            AppText {
                                objectName: "menuCnpj"
                                text: menu.controller.cnpjText
                                color: Theme.textGrey
                            }
                            ThreeDotWave {
                                visible: menu.controller.shopStatus === MainHomeController.StatusUnknown
                            }
                            AppText {
                                objectName: "menuShopStatus"
                                readonly property bool open: menu.controller.shopStatus === MainHomeController.ShopOpen
                                visible: menu.controller.shopStatus !== MainHomeController.StatusUnknown
                                text: open ? "Loja Aberta" : "Loja Fechada"
                                color: open ? "#376448" : "#EC3240"
                                font.weight: Font.DemiBold
                            }
                            Clickable {
                                id: deviceIdButton
                                objectName: "menuDeviceId"
                                z: deviceIdTip.visible ? 1 : 0
                                width: parent.width
                                height: deviceIdText.implicitHeight + 4
                                focusPolicy: Qt.TabFocus
                                hoverEnabled: true
                                Accessible.role: Accessible.Button
                                Accessible.name: "Copiar ID do dispositivo " + menu.controller.deviceId
                                onClicked: menu.controller.copyDeviceId()
                                HoverTip { id: deviceIdTip; text: menu.controller.deviceId; shown: deviceIdButton.hovered }
                                contentItem: Row {
                                    spacing: 6
                                    Icon { name: "content_copy"; size: 14; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
                                    AppText {
                                        id: deviceIdText
                                        objectName: "menuDeviceIdText"
                                        width: deviceIdButton.width - 20
                                        text: menu.controller.deviceId
                                        elide: Text.ElideRight
                                        size: MyApp.fontSizeBody - 2
                                        color: Theme.textGrey
                                    }
                                }
                            }
                            Row {
                                spacing: 6
                                Icon { name: "person"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
                                AppText { objectName: "menuOperator"; text: menu.controller.operatorName }
                            }
                        }
                    }

                    MenuEntry {
                        objectName: "printerEntry"
                        iconName: "printer"
                        text: "Selecionar Impressora"
                        detail: menu.controller.printerName
                        onClicked: { menu.close(); menu.controller.openPrinters() }
                    }
                    MenuEntry {
                        objectName: "catalogEntry"
                        iconName: "menu"
                        text: "Cardápio"
                        onClicked: { menu.close(); menu.controller.openCatalog() }
                    }
                    MenuEntry {
                        objectName: "updateEntry"
                        visible: !menu.controller.updateAvailable
                        iconName: "update"
                        busy: menu.controller.checkingUpdate
                        text: busy ? "Buscando Atualizações..." : "Buscar Atualizações"
                        onClicked: menu.controller.checkForUpdate()
                    }
                    MenuEntry {
                        objectName: "updateAvailableEntry"
                        visible: menu.controller.updateAvailable
                        iconName: "printer"
                        tint: Theme.red
                        text: "Versão disponível: " + menu.controller.serverVersion
                        detail: "Clique para atualizar"
                        detailColor: Theme.red
                        onClicked: { menu.close(); menu.controller.openUpdate() }
                    }
                    MenuEntry {
                        objectName: "settingsEntry"
                        iconName: "settings"
                        text: "Configurações"
                        onClicked: { menu.close(); menu.controller.openSettings() }
                    }
                }
            }

            Item {
                id: footer
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 14 }
                height: 36
                Image {
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    source: Theme.image("kxSimplesBlackLogo")
                    height: 26
                    fillMode: Image.PreserveAspectFit
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "KX Simples"
                }
                AppText {
                    objectName: "menuVersion"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    text: "v" + menu.controller.appVersion
                    size: MyApp.fontSizeBody - 1
                    color: Theme.muted
                }
            }
        }
    }

    component MenuEntry: Clickable {
        id: entry
        property string iconName
        property string detail
        property color detailColor: "#2E7D32"
        property color tint: "transparent"
        property bool busy: false
        width: parent.width
        height: Math.max(56, entryColumn.implicitHeight + 20)
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: Rectangle { radius: 14; color: Theme.surface }
        contentItem: Row {
            leftPadding: 14
            spacing: 12
            Item {
                width: 22; height: 22
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: entryIcon
                    anchors.fill: parent
                    visible: !entry.busy
                    source: Theme.svgIcon(entry.iconName)
                    sourceSize: Qt.size(22, 22)
                }
                Rectangle {
                    // A tint over the glyph (the update entry's red printer sign).
                    anchors.fill: parent
                    visible: !entry.busy && entry.tint.a > 0
                    radius: 11
                    color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.25)
                }
                Spinner {
                    anchors.fill: parent
                    visible: entry.busy
                    lineWidth: 2
                    color: Theme.red
                    trackColor: "transparent"
                }
            }
            Column {
                id: entryColumn
                anchors.verticalCenter: parent.verticalCenter
                AppText { text: entry.text }
                AppText {
                    visible: entry.detail !== ""
                    text: entry.detail
                    size: 13
                    color: entry.detailColor
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }
}
