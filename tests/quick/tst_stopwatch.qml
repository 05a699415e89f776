import QtQuick
import QtTest
import Sevlit
import SevlitTest
import "shown.js" as Shown

// Sec's counting, driven tick by tick by the test: the wraps with their beep, the directions,
// SecOn, the start time and its refusals.
Item {
    id: root
    width: 400
    height: 100

    Component { id: secType; Sec { secColor: "lime"; backColor: "black" } }
    Component { id: spyType; SignalSpy {} }

    TestCase {
        name: "Stopwatch"
        when: windowShown

        function make(properties) {
            var sec = createTemporaryObject(secType, root, properties || {});
            verify(sec);
            return sec;
        }

        function shown(sec) {
            waitForRendering(sec);
            return Shown.clock(grabImage(sec), sec.secColor);
        }

        function init() {
            Driver.reset();
        }

        function test_ticks_data() {
            return [
                {tag: "forward over midnight", start: "23:59:58", route: Sec.Forvard,
                 times: ["23:59:59", "00:00:00", "00:00:01"], beeps: [0, 1, 1]},
                {tag: "back over midnight", start: "00:00:01", route: Sec.Back,
                 times: ["00:00:00", "23:59:59", "23:59:58"], beeps: [0, 1, 1]},
                {tag: "09:59:59", start: "09:59:59", route: Sec.Forvard, times: ["10:00:00"],
                 beeps: [0]},
                {tag: "19:59:59", start: "19:59:59", route: Sec.Forvard, times: ["20:00:00"],
                 beeps: [0]},
                {tag: "03:59:59", start: "03:59:59", route: Sec.Forvard, times: ["04:00:00"],
                 beeps: [0]},
                {tag: "back from 10:00:00", start: "10:00:00", route: Sec.Back,
                 times: ["09:59:59"], beeps: [0]},
                {tag: "back from 20:00:00", start: "20:00:00", route: Sec.Back,
                 times: ["19:59:59"], beeps: [0]},
                // Neither direction: the counters stay.
                {tag: "route 2", start: "12:34:56", route: 2, times: ["12:34:56", "12:34:56"],
                 beeps: [0, 0]}];
        }

        function test_ticks(data) {
            var sec = make({startTime: data.start, trafficRoute: data.route, secOn: true});
            verify(Driver.timerRunning(sec));
            compare(sec.value, data.start);
            var changed = createTemporaryObject(spyType, root,
                                                {target: sec, signalName: "valueChanged"});
            for (var i = 0; i < data.times.length; ++i) {
                Driver.tick(sec);
                compare(sec.value, data.times[i], "tick " + (i + 1));
                compare(shown(sec), data.times[i], "drawn, tick " + (i + 1));
                compare(Driver.beeps, data.beeps[i], "beeps after tick " + (i + 1));
            }
            compare(changed.count, data.route === 2 ? 0 : data.times.length);
        }

        function test_sec_on() {
            var sec = make({startTime: "12:00:00"});
            compare(sec.secOn, false);
            // Stopped, the timer does not tick.
            Driver.tick(sec);
            compare(sec.value, "12:00:00");
            sec.secOn = true;
            Driver.tick(sec, 2);
            compare(sec.value, "12:00:02");
            // Off and on again: counting goes on from where it stopped.
            sec.secOn = false;
            Driver.tick(sec);
            sec.secOn = true;
            Driver.tick(sec);
            compare(sec.value, "12:00:03");
            // The direction changes from the counters as they stand.
            sec.trafficRoute = Sec.Back;
            Driver.tick(sec, 4);
            compare(sec.value, "11:59:59");
        }

        function test_start_time_after_show() {
            var sec = make({startTime: "12:00:00", secOn: true});
            Driver.tick(sec);
            // A start time written now shows at once; the counters take it at the next Show.
            sec.startTime = "07:30:00";
            compare(sec.value, "07:30:00");
            compare(shown(sec), "07:30:00");
            Driver.tick(sec);
            compare(sec.value, "12:00:02");
            sec.visible = false;
            sec.visible = true;
            compare(sec.value, "07:30:00");
            Driver.tick(sec);
            compare(sec.value, "07:30:01");
        }

        function test_start_time_refusals_data() {
            return [{tag: "24:00:00", text: "24:00:00"}, {tag: "12:60:00", text: "12:60:00"},
                    {tag: "abc", text: "abc"}, {tag: "empty", text: ""},
                    // The date check takes these, the digit check does not.
                    {tag: "1:02:03", text: "1:02:03"}, {tag: "12:00", text: "12:00"}];
        }

        function test_start_time_refusals(data) {
            var sec = make({startTime: "12:34:56"});
            var refused = createTemporaryObject(spyType, root,
                                                {target: sec, signalName: "refused"});
            // A handler of refused() reads what the item holds then: "00:00:00".
            var held = [];
            sec.refused.connect(function() { held.push([sec.startTime, sec.value]); });
            sec.startTime = data.text;
            compare(refused.count, 1);
            compare(held, [["00:00:00", "00:00:00"]]);
            compare(refused.signalArguments[0][0], "Введите в формате '00:00:00'");
            compare(sec.startTime, "00:00:00");
            compare(sec.value, "00:00:00");
            compare(shown(sec), "00:00:00");
            compare(Driver.boxes, 0);
        }

        function test_start_time_refused_while_made() {
            var sec = Qt.createQmlObject(
                'import Sevlit; Sec { startTime: "25:00:00"; property var seen: []; ' +
                'onRefused: message => seen.push(message, startTime) }', root);
            compare(sec.seen, ["Введите в формате '00:00:00'", "00:00:00"]);
            compare(sec.startTime, "00:00:00");
            sec.destroy();
        }
    }
}
