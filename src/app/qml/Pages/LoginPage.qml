import QtQuick
import Zelmo
import Zelmo.Ui

// The login: the operator's code and password, the device information panel, the notice
// of an offline start and the update entry. Enter in "Código" moves to "Senha"; Enter in
// "Senha" logs in.
Item {
    id: page

    objectName: "LoginPage"

    readonly property bool wide: width >= 1200

    LoginController {
        id: controller
        ui: AppUi
    }

    function login() {
        page.forceActiveFocus()
        controller.login(codeInput.text, passwordInput.text)
    }
    // The typed password lives only while this screen is the one shown: the page stack hides
    // a page once another one is over it.
    function forgetPassword() { passwordInput.text = "" }
    function stackRemoved() { forgetPassword() }
    onVisibleChanged: if (!visible) forgetPassword()
    Component.onDestruction: forgetPassword()

    // A click outside the inputs takes the keyboard focus away from them.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => { page.forceActiveFocus(); mouse.accepted = false }
    }

    Item {
        id: leftArea

        objectName: "loginLeftArea"
        width: Math.round(parent.width * 0.65)
        height: parent.height
        clip: true

        Image {
            anchors.fill: parent
            source: Theme.image("backgroundSplash")
            fillMode: Image.PreserveAspectCrop
        }

        AppButton {
            objectName: "deviceInfoButton"
            x: 28
            y: (devicePanel.item ? devicePanel.item.y + devicePanel.item.height : 0) + 20
            height: 40
            radius: 20
            sidePadding: 16
            text: controller.showDeviceInfo ? "Ocultar informações" : "Informações do dispositivo"
            glyph: controller.showDeviceInfo ? "expand_less" : "info_outline"
            textSize: MyApp.fontSizeBody - 2
            weight: Font.Medium
            fill: "#F2FFFFFF"
            textColor: Theme.ink
            onClicked: controller.toggleDeviceInfo()
        }

        // The workstation's identity, sliding down from above the top edge. Made the first time
        // it is asked for: most logins never open it, and its fixed-width face is opened then.
        Loader {
            id: devicePanel

            width: parent.width
            active: false
            sourceComponent: Component {
                Rectangle {
                    objectName: "devicePanel"

                    // False until the panel has been made: it starts above the edge and slides in.
                    property bool open: false

                    height: panelColumn.implicitHeight + 48
                    y: open ? 0 : -height
                    visible: y > -height
                    color: Theme.surface
                    Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    Component.onCompleted: open = Qt.binding(() => controller.showDeviceInfo)

                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.line }

                    Column {
                        id: panelColumn

                        x: 36
                        y: 24
                        width: parent.width - 72
                        spacing: 18

                        InfoRow { objectName: "shopInfo"; width: parent.width; glyph: "storefront"; label: controller.codigoMM; value: controller.merchantName }
                        InfoRow { objectName: "addressInfo"; width: parent.width; glyph: "dns"; label: "Endereço de acesso"; value: controller.serverAddress }
                        Item {
                            width: parent.width
                            height: Math.max(idInfo.height, copyButton.height)

                            InfoRow {
                                id: idInfo
                                objectName: "deviceIdInfo"
                                anchors { left: parent.left; right: copyButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                glyph: "smartphone"
                                label: "ID do dispositivo"
                                value: controller.deviceId
                                code: true
                            }
                            AppButton {
                                id: copyButton
                                objectName: "copyDeviceIdButton"
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                width: 90
                                height: 34
                                sidePadding: 6
                                radius: 9
                                text: controller.deviceIdCopied ? "Copiado" : "Copiar"
                                glyph: controller.deviceIdCopied ? "check" : "content_copy"
                                textSize: MyApp.fontSizeBody - 3
                                weight: Font.Medium
                                fill: controller.deviceIdCopied ? "#E3F4EA" : "#EEF1F3"
                                textColor: controller.deviceIdCopied ? Theme.greenDark : Theme.textGrey
                                onClicked: controller.copyDeviceId()
                            }
                        }
                    }
                }
            }

            Connections {
                target: controller
                function onShowDeviceInfoChanged() {
                    if (controller.showDeviceInfo)
                        devicePanel.active = true
                }
            }
        }

        // Made only for an offline start.
        Loader {
            anchors { left: parent.left; bottom: parent.bottom; leftMargin: 28; bottomMargin: 28 }
            active: controller.offline
            sourceComponent: Component {
                Rectangle {
                    objectName: "offlineNotice"
                    width: offlineRow.implicitWidth + 36
                    height: offlineRow.implicitHeight + 26
                    radius: 16
                    color: "#F2FFFFFF"
                    border.color: "#F5D3AE"

                    Row {
                        id: offlineRow
                        anchors.centerIn: parent
                        spacing: 14
                        Rectangle {
                            width: 40; height: 40; radius: 20
                            color: Theme.orangeSoft
                            anchors.verticalCenter: parent.verticalCenter
                            Icon { anchors.centerIn: parent; name: "cloud_off"; size: 22; color: Theme.orange }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            AppText { objectName: "offlineTitle"; text: "SERVIDOR INACESSÍVEL!"; size: 16; font.weight: Font.Bold; color: Theme.orange }
                            AppText { objectName: "offlineText"; text: "Usando dados local."; size: 14; color: Theme.textGrey }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: rightArea

        objectName: "loginForm"
        anchors { left: leftArea.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        color: Theme.surface

        readonly property real side: page.wide ? 50 : 20

        Flickable {
            anchors { fill: parent; bottomMargin: footer.height + 16 }
            contentWidth: width
            contentHeight: Math.max(height, form.height + 48)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: form

                x: rightArea.side
                width: parent.width - 2 * rightArea.side
                y: Math.max(24, (parent.height - height) / 2)
                spacing: 14

                Image {
                    objectName: "loginLogo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: Theme.image("zelmoforifoodColored")
                    // Drawn at twice the size it is shown.
                    width: Math.min(parent.width, sourceSize.width / 2)
                    height: width * sourceSize.height / sourceSize.width
                    smooth: true
                    mipmap: true
                }
                Item { width: 1; height: 18 }
                LoginField {
                    id: codeInput
                    objectName: "codeInput"
                    width: parent.width
                    label: "Código"
                    glyph: "badge"
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    onAccepted: passwordInput.focusInput()
                }
                LoginField {
                    id: passwordInput
                    objectName: "passwordInput"
                    width: parent.width
                    label: "Senha"
                    glyph: "lock"
                    echoMode: controller.passwordHidden ? TextInput.Password : TextInput.Normal
                    passwordCharacter: "•"
                    trailingGlyph: controller.passwordHidden ? "visibility" : "visibility_off"
                    trailingDescription: controller.passwordHidden ? "Mostrar senha" : "Ocultar senha"
                    onTrailingClicked: controller.togglePasswordHidden()
                    onAccepted: if (text !== "") page.login()
                }
                Item { width: 1; height: 4 }
                AppButton {
                    id: loginButton
                    objectName: "loginButton"
                    width: parent.width
                    height: 48
                    text: controller.loggingIn ? "" : "Acessar"
                    description: "Acessar"
                    fill: Theme.red
                    onClicked: if (!controller.loggingIn) page.login()

                    ThreeDotWave {
                        objectName: "loginWave"
                        anchors.centerIn: parent
                        visible: controller.loggingIn
                        size: 20
                        color: "white"
                    }
                }
                // Made only when a newer version is known.
                Loader {
                    width: parent.width
                    visible: active
                    active: controller.updateAvailable
                    sourceComponent: Component {
                        Clickable {
                            objectName: "updateEntry"
                            width: parent.width
                            height: Math.max(64, updateTexts.implicitHeight + 20)
                            focusPolicy: Qt.TabFocus
                            Accessible.name: "Versão disponível: " + controller.availableVersion + ". Clique para atualizar"
                            onClicked: controller.openUpdate()

                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            background: Rectangle {
                                radius: 12
                                color: "#FFF6EC"
                                border.color: "#F5D3AE"
                            }
                            // Icon and texts inside the card's padding; a narrow card wraps the version line.
                            contentItem: Item {
                                Icon {
                                    id: updateIcon
                                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                                    name: "system_update"; size: 26; color: Theme.orange
                                }
                                Column {
                                    id: updateTexts
                                    anchors { left: updateIcon.right; leftMargin: 12; right: parent.right; rightMargin: 16
                                              verticalCenter: parent.verticalCenter }
                                    AppText {
                                        objectName: "updateVersion"
                                        width: parent.width
                                        wrapMode: Text.WordWrap
                                        text: "Versão disponível: " + controller.availableVersion
                                        font.weight: Font.DemiBold
                                    }
                                    AppText {
                                        width: parent.width
                                        wrapMode: Text.WordWrap
                                        text: "Clique para atualizar"
                                        size: MyApp.fontSizeBody - 2
                                        color: Theme.orange
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: footer

            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: rightArea.side; rightMargin: rightArea.side; bottomMargin: 16 }
            height: page.height >= 620 ? 50 : 40

            AppText {
                objectName: "appVersion"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: controller.appVersion
                size: MyApp.fontSizeBody - 2
                color: Theme.muted
            }
            Item {
                objectName: "makerLogoBox"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: page.wide ? 110 : 90
                height: parent.height
                Image {
                    anchors.centerIn: parent
                    source: Theme.image("quorvanLogoBlack")
                    // Drawn at two and a half times the size it is shown, within its box.
                    width: Math.min(parent.width, sourceSize.width / 2.5)
                    height: Math.min(parent.height, width * sourceSize.height / sourceSize.width)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }
        }
    }

    // A labelled line of the device panel.
    // Its height is set from its texts: the panel's column stacks the rows by it.
    // A `code` (an id people copy and compare) is set in the fixed-width face on one line,
    // smaller when the line is narrow; where even the smallest size does not fit, it breaks
    // into two even halves, never leaving a few characters alone on a line.
    component InfoRow: Row {
        id: row
        property string glyph
        property string label
        property string value
        property bool code: false
        height: Math.max(36, rowTexts.implicitHeight)
        spacing: 12
        Rectangle {
            width: 36; height: 36; radius: 10
            color: "#F1F4F6"
            anchors.verticalCenter: parent.verticalCenter
            Icon { anchors.centerIn: parent; name: row.glyph; size: 20; color: Theme.blueGrey }
        }
        Column {
            id: rowTexts
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 48
            AppText { width: parent.width; text: row.label; size: MyApp.fontSizeBody - 3; font.weight: Font.DemiBold; color: Theme.muted; elide: Text.ElideRight }
            AppText {
                id: valueText

                objectName: row.objectName ? row.objectName + "Value" : ""
                readonly property int normalSize: Math.round(MyApp.fontSizeBody * MyApp.textScale)
                readonly property int smallestSize: Math.round(12 * MyApp.textScale)
                // Fixed-width advances grow with the size: the largest size whose line fits.
                readonly property int fittingSize: atNormalSize.advanceWidth > 0
                    ? Math.floor(normalSize * parent.width / atNormalSize.advanceWidth) : normalSize
                readonly property bool halves: row.code && fittingSize < smallestSize

                width: halves ? Math.min(parent.width, firstHalf.advanceWidth + firstHalf.advanceWidth / firstHalf.text.length / 2)
                              : parent.width
                text: row.value
                font.family: row.code ? MyApp.fixedFontFamily : MyApp.fontFamily
                font.pixelSize: row.code ? Math.max(smallestSize, Math.min(normalSize, fittingSize)) : normalSize
                font.weight: Font.Medium
                wrapMode: row.code && !halves ? Text.NoWrap : Text.WrapAnywhere

                TextMetrics {
                    id: atNormalSize
                    font.family: valueText.font.family
                    font.weight: valueText.font.weight
                    font.pixelSize: valueText.normalSize
                    text: row.code ? row.value : ""
                }
                TextMetrics {
                    id: firstHalf
                    font: valueText.font
                    text: row.code ? row.value.slice(0, Math.ceil(row.value.length / 2)) : ""
                }
            }
        }
    }

    // A labelled text input with a glyph and an optional button at its right end.
    component LoginField: Column {
        id: field
        property string label
        property string glyph
        property string trailingGlyph
        property string trailingDescription
        property alias text: input.text
        property alias validator: input.validator
        property alias inputMethodHints: input.inputMethodHints
        property alias echoMode: input.echoMode
        property alias passwordCharacter: input.passwordCharacter
        signal accepted()
        signal trailingClicked()
        function focusInput() { input.forceActiveFocus() }
        spacing: 6

        AppText { text: field.label; size: MyApp.fontSizeBody - 2; font.weight: Font.DemiBold; color: Theme.textGrey }
        TextBox {
            id: input
            objectName: field.objectName ? field.objectName + "Field" : ""
            width: field.width
            height: 48
            leftPadding: 44
            rightPadding: field.trailingGlyph !== "" ? 48 : 14
            font.family: MyApp.fontFamily
            font.pixelSize: Math.round(MyApp.fontSizeBody * MyApp.textScale)
            color: Theme.ink
            selectByMouse: true
            description: field.label
            onAccepted: field.accepted()
            background: Rectangle {
                radius: 12
                color: input.activeFocus ? Theme.surface : "#F5F7F8"
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? Theme.red : Theme.line
            }
            Icon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: field.glyph
                size: 20
                color: input.activeFocus ? Theme.red : Theme.muted
            }
            AppButton {
                objectName: field.objectName ? field.objectName + "Toggle" : ""
                visible: field.trailingGlyph !== ""
                anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                width: 36
                height: 36
                sidePadding: 0
                radius: 18
                glyph: field.trailingGlyph
                description: field.trailingDescription
                fill: "transparent"
                textColor: Theme.muted
                onClicked: field.trailingClicked()
            }
        }
    }
}
