"""The four controls as a screen reader reads them, on both faces: the widget face in the form
example (sevlit_form: Ind, Punct, Sec and a Num that counts down the seconds) and the QML face
in quick-clock (a running Sec, a Num counting down, a Punct and an Ind that follow it), and the
countdown of tilvo. Each control is a label (a role that a screen reader presents, not
"unknown"), named by what it is unless the program names it, whose Text is what it shows as a
person reads it; it has no Value interface (Qt's bridge would add Increase and Decrease to one)
and no action. A change is announced as a text change where the program turned announcesChanges
on (sevlit_form's Num; quick-clock's Num, Punct and Ind); Sec and tilvo's countdown, which change
every second, leave it off: readable at any time, no change at each tick. README's paragraph on
what a screen reader user hears names the same role, names and texts.

Run by ctest as controls_atspi, or by hand: dbus-run-session -- /usr/bin/python3 controls_atspi.py"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Desktop, Failure, describe, run  # noqa: E402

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
# What each control is: a label, which a screen reader presents by its name and whose text it
# reads on review (a value interface would bring Increase and Decrease with it).
ROLE = "label"
CHANGE_EVENTS = ("object:text-changed:insert", "object:property-change:accessible-value")
# A change, as the controls announce it: the text that they now show, inserted.
TEXT_INSERTED = "object:text-changed:insert"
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
        d.check(c["role"] == ROLE and "Text" in c["interfaces"] and "Value" not in c["interfaces"],
                f"{face}: {cls} is a {ROLE} read through its Text, with no Value",
                f"role {c['role']!r}, interfaces {sorted(c['interfaces'])}")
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
            inserted = [str(e.any_data) for e in heard if e.type == TEXT_INSERTED]
            reads = CONTROLS[cls][1]
            d.check(bool(inserted) and all(reads(s) for s in inserted),
                    f"{face}: {cls} announces what it now shows as a text change",
                    f"inserted {inserted}, events {[e.type for e in heard]}")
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


def check_readme(d):
    """README's paragraph on what a screen reader user hears from the controls says what this
    test reads: the role, each control's name, and what it shows as read."""
    source = os.environ.get("TEST_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "../..")
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    heard = [p for p in paragraphs if p.startswith("What a screen reader user hears from the controls")]
    if not d.check(len(heard) == 1, "README: one paragraph says what is heard from the controls"):
        return
    text = " ".join(heard[0].split())
    for word in [f'"{ROLE}"', "announcesChanges"] + [f'"{n}"' for n, _ in CONTROLS.values()]:
        d.check(word in text, f"README: the paragraph says {word}")
    for example, cls in [("7", "Sevlit.Ind"), ("20", "Sevlit.Num"), ("двоеточие", "Sevlit.Punct"),
                         ("12:34:56", "Sevlit.Sec")]:
        d.check(f'"{example}"' in text and CONTROLS[cls][1](example),
                f"README: the paragraph gives {cls} as it reads, {example!r}")


def main():
    with Desktop() as d:
        check_readme(d)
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
    run(main)
