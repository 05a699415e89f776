import QtQuick
import QtTest
import Sevlit
import SevlitTest
import "shown.js" as Shown

// The four types' properties: defaults, ranges, what the figure shows, the change signals and
// the refusals; grabbed at 10 twips a pixel.
Item {
    id: root
    width: 400
    height: 200

    Component { id: indType; Ind {} }
    Component { id: numType; Num {} }
    Component { id: punctType; Punct {} }
    Component { id: secType; Sec {} }

    TestCase {
        name: "Properties"
        when: windowShown

        function make(type, properties) {
            var item = createTemporaryObject(type, root, properties || {});
            verify(item, "made");
            return item;
        }

        function shot(item) {
            waitForRendering(item);
            return grabImage(item);
        }

        function spyOn(item, signalName) {
            return createTemporaryObject(spyType, root, {target: item, signalName: signalName});
        }

        Component { id: spyType; SignalSpy {} }

        function init() {
            Driver.reset();
        }

        function cleanup() {
            compare(Driver.boxes, 0, "the QML types show no message box");
        }

        function test_defaults_and_sizes() {
            var ind = make(indType);
            compare(ind.number, 0);
            compare(ind.indColor, Qt.rgba(0, 0, 192 / 255, 1));
            compare(ind.backColor, Driver.buttonFace());
            compare([ind.implicitWidth, ind.implicitHeight], [21, 39]);

            var num = make(numType);
            compare([num.min, num.max, num.value], [0, 100, 0]);
            compare(num.numColor, Qt.rgba(0, 0, 0, 1));
            compare(num.backColor, Driver.buttonFace());
            compare([num.implicitWidth, num.implicitHeight], [75, 39]);
            compare(Shown.row(shot(num), 3, num.numColor), "000");

            var punct = make(punctType);
            compare(punct.entries, "-");
            compare(punct.punctColor, Qt.rgba(0, 0, 192 / 255, 1));
            compare([punct.implicitWidth, punct.implicitHeight], [21, 39]);

            var sec = make(secType);
            compare([sec.secOn, sec.startTime, sec.value], [false, "00:00:00", "00:00:00"]);
            compare(sec.trafficRoute, Sec.Forvard);
            compare([Sec.Forvard, Sec.Back], [0, 1]);
            compare(sec.secColor, Qt.rgba(0, 0, 0, 1));
            compare([sec.implicitWidth, sec.implicitHeight], [177, 39]);
            compare(Shown.clock(shot(sec), sec.secColor), "00:00:00");
        }

        function test_ind_number_data() {
            return [{tag: "0 to 9", writes: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], shown: "0123456789"},
                    // Any other number is kept, and the figure stays.
                    {tag: "10 after 3", writes: [3, 10], shown: "33"},
                    {tag: "-1 after 6", writes: [6, -1], shown: "66"},
                    {tag: "32767 after 9", writes: [9, 32767], shown: "99"}];
        }

        function test_ind_number(data) {
            var ind = make(indType, {indColor: "lime", backColor: "black"});
            var shown = "";
            for (var i = 0; i < data.writes.length; ++i) {
                ind.number = data.writes[i];
                compare(ind.number, data.writes[i]);
                shown += Shown.digit(shot(ind), 0, 0, ind.indColor);
            }
            compare(shown, data.shown);
            // Beyond 16 bits: refused, not taken.
            var refused = spyOn(ind, "refused");
            ind.number = 40000;
            compare(ind.number, data.writes[data.writes.length - 1]);
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0],
                    "Значение 40000 не является целым числом от -32768 до 32767");
        }

        function test_num_row_data() {
            return [{tag: "max 20", max: 20, digits: 2, value: 9, shown: "09"},
                    {tag: "max 100", max: 100, digits: 3, value: 7, shown: "007"},
                    {tag: "max 9", max: 9, digits: 1, value: 9, shown: "9"},
                    {tag: "max 0", max: 0, digits: 1, value: 0, shown: "0"},
                    // The minus sign counts as a character; a digit written with a negative
                    // number keeps its figure, and the row has no minus sign.
                    {tag: "max -5", max: -5, digits: 2, value: -5, min: -10, shown: "00"},
                    {tag: "max 1000", max: 1000, digits: 4, value: 20, shown: "0020"}];
        }

        function test_num_row(data) {
            var num = make(numType, {max: data.max, min: data.min || 0, value: data.value,
                                     numColor: "lime", backColor: "black"});
            // 270 twips a digit, less the last gap of 60.
            compare(num.implicitWidth, 27 * data.digits - 6);
            compare(num.implicitHeight, 39);
            compare(num.value, data.value);
            compare(Shown.row(shot(num), data.digits, num.numColor), data.shown);
        }

        function test_num_refusals() {
            var num = make(numType, {max: 20, value: 20, numColor: "lime", backColor: "black"});
            var refused = spyOn(num, "refused");
            var changed = spyOn(num, "valueChanged");
            num.value = 21;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0], "Максимальное значение установлено в 20");
            compare(num.value, 20);
            num.value = -1;
            compare(refused.signalArguments[1][0], "Минимальное значение установлено в 0");
            compare(num.value, 20);
            compare(changed.count, 0, "a refused write changes nothing");
            compare(Shown.row(shot(num), 2, num.numColor), "20");
            // Both ends are taken.
            num.value = 0;
            num.value = 20;
            compare(changed.count, 2);
            compare(refused.count, 2);
            // Max is tested first: with min above max every write is refused.
            num.min = 30;
            num.value = 25;
            compare(refused.signalArguments[2][0], "Максимальное значение установлено в 20");
            num.value = 10;
            compare(refused.signalArguments[3][0], "Минимальное значение установлено в 30");
            compare(num.value, 20);
        }

        function test_num_counts_down() {
            var num = make(numType, {max: 20, value: 20, numColor: "lime", backColor: "black"});
            var shown = [];
            for (var v = 19; v >= 0; v -= 5) {
                num.value = v;
                shown.push(Shown.row(shot(num), 2, num.numColor));
            }
            compare(shown, ["19", "14", "09", "04"]);
        }

        function test_num_written_while_made() {
            // The order of the writes in a QML document does not matter: the value is checked
            // once the element is complete, against the bounds as they are then.
            var num = make(numType, {value: 500, max: 1000, numColor: "lime", backColor: "black"});
            compare(num.value, 500);
            compare(Shown.row(shot(num), 4, num.numColor), "0500");
            // A value refused then keeps the old one.
            var other = Qt.createQmlObject(
                'import Sevlit; Num { max: 20; value: 50; property var seen: []; ' +
                'onRefused: message => seen.push(message) }', root);
            compare(other.seen, ["Максимальное значение установлено в 20"]);
            compare(other.value, 0);
            other.destroy();
        }

        function test_num_bounds_rewrite_the_row() {
            var num = make(numType, {max: 20, value: 20, numColor: "lime", backColor: "black"});
            num.max = 1000;
            compare(num.implicitWidth, 102);
            compare(Shown.row(shot(num), 4, num.numColor), "0020");
            // A value outside the new bounds stays as it is, refused at the next Show.
            num.max = 9;
            compare(num.value, 20);
            var refused = spyOn(num, "refused");
            num.visible = false;
            num.visible = true;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0], "Максимальное значение установлено в 9");
        }

        function test_num_overflow_data() {
            // What the other faces answer with an overflow: a negative value with more digits
            // than the row has; any value in a row of 11 digits (max -10^9 or below).
            return [{tag: "-4000000 in 3 digits", max: 100, min: -5000000, value: -4000000},
                    {tag: "-1000000000 in 11", max: -1000000000, min: -2000000000,
                     value: -1000000000}];
        }

        function test_num_overflow(data) {
            var num = make(numType, {max: data.max, min: data.min});
            var refused = spyOn(num, "refused");
            var changed = spyOn(num, "valueChanged");
            var before = num.value;
            num.value = data.value;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0],
                    "Значение " + data.value + " не помещается на индикаторе");
            compare(num.value, before, "refused, not stored");
            compare(changed.count, 0);
            // Written while the element is made: refused once it is complete.
            var other = Qt.createQmlObject(
                'import Sevlit; Num { max: ' + data.max + '; min: ' + data.min + '; value: ' +
                data.value + '; property var seen: []; onRefused: message => seen.push(message) }',
                root);
            compare(other.seen, ["Значение " + data.value + " не помещается на индикаторе"]);
            compare(other.value, 0);
            other.destroy();
        }

        // Numbers that do not fit 32 bits are refused by every whole-number property of Num,
        // not turned into -2147483648 by QML's conversion; a fraction's whole part is taken.
        function numbersBeyond32Bits() {
            return [[NaN, "NaN"], [Infinity, "Infinity"], [-Infinity, "-Infinity"],
                    [1e300, "1e+300"], [2147483648, "2147483648"], [-2147483649, "-2147483649"],
                    [4294967301, "4294967301"]];
        }

        function refusalOfNumber(text) {
            return "Значение " + text + " не является целым числом от -2147483648 до 2147483647";
        }

        function test_num_numbers_beyond_32_bits_data() {
            var rows = [];
            var numbers = numbersBeyond32Bits();
            var properties = ["value", "max", "min"];
            for (var p = 0; p < properties.length; ++p)
                for (var n = 0; n < numbers.length; ++n)
                    rows.push({tag: properties[p] + " " + numbers[n][1], property: properties[p],
                               number: numbers[n][0], text: numbers[n][1]});
            return rows;
        }

        function test_num_numbers_beyond_32_bits(data) {
            var num = make(numType, {min: -1000, max: 1000, value: 42});
            var refused = spyOn(num, "refused");
            var changed = spyOn(num, data.property + "Changed");
            num[data.property] = data.number;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0], refusalOfNumber(data.text));
            compare(changed.count, 0);
            compare([num.min, num.max, num.value], [-1000, 1000, 42]);
            // Written while the element is made, too: the defaults stay.
            var made = Qt.createQmlObject('import Sevlit; Num { property var seen: []; ' +
                                          'onRefused: message => seen.push(message); ' +
                                          data.property + ': ' + data.text + ' }', root);
            compare(made.seen.length, 1);
            compare([made.min, made.max, made.value], [0, 100, 0]);
            made.destroy();
        }

        // Ind's number: any 16-bit number, and none of these.
        function test_ind_numbers_beyond_16_bits_data() {
            return numbersBeyond32Bits().concat([[32768, "32768"], [-32769, "-32769"]])
                .map(n => ({tag: n[1], number: n[0], text: n[1]}));
        }

        function test_ind_numbers_beyond_16_bits(data) {
            var ind = make(indType, {number: 7});
            var refused = spyOn(ind, "refused");
            ind.number = data.number;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0], "Значение " + data.text +
                    " не является целым числом от -32768 до 32767");
            compare(ind.number, 7);
            ind.number = -32768.5;
            compare(ind.number, -32768, "a fraction's whole part");
        }

        // Sec's trafficRoute takes any 32-bit number, and refuses the same numbers.
        function test_sec_route_beyond_32_bits_data() {
            return numbersBeyond32Bits().map(n => ({tag: n[1], number: n[0], text: n[1]}));
        }

        function test_sec_route_beyond_32_bits(data) {
            var sec = make(secType, {trafficRoute: Sec.Back});
            var refused = spyOn(sec, "refused");
            var changed = spyOn(sec, "trafficRouteChanged");
            sec.trafficRoute = data.number;
            compare(refused.count, 1);
            compare(refused.signalArguments[0][0], refusalOfNumber(data.text));
            compare(changed.count, 0);
            compare(sec.trafficRoute, Sec.Back);
            sec.trafficRoute = -2147483648;
            compare(sec.trafficRoute, -2147483648, "the least 32-bit number is one");
        }

        function test_num_fractions_take_their_whole_part() {
            var num = make(numType, {min: -10, max: 2147483647});
            num.value = 3.7;
            compare(num.value, 3);
            num.value = -3.7;
            compare(num.value, -3);
            num.max = 2147483647.9;
            compare(num.max, 2147483647);
        }

        function test_punct_data() {
            return [{tag: "-", entries: "-", marks: "0100"},
                    {tag: ":", entries: ":", marks: "1010"},
                    {tag: ";", entries: ";", marks: "1011"},
                    {tag: ".", entries: ".", marks: "0010"},
                    {tag: ",", entries: ",", marks: "0011"}];
        }

        function test_punct(data) {
            var punct = make(punctType, {punctColor: "lime", backColor: "black"});
            punct.entries = data.entries;
            compare(punct.entries, data.entries);
            compare(Shown.marks(shot(punct), punct.punctColor), data.marks);
        }

        function test_punct_refusals_data() {
            return [{tag: "empty", text: ""}, {tag: "blank dash", text: " -"},
                    {tag: "two dashes", text: "--"}, {tag: "a letter", text: "a"}];
        }

        function test_punct_refusals(data) {
            var punct = make(punctType, {entries: ";", punctColor: "lime", backColor: "black"});
            var refused = spyOn(punct, "refused");
            // A handler of refused() reads what the item holds then: the dash.
            var held = [];
            punct.refused.connect(function() { held.push(punct.entries); });
            punct.entries = data.text;
            compare(refused.count, 1);
            compare(held, ["-"]);
            compare(refused.signalArguments[0][0],
                    "Разрешается только введение 'тире, двоеточие, точка с запятой, точка, запятая'");
            // As on the other faces: the dash in its place.
            compare(punct.entries, "-");
            compare(Shown.marks(shot(punct), punct.punctColor), "0100");
        }

        function test_colours_data() {
            return [{tag: "ind.indColor", type: indType, property: "indColor"},
                    {tag: "ind.backColor", type: indType, property: "backColor"},
                    {tag: "num.numColor", type: numType, property: "numColor"},
                    {tag: "num.backColor", type: numType, property: "backColor"},
                    {tag: "punct.punctColor", type: punctType, property: "punctColor"},
                    {tag: "punct.backColor", type: punctType, property: "backColor"},
                    {tag: "sec.secColor", type: secType, property: "secColor"},
                    {tag: "sec.backColor", type: secType, property: "backColor"}];
        }

        function test_colours(data) {
            var item = make(data.type);
            item[data.property] = "#123456";
            compare(item[data.property], Qt.rgba(0x12 / 255, 0x34 / 255, 0x56 / 255, 1));
            var image = shot(item);
            // The surface at the top-left corner; a lit segment (CT), or Punct's dash.
            var at = data.property === "backColor" ? [0, 0]
                                                   : [10, data.type === punctType ? 19 : 1];
            compare(image.pixel(at[0], at[1]), item[data.property]);
        }

        // Every property's change signal, emitted once for a write that changes it and not
        // for one that does not.
        function test_change_signals_data() {
            return [{tag: "ind.number", type: indType, property: "number", value: 5},
                    {tag: "ind.indColor", type: indType, property: "indColor", value: "red"},
                    {tag: "ind.backColor", type: indType, property: "backColor", value: "red"},
                    {tag: "num.max", type: numType, property: "max", value: 50},
                    {tag: "num.min", type: numType, property: "min", value: -3},
                    {tag: "num.value", type: numType, property: "value", value: 42},
                    {tag: "num.numColor", type: numType, property: "numColor", value: "red"},
                    {tag: "num.backColor", type: numType, property: "backColor", value: "red"},
                    {tag: "punct.entries", type: punctType, property: "entries", value: ":"},
                    {tag: "punct.punctColor", type: punctType, property: "punctColor",
                     value: "red"},
                    {tag: "punct.backColor", type: punctType, property: "backColor", value: "red"},
                    {tag: "sec.secOn", type: secType, property: "secOn", value: true},
                    {tag: "sec.secColor", type: secType, property: "secColor", value: "red"},
                    {tag: "sec.backColor", type: secType, property: "backColor", value: "red"},
                    {tag: "sec.startTime", type: secType, property: "startTime", value: "12:34:56"},
                    {tag: "sec.trafficRoute", type: secType, property: "trafficRoute",
                     value: Sec.Back}];
        }

        function test_change_signals(data) {
            var item = make(data.type);
            var spy = spyOn(item, data.property + "Changed");
            verify(spy.valid, data.property + "Changed");
            item[data.property] = data.value;
            compare(spy.count, 1);
            item[data.property] = data.value;
            compare(spy.count, 1);
        }
    
        // Two elements bound both ways, one by a Binding, the other back by its change
        // handler, as QML programs bind two controls: a write on either side settles, with one
        // signal from each.
        function test_bound_both_ways_data() {
            return test_change_signals_data().concat([
                {tag: "ind.indColor from Qt.rgba", type: indType, property: "indColor",
                 value: Qt.rgba(0x12 / 255, 0x34 / 255, 0x56 / 255, 1)},
                {tag: "num.backColor by name", type: numType, property: "backColor",
                 value: "darkslateblue"}]);
        }

        Component { id: bindingType; Binding {} }

        function test_bound_both_ways(data) {
            var a = make(data.type);
            var b = make(data.type);
            var binding = createTemporaryObject(bindingType, root, {
                target: b, property: data.property,
                value: Qt.binding(function() { return a[data.property]; })});
            verify(binding, "bound");
            var back = function() { a[data.property] = b[data.property]; };
            b[data.property + "Changed"].connect(back);
            var spyA = spyOn(a, data.property + "Changed");
            var spyB = spyOn(b, data.property + "Changed");
            a[data.property] = data.value;
            compare(b[data.property], a[data.property]);
            compare(spyA.count, 1);
            compare(spyB.count, 1);
            // And from the other side, with another value.
            var other = typeof data.value === "boolean" ? !data.value
                      : typeof data.value === "number" ? data.value - 1
                      : data.property === "startTime" ? "01:02:03"
                      : data.property === "entries" ? "." : "blue";
            b[data.property] = other;
            compare(a[data.property], b[data.property]);
            compare(spyA.count, 2);
            compare(spyB.count, 2);
            b[data.property + "Changed"].disconnect(back);
        }
}
}
