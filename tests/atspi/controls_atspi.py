"""The four controls as a screen reader reads them, on both faces: the widget face in the form
example (sevlit_form: Ind, Punct, Sec and a Num that counts down the seconds) and the QML face
in quick-clock (a running Sec, a Num counting down, a Punct and an Ind that follow it), and the
countdown of tilvo. Each control has a role that a screen reader presents (not "unknown"), its
name, what it shows as a person reads it through Text or Value, and no action it does not
perform; a change of Ind, Num and Punct reaches the bus as a text or value change; Sec and
tilvo's countdown, which change every second, are readable at any time but send no change at
each tick unless the program asks for it.

Not yet run by CI: the controls' new accessibility comes with their one model. Run it by hand
(dbus-run-session -- /usr/bin/python3 controls_atspi.py) or configure with
-DTILVO_ATSPI_CONTROLS=ON for the ctest entry controls_atspi."""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Desktop, Failure, describe  # noqa: E402

build = os.environ.get("TEST_BINARY_DIR") or os.path.join(os.path.dirname(__file__), "../../build")

# What each control is called when its program names it nothing, and what it shows as read.
MARKS = {"двоеточие", "точка", "тире", "запятая", "пробел"}
CONTROLS = {
    "Sevlit.Ind": ("Индикатор", lambda s: re.fullmatch(r"\d", s)),
    "Sevlit.Num": ("Число", lambda s: re.fullmatch(r"-?\d+", s)),
    "Sevlit.Punct": ("Знак", lambda s: s in MARKS),
    "Sevlit.Sec": ("Секундомер", lambda s: re.fullmatch(r"\d\d:\d\d:\d\d", s)),
}
# Roles that Qt's bridge has no counterpart for, or that say nothing of a display.
SILENT_ROLES = {"unknown", "invalid", "filler", "panel"}
CHANGE_EVENTS = ("object:text-changed:insert", "object:property-change:accessible-value")
# (program, its name on the bus, the controls that change each second and announce it,
#  those that change each second and do not).
FACES = [
    ("examples/sevlit_form", "sevlit_form", {"Sevlit.Num"}, {"Sevlit.Sec"}),
    ("bin/quick-clock", "quick-clock", {"Sevlit.Num", "Sevlit.Ind", "Sevlit.Punct"},
     {"Sevlit.Sec"}),
]


def shown(c):
    """What a client reads as the control's content: its text, else its value."""
    if "text" in c:
        return c["text"]
    if "value" in c:
        return f"{c['value']:g}"
    return None


def controls_of(d, app):
    found = {}
    for o in d.find(app):
        if o.description in CONTROLS and o.description not in found:
            found[o.description] = o
    return found


def all_controls(d, app):
    found = controls_of(d, app)
    return found if len(found) == len(CONTROLS) else None


def check_controls(d, face, found):
    for cls, (name, reads) in CONTROLS.items():
        o = found.get(cls)
        if not d.check(o is not None, f"{face}: {cls} is on the bus"):
            continue
        c = describe(o)
        d.check(c["role"] not in SILENT_ROLES, f"{face}: {cls} has a role a screen reader presents",
                f"role {c['role']!r}")
        d.check(c["name"] == name, f"{face}: {cls} is named {name!r}", f"name {c['name']!r}")
        text = shown(c)
        d.check(text is not None and reads(text), f"{face}: {cls} shows what it shows as read",
                f"text {c.get('text')!r}, value {c.get('value')!r}")
        d.check(not c.get("actions"), f"{face}: {cls} offers no action it does not perform",
                f"actions {c.get('actions')}")


def check_changes(d, face, found, announced, quiet, proc):
    d.clear_events()
    before = {cls: shown(describe(found[cls])) for cls in quiet if cls in found}
    d.pump(2.5)
    if proc.poll() is not None:
        raise Failure(f"{face} ended with status {proc.returncode}:\n" + d.log_of(proc))
    for cls in sorted(announced | quiet):
        o = found.get(cls)
        if o is None:
            continue
        heard = [e for e in d.events if e.type in CHANGE_EVENTS and e.source == o]
        if cls in announced:
            d.check(heard, f"{face}: a change of {cls} reaches the bus",
                    f"heard from it: {[e for e in d.events if e.source == o]}")
        else:
            now = shown(describe(o))
            d.check(now != before[cls], f"{face}: {cls} is readable as it runs",
                    f"{before[cls]!r} then {now!r}")
            d.check(not heard, f"{face}: {cls} sends no change at each tick",
                    f"{len(heard)} events")


def check_tilvo_countdown(d):
    home = tempfile.mkdtemp(prefix="controls-atspi-")
    os.environ["COMPONENT_REGISTRY"] = os.path.join(home, "registry.txt")
    subprocess.run([f"{build}/bin/regsvr", f"{build}/lib/Sevlit.ocx"], check=True,
                   capture_output=True)
    tilvo, app = d.start([f"{build}/bin/tilvo"], "tilvo")
    num = d.wait_find(app, "tilvo's countdown is on the bus", tilvo, description="Sevlit.Num")
    c = describe(num)
    d.check(c["role"] not in SILENT_ROLES,
            "tilvo: the countdown has a role a screen reader presents", f"role {c['role']!r}")
    d.check(bool(c["name"]), "tilvo: the countdown has a name")
    d.check(not c.get("actions"), "tilvo: the countdown offers no action",
            f"actions {c.get('actions')}")
    d.clear_events()
    first = shown(describe(num))
    d.pump(2.5)
    d.check(shown(describe(num)) != first, "tilvo: the countdown is readable as it runs")
    heard = [e for e in d.events if e.type in CHANGE_EVENTS and e.source == num]
    d.check(not heard, "tilvo: the countdown sends no change at each tick", f"{len(heard)} events")
    d.end(tilvo)


def main():
    with Desktop() as d:
        for path, name, announced, quiet in FACES:
            proc, app = d.start([f"{build}/{path}"], name)
            found = d.until(lambda: all_controls(d, app), d.wait,
                            f"{name}: the four controls are on the bus", proc)
            check_controls(d, name, found)
            check_changes(d, name, found, announced, quiet, proc)
            d.end(proc)
        check_tilvo_countdown(d)
        return d.finish()


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as f:
        print(f"FAIL: {f}")
        sys.exit(1)
