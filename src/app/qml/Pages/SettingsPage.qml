import QtQuick
import Zelmo
import Zelmo.Ui

// "CONFIGURAÇÕES": the operating mode, the sale settings for automatic invoicing, the
// order and printing switches and the alarm volume. Every control shows the app state.
Rectangle {
    id: page

    property bool stackActive: false

    objectName: "SettingsPage"
    color: Theme.errorBackground

    SettingsController { id: controller; ui: AppUi }

    Shortcut {
        sequence: "Escape"
        enabled: page.stackActive
        onActivated: controller.back()
    }

    PageTitleBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "CONFIGURAÇÕES"
        onBack: controller.back()
    }

    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 10

            SectionTitle { text: "MODO DE FUNCIONAMENTO"; note: "Necessário reiniciar." }
            OptionCard {
                objectName: "kitchenModeTile"
                title: "Geração de Comanda"
                subtitle: "Será gerado uma comanda baseada no pedido, necessário fazer a baixa da comanda no caixa para fazer o faturamento do pedido."
                current: controller.kitchenMode
                onClicked: controller.chooseKitchenTickets()
            }
            OptionCard {
                objectName: "invoicingModeTile"
                title: "Faturamento Automático"
                subtitle: "O faturamento dos pedidos será feito de forma automática."
                current: controller.invoicingMode
                onClicked: controller.chooseAutomaticInvoicing()
            }

            SectionTitle { text: "VENDA" }
            OptionCard {
                objectName: "serieTile"
                title: "Numero de Série"
                subtitle: "O numero de série é necessario para realizar o faturamento automático dos pedidos."
                notes: controller.kitchenMode ? ["Disponível apenas no Faturamento Automático."] : []
                value: controller.serieNFE !== "" ? controller.serieNFE : "Não definido"
                valueColor: controller.serieNFE !== "" ? Theme.green : Theme.red
            }
            OptionCard {
                objectName: "brandTile"
                title: "Bandeira"
                subtitle: "Selecione a bandeira que será utilizadas nos recebimentos que serão gerados no sistema."
                notes: controller.kitchenMode ? ["Disponível apenas no Faturamento Automático."] : []
                value: controller.brandName !== "" ? controller.brandName : "Não definido"
                valueColor: controller.brandName !== "" ? Theme.green : Theme.red
                onClicked: controller.openBrands()
            }

            SectionTitle { text: "PEDIDOS" }
            SwitchCard {
                objectName: "startOnAcceptCard"
                title: "Iniciar o preparo ao aceitar o pedido"
                subtitle: "Os pedidos iniciarão o preparo ao serem aceitos."
                notes: ["Necessário reiniciar a aplicação."]
                on: controller.startPreparationOnAccept
                onFlipped: controller.changeStartPreparationOnAcceptConfig()
            }
            SwitchCard {
                objectName: "kdsCard"
                title: "Exibir KDS"
                subtitle: "Permite Exibir os produtos no KDS."
                notes: ["Disponível apenas para no modo \"Geração de Comanda\"."]
                on: controller.showOnKDS
                onFlipped: controller.changeShowOnKDSConfig()
            }

            SectionTitle { text: "IMPRESSÃO" }
            SwitchCard {
                objectName: "autoPrintOrderCard"
                title: "Ordem de produção automática"
                subtitle: "Imprimi a ordem de produção nos respectivos setores ao iniciar o preparo do pedido."
                on: controller.autoPrintOrdemProducao
                onFlipped: controller.autoPrintOrdermProducaoChange()
            }
            SwitchCard {
                objectName: "autoPrintMirrorCard"
                title: "Espelho do pedido automático"
                subtitle: "Imprime o espelho do pedido semelhante à impressão do iFood ao iniciar o preparo do pedido."
                on: controller.autoPrintEspelho
                onFlipped: controller.autoPrintEspelhoChange()
            }

            SectionTitle { text: "ALERTA DE SOM" }
            OptionCard {
                objectName: "noAlarmCard"
                visible: !controller.hasPlayer
                title: "Alerta sonoro indisponível"
                titleColor: Theme.red
            }
            OptionCard {
                id: volumeCard
                objectName: "volumeCard"
                visible: controller.hasPlayer
                title: "Volume"
                subtitle: "Configure o volume do aviso de som"
                trailing: Component { Row {
                    spacing: 8
                    AppSlider {
                        id: slider
                        objectName: "volumeSlider"
                        width: 200
                        from: 0.0
                        to: 1.0
                        value: controller.volume
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: "Volume do alerta"
                        // The slider keeps showing the app state after a move.
                        onMoved: {
                            controller.moveVolume(value)
                            value = Qt.binding(function() { return controller.volume })
                        }
                        onPressedChanged: if (!pressed) controller.saveVolume()
                        Keys.onReleased: controller.saveVolume()
                    }
                    Item {
                        width: 32
                        height: 32
                        anchors.verticalCenter: parent.verticalCenter
                        Icon {
                            objectName: "volumeOffIcon"
                            anchors.centerIn: parent
                            visible: controller.volumeMuted
                            name: "volume_off"
                            size: 24
                            color: Theme.textGrey
                        }
                        AppText {
                            objectName: "volumeLevel"
                            anchors.centerIn: parent
                            visible: text !== ""
                            text: controller.volumeLevel
                            font.weight: Font.DemiBold
                        }
                    }
                } }
            }
        }
    }
    AppScrollBar { flickable: scroller }

    component SectionTitle: Row {
        property alias text: label.text
        property string note
        spacing: 10
        topPadding: 14
        AppText {
            id: label
            // Section titles: black, semi-bold, two points above the body text.
            size: MyApp.fontSizeBody + 2
            font.weight: Font.DemiBold
            color: "black"
        }
        AppText {
            visible: text !== ""
            text: parent.note
            size: MyApp.fontSizeBody - 2
            color: Theme.red
            anchors.bottom: label.bottom
        }
    }

    // A rounded card: title, grey subtitle, red notes, and a value or control at the right.
    // A card that shows the current choice is light green with a check mark.
    component OptionCard: Clickable {
        id: card
        property string title
        property color titleColor: Theme.ink
        property string subtitle
        property var notes: []
        property string value
        property color valueColor: Theme.ink
        property bool current: false
        property Component trailing

        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.implicitHeight, trailingLoader.implicitHeight) + 28
        focusPolicy: Qt.TabFocus
        Accessible.name: title + (value !== "" ? ": " + value : "") + (current ? ", selecionado" : "")

        background: Rectangle {
            radius: 14
            color: card.current ? "#E3F4EA" : Theme.surface
            border.width: card.visualFocus ? 2 : 1
            border.color: card.current ? Theme.green : card.visualFocus ? Theme.blueGrey : Theme.line
        }
        contentItem: Item {
            Column {
                id: texts
                anchors { left: parent.left; leftMargin: 18; right: side.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 3
                AppText {
                    width: parent.width
                    text: card.title
                    color: card.titleColor
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                AppText {
                    visible: text !== ""
                    width: parent.width
                    text: card.subtitle
                    color: Theme.textGrey
                    size: MyApp.fontSizeBody - 2
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: card.notes
                    AppText {
                        required property string modelData
                        width: texts.width
                        text: modelData
                        color: Theme.red
                        size: MyApp.fontSizeBody - 3
                        wrapMode: Text.Wrap
                    }
                }
            }
            Row {
                id: side
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 8
                AppText {
                    objectName: card.objectName ? card.objectName + "Value" : ""
                    visible: text !== ""
                    text: card.value
                    color: card.valueColor
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
                Loader {
                    id: trailingLoader
                    sourceComponent: card.trailing
                    anchors.verticalCenter: parent.verticalCenter
                }
                Icon {
                    objectName: card.objectName ? card.objectName + "Check" : ""
                    visible: card.current
                    name: "check_circle"
                    size: 26
                    color: Theme.green
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    // A card with a switch: the switch shows the app state; a click asks the controller,
    // which decides whether the value changes.
    component SwitchCard: OptionCard {
        id: switchCard
        property bool on
        signal flipped()
        focusPolicy: Qt.NoFocus
        trailing: Component {
            AppSwitch {
                objectName: switchCard.objectName + "Switch"
                checkable: false
                checked: switchCard.on
                Accessible.name: switchCard.title
                onClicked: switchCard.flipped()
            }
        }
    }
}
