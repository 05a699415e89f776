import QtQuick
import Sevlit

// The four types from an installed module: their properties and a refusal, checked here, and
// the points where their segments must show their colours, for the program to find on the frame.
Rectangle {
    id: root
    width: 420
    height: 60
    color: "white"

    property var failures: []
    property var probes: []
    property string refusal: ""

    function expect(what, got, want) {
        if (String(got) !== String(want))
            failures.push(what + ": " + got + ", not " + want);
    }
    // The middle of a rectangle in twips (left, top, width, height) on a figure, in the
    // window's pixels, with the colour it must show there.
    function probe(item, twips, colour) {
        var perTwip = item.implicitWidth / item.figureTwips;
        var p = item.mapToItem(root, (twips[0] + twips[2] / 2) * perTwip,
                               (twips[1] + twips[3] / 2) * perTwip);
        probes.push({x: Math.floor(p.x), y: Math.floor(p.y), color: String(colour)});
    }

    Row {
        spacing: 10
        Num {
            id: num
            property int figureTwips: 480
            max: 20
            value: 20
            numColor: "lime"
            backColor: "black"
            onRefused: message => root.refusal = message
        }
        Punct {
            id: punct
            property int figureTwips: 210
            entries: ":"
            punctColor: "red"
            backColor: "black"
        }
        Ind {
            id: ind
            property int figureTwips: 210
            number: 7
            indColor: "#0080ff"
            backColor: "black"
        }
        Sec {
            id: sec
            property int figureTwips: 1770
            startTime: "12:34:56"
            trafficRoute: Sec.Back
            secColor: "yellow"
            backColor: "black"
        }
    }

    Component.onCompleted: {
        expect("Num max", num.max, 20);
        expect("Num value", num.value, 20);
        expect("Num width in digits", Math.round(num.implicitWidth * 210 / ind.implicitWidth), 480);
        num.value = 21;
        expect("Num value after 21", num.value, 20);
        expect("the refusal", root.refusal, "Максимальное значение установлено в 20");
        num.value = 7;
        expect("Num value after 7", num.value, 7);
        expect("Punct entries", punct.entries, ":");
        expect("Ind number", ind.number, 7);
        expect("Sec value", sec.value, "12:34:56");
        expect("Sec route", sec.trafficRoute, Sec.Back);
        expect("Sec on", sec.secOn, false);
        // "07": digit 1 shows 7 with CT lit, CM dark; digit 0 shows 0 with CT lit.
        probe(num, [30, 0, 150, 30], "#00ff00");
        probe(num, [270 + 30, 0, 150, 30], "#00ff00");
        probe(num, [270 + 30, 180, 150, 30], "#000000");
        // ":": both dots, no dash.
        probe(punct, [75, 60, 60, 60], "#ff0000");
        probe(punct, [75, 240, 60, 60], "#ff0000");
        probe(punct, [15, 165, 20, 60], "#000000");
        // 7: RT lit, LB dark.
        probe(ind, [180, 30, 30, 150], "#0080ff");
        probe(ind, [0, 210, 30, 150], "#000000");
        // 12:34:56: a colon dot, and the 1 of the tens of hours (RT lit, CT dark).
        probe(sec, [540, 120, 60, 60], "#ffff00");
        probe(sec, [180, 30, 30, 150], "#ffff00");
        probe(sec, [30, 0, 150, 30], "#000000");
    }
}
