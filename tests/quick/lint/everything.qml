import QtQuick
import Sevlit

// Everything that the module offers, as an application writes it: the four types laid out by
// anchors and sized, every property written, every signal handled, the enumeration's values.
// The test qmllint_module checks it against the installed module, where the linter must find
// nothing to say, and checks that it keeps up with the module's type information.
Item {
    id: root
    width: 640
    height: 120

    property string last: ""

    function mouse(what, button, modifiers, x, y) {
        root.last = what + " " + button + " " + modifiers + " " + x + " " + y;
    }

    Num {
        id: num
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 4
        width: implicitWidth * 2
        height: 40
        max: 59
        min: 0
        value: 42
        numColor: "lime"
        backColor: "black"
        onPressed: (button, modifiers, x, y) => root.mouse("pressed", button, modifiers, x, y)
        onReleased: (button, modifiers, x, y) => root.mouse("released", button, modifiers, x, y)
        onClicked: (button, modifiers, x, y) => root.mouse("clicked", button, modifiers, x, y)
        onDoubleClicked: (button, modifiers, x, y) => root.mouse("doubleClicked", button, modifiers, x, y)
        onRefused: message => root.last = message
        onMaxChanged: root.last = "max " + num.max
        onMinChanged: root.last = "min " + num.min
        onValueChanged: root.last = "value " + num.value
        onNumColorChanged: root.last = "numColor " + num.numColor
        onBackColorChanged: root.last = "backColor " + num.backColor
    }

    Punct {
        id: punct
        anchors.left: num.right
        anchors.verticalCenter: num.verticalCenter
        anchors.leftMargin: 4
        height: num.height
        width: implicitWidth
        entries: ":"
        punctColor: "red"
        backColor: "black"
        onPressed: (button, modifiers, x, y) => root.mouse("pressed", button, modifiers, x, y)
        onReleased: (button, modifiers, x, y) => root.mouse("released", button, modifiers, x, y)
        onClicked: (button, modifiers, x, y) => root.mouse("clicked", button, modifiers, x, y)
        onDoubleClicked: (button, modifiers, x, y) => root.mouse("doubleClicked", button, modifiers, x, y)
        onRefused: message => root.last = message
        onEntriesChanged: root.last = "entries " + punct.entries
        onPunctColorChanged: root.last = "punctColor " + punct.punctColor
        onBackColorChanged: root.last = "backColor " + punct.backColor
    }

    Ind {
        id: ind
        anchors.left: punct.right
        anchors.top: num.top
        anchors.bottom: num.bottom
        anchors.leftMargin: 4
        width: implicitWidth
        number: 7
        indColor: "#0080ff"
        backColor: "black"
        onPressed: (button, modifiers, x, y) => root.mouse("pressed", button, modifiers, x, y)
        onReleased: (button, modifiers, x, y) => root.mouse("released", button, modifiers, x, y)
        onClicked: (button, modifiers, x, y) => root.mouse("clicked", button, modifiers, x, y)
        onDoubleClicked: (button, modifiers, x, y) => root.mouse("doubleClicked", button, modifiers, x, y)
        onRefused: message => root.last = message
        onNumberChanged: root.last = "number " + ind.number
        onIndColorChanged: root.last = "indColor " + ind.indColor
        onBackColorChanged: root.last = "backColor " + ind.backColor
    }

    Sec {
        id: sec
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: num.bottom
        anchors.topMargin: 4
        implicitHeight: 40
        secOn: true
        secColor: "yellow"
        backColor: "black"
        startTime: "12:34:56"
        trafficRoute: root.width > 320 ? Sec.Back : Sec.Forvard
        onPressed: (button, modifiers, x, y) => root.mouse("pressed", button, modifiers, x, y)
        onReleased: (button, modifiers, x, y) => root.mouse("released", button, modifiers, x, y)
        onClicked: (button, modifiers, x, y) => root.mouse("clicked", button, modifiers, x, y)
        onDoubleClicked: (button, modifiers, x, y) => root.mouse("doubleClicked", button, modifiers, x, y)
        onRefused: message => root.last = message
        onSecOnChanged: root.last = "secOn " + sec.secOn
        onSecColorChanged: root.last = "secColor " + sec.secColor
        onBackColorChanged: root.last = "backColor " + sec.backColor
        onStartTimeChanged: root.last = "startTime " + sec.startTime
        onTrafficRouteChanged: root.last = "trafficRoute " + sec.trafficRoute
        onValueChanged: root.last = "value " + sec.value
    }
}
