import QtQuick
import QtTest
import Sevlit

// The mouse signals: button, modifiers and x, y in twips from the element under the pointer
// (10 twips a pixel here).
Item {
    id: root
    width: 400
    height: 200

    Component { id: indType; Ind { indColor: "lime"; backColor: "black" } }
    Component { id: numType; Num { max: 20; value: 11; numColor: "lime"; backColor: "black" } }
    Component { id: secType; Sec { secColor: "lime"; backColor: "black" } }
    Component { id: punctType; Punct { entries: ":" } }
    Component { id: spyType; SignalSpy {} }

    TestCase {
        name: "Mouse"
        when: windowShown

        function make(type, properties) {
            var item = createTemporaryObject(type, root, properties || {});
            verify(item);
            waitForRendering(item);
            return item;
        }

        function spies(item) {
            var s = {};
            var names = ["pressed", "released", "clicked", "doubleClicked"];
            for (var i = 0; i < names.length; ++i)
                s[names[i]] = createTemporaryObject(spyType, root,
                                                    {target: item, signalName: names[i]});
            return s;
        }

        function args(spy, index) {
            var a = spy.signalArguments[index === undefined ? spy.count - 1 : index];
            return [a[0], a[1], a[2], a[3]];
        }

        function test_press_where_data() {
            return [
                // 10 twips right of CT's left end, not 40.
                {tag: "Ind, on CT", type: indType, at: [4, 1], twips: [10, 10]},
                // With CT hidden the press lands on the surface.
                {tag: "Ind, CT hidden", type: indType, props: {number: 1}, at: [4, 1],
                 twips: [40, 10]},
                {tag: "Ind, on RB", type: indType, at: [20, 30], twips: [20, 90]},
                // The dot's corner, 75 twips in, rounds to pixel 8, as on the widget.
                {tag: "Punct, on the upper dot", type: punctType, at: [9, 7], twips: [10, 10]},
                {tag: "Punct, the dash hidden", type: punctType, at: [3, 19], twips: [30, 190]},
                // From the second digit's own corner, not Num's.
                {tag: "Num, second digit", type: numType, at: [28, 20], twips: [10, 200]},
                {tag: "Num, a lit segment of it", type: numType, at: [46, 5], twips: [10, 20]},
                {tag: "Num, the gap", type: numType, at: [22, 20], twips: [220, 200]},
                {tag: "Sec, Ind3", type: secType, at: [91, 20], twips: [10, 200]},
                {tag: "Sec, its own surface", type: secType, at: [22, 5], twips: [220, 50]}];
        }

        function test_press_where(data) {
            var item = make(data.type, data.props || {});
            var s = spies(item);
            mousePress(item, data.at[0], data.at[1], Qt.LeftButton);
            compare(s.pressed.count, 1);
            compare(args(s.pressed), [1, 0, data.twips[0], data.twips[1]]);
            mouseRelease(item, data.at[0], data.at[1], Qt.LeftButton);
            compare(s.released.count, 1);
            compare(args(s.released), [1, 0, data.twips[0], data.twips[1]]);
            compare(s.clicked.count, 1);
            compare(args(s.clicked), [1, 0, data.twips[0], data.twips[1]]);
        }

        function test_buttons_and_modifiers_data() {
            return [{tag: "right, Shift Ctrl", button: Qt.RightButton,
                     modifiers: Qt.ShiftModifier | Qt.ControlModifier, bits: [2, 3], clicks: 1},
                    {tag: "middle, Alt", button: Qt.MiddleButton, modifiers: Qt.AltModifier,
                     bits: [4, 4], clicks: 0},
                    {tag: "left, Shift Alt", button: Qt.LeftButton,
                     modifiers: Qt.ShiftModifier | Qt.AltModifier,
                     bits: [1, 5], clicks: 1}];
        }

        function test_buttons_and_modifiers(data) {
            var item = make(indType);
            var s = spies(item);
            mouseClick(item, 4, 1, data.button, data.modifiers);
            compare(args(s.pressed), [data.bits[0], data.bits[1], 10, 10]);
            compare(args(s.released), [data.bits[0], data.bits[1], 10, 10]);
            // The middle button makes no click, as on the other faces.
            compare(s.clicked.count, data.clicks);
        }

        function test_colon_dots_raise_nothing() {
            var sec = make(secType);
            var s = spies(sec);
            mouseClick(sec, 55, 13);
            mouseClick(sec, 123, 27);
            compare([s.pressed.count, s.released.count, s.clicked.count], [0, 0, 0]);
        }

        function test_release_is_measured_from_the_pressed_element() {
            var ind = make(indType);
            var s = spies(ind);
            mousePress(ind, 4, 1);
            mouseMove(ind, 1, 10);
            mouseRelease(ind, 1, 10);
            // Still from CT's corner, where the press began.
            compare(args(s.released), [1, 0, -20, 100]);
            compare(s.clicked.count, 1);
        }

        function test_double_click() {
            var num = make(numType);
            var s = spies(num);
            mouseDoubleClickSequence(num, 28, 20);
            compare(s.doubleClicked.count, 1);
            compare(args(s.doubleClicked), [1, 0, 10, 200]);
            // The release that ends the double click makes no second click.
            compare(s.clicked.count, 1);
            compare(s.released.count, 2);
        }

        function test_scaled_and_centred() {
            // Three times its size: the same twips.
            var big = make(indType, {width: 63, height: 117});
            var s = spies(big);
            mouseClick(big, 12, 3);
            compare(args(s.pressed), [1, 0, 10, 10]);
            // Wider than its figure: the figure is centred, and the rest takes no input.
            var wide = make(indType, {width: 63, height: 39});
            var w = spies(wide);
            mouseClick(wide, 5, 5);
            compare(w.pressed.count, 0);
            mouseClick(wide, 25, 1);
            compare(args(w.pressed), [1, 0, 10, 10]);
        }
    }
}
