import QtQuick
import Zelmo
import Zelmo.Ui

// Every text of the app: the app font, sized in points of the size table and scaled by
// the user's text scale (kept within 1.0..1.2); read out by screen readers as it shows.
Text {
    property real size: MyApp.fontSizeBody

    font.family: MyApp.fontFamily
    font.pixelSize: Math.round(size * MyApp.textScale)
    color: Theme.ink
    textFormat: Text.PlainText

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
