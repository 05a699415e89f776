import QtQuick
import Sevlit

// A stopwatch that runs from the time of day it starts at, and a number that counts down from
// 20 once a second and begins again; a click on either holds or goes on.
Window {
    id: window
    width: 400
    height: 190
    visible: true
    color: "black"
    title: "quick-clock"

    Column {
        anchors.centerIn: parent
        spacing: 16

        Sec {
            id: clock
            anchors.horizontalCenter: parent.horizontalCenter
            width: implicitWidth * 2
            height: implicitHeight * 2
            backColor: "black"
            secColor: "lime"
            startTime: Qt.formatTime(new Date(), "hh:mm:ss")
            trafficRoute: Sec.Forvard
            secOn: true
            onClicked: secOn = !secOn
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Num {
                id: countdown
                // A screen reader hears each change of the row below; the running Sec
                // stays quiet, read when the user asks for it.
                announcesChanges: true
                width: implicitWidth * 2
                height: implicitHeight * 2
                max: 20
                value: 20
                numColor: "orange"
                backColor: "black"
                onClicked: tick.running = !tick.running
                onRefused: message => console.log(message)
            }
            Punct {
                announcesChanges: true
                width: implicitWidth * 2
                height: implicitHeight * 2
                entries: countdown.value % 2 ? ":" : "."
                punctColor: "orange"
                backColor: "black"
            }
            Ind {
                announcesChanges: true
                width: implicitWidth * 2
                height: implicitHeight * 2
                number: countdown.value % 10
                indColor: "orange"
                backColor: "black"
            }
        }
    }

    Timer {
        id: tick
        interval: 1000
        running: true
        repeat: true
        onTriggered: countdown.value = countdown.value > 0 ? countdown.value - 1 : countdown.max
    }
}
