// What a grabbed figure shows, read from its pixels at 10 twips a pixel: each segment's middle
// point lit or not, decoded to the digit it makes.
.pragma library

// CT CM CB LT LB RT RB: the middle of each segment, in pixels from the digit's corner.
var segmentMiddles = [[10, 1], [10, 19], [10, 37], [1, 10], [1, 28], [19, 10], [19, 28]];
var digits = {
    "1011111": "0", "0000011": "1", "1110110": "2", "1110011": "3", "0101011": "4",
    "1111001": "5", "1111101": "6", "1000011": "7", "1111111": "8", "1111011": "9",
    "0000000": " "
};

function same(a, b) {
    return Math.abs(a.r - b.r) < 0.01 && Math.abs(a.g - b.g) < 0.01 && Math.abs(a.b - b.b) < 0.01;
}

// The segments lit, as seven 0s and 1s, of the digit whose corner is at left, top.
function segments(image, left, top, lit) {
    var s = "";
    for (var i = 0; i < segmentMiddles.length; ++i)
        s += same(image.pixel(left + segmentMiddles[i][0], top + segmentMiddles[i][1]), lit)
                ? "1" : "0";
    return s;
}

function digit(image, left, top, lit) {
    var s = segments(image, left, top, lit);
    return s in digits ? digits[s] : "?" + s;
}

// A row of digits 27 pixels apart (Num).
function row(image, count, lit) {
    var s = "";
    for (var i = 0; i < count; ++i)
        s += digit(image, 27 * i, 0, lit);
    return s;
}

// hh:mm:ss on a stopwatch, with the colons if their dots are lit.
function clock(image, lit) {
    var lefts = [0, 24, 66, 90, 132, 156];
    var s = "";
    for (var i = 0; i < 6; ++i) {
        s += digit(image, lefts[i], 0, lit);
        if (i === 1 || i === 3)
            s += same(image.pixel(lefts[i] + 33, 15), lit) &&
                    same(image.pixel(lefts[i] + 33, 27), lit) ? ":" : "?";
    }
    return s;
}

// TT DM TB ZB of a punctuation mark, as four 0s and 1s.
function marks(image, lit) {
    var middles = [[10, 9], [10, 19], [10, 27], [12, 33]];
    var s = "";
    for (var i = 0; i < middles.length; ++i)
        s += same(image.pixel(middles[i][0], middles[i][1]), lit) ? "1" : "0";
    return s;
}
