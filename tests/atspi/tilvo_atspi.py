"""tilvo as a screen reader hears it: each window, as it opens, is announced as a dialog named
by its heading whose description is what it shows (the law), with no key pressed; the window
titles stay as designed; "Закрыть" is a button pressed through its action, and tilvo then ends
with status 0."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Desktop, Failure, describe, run  # noqa: E402

build = os.environ.get("TEST_BINARY_DIR") or os.path.join(os.path.dirname(__file__), "../../build")
# What a screen reader reads of a window as it opens, text and all (a frame or a container is
# read by its name alone).
ANNOUNCED_ROLES = {"dialog", "alert", "notification"}


def activated(d, proc, what):
    e = d.wait_event(lambda e: e.type == "window:activate", what, proc=proc)
    d.clear_events()
    return e.source, e


def titled(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                         capture_output=True, text=True)
    return out.stdout.strip() != ""


def law_box(d, window):
    boxes = d.find(window, role="text", name="Закон")
    return boxes[0] if boxes else None


def heading_of(d, window):
    headings = d.find(window, role="heading", showing=True)
    return headings[0].name if headings else None


def check_announced(d, window, event, heading, text, title):
    w = describe(window)
    d.check(w["role"] in ANNOUNCED_ROLES,
            f"{title}: the window is announced as it opens (role {w['role']})")
    d.check(w["name"] == heading and event.any_data == heading,
            f"{title}: named by its heading {heading!r}",
            f"name {w['name']!r}, activation {event.any_data!r}")
    d.check(w["description"] == text, f"{title}: its description is what it shows",
            f"{w['description']!r} against {text!r}")
    d.check(titled(title), f"{title}: the window's title stays {title!r}")


def check_notified(d, proc, window, what):
    """A change while the window is open is heard at once: a notification of the window's, named
    and described as the window now is, shows (a screen reader speaks one as it appears)."""
    def notice(e):
        if e.type != "object:state-changed:showing" or e.detail1 != 1:
            return None
        c = describe(e.source)
        return c if c["role"] == "notification" else None
    found = d.until(lambda: next((c for c in map(notice, d.events) if c), None), d.wait,
                    f"{what}: a notification shows", proc)
    w = describe(window)
    d.check(found["name"] == w["name"] and found["description"] == w["description"],
            f"{what}: the notification says the window's heading and text",
            f"{found['name']!r}, {found['description']!r} against {w['name']!r}, "
            f"{w['description']!r}")


def press(d, root, name, proc):
    button = d.wait_find(root, f"the button {name!r} shows", proc,
                         role="push button", name=name, showing=True)
    actions = describe(button).get("actions", [])
    if not d.check("Press" in actions, f"{name!r} offers Press", f"actions {actions}"):
        raise Failure(f"cannot press {name!r}")
    button.queryAction().doAction(actions.index("Press"))


def main():
    home = tempfile.mkdtemp(prefix="tilvo-atspi-")
    os.environ["XDG_DATA_HOME"] = home
    os.environ["COMPONENT_REGISTRY"] = os.path.join(home, "registry.txt")
    reg = subprocess.run([f"{build}/bin/regsvr", f"{build}/lib/Sevlit.ocx"],
                         capture_output=True, text=True)
    if reg.returncode != 0:
        print("FAIL: regsvr registers Sevlit.ocx\n" + reg.stdout + reg.stderr)
        return 1
    with Desktop() as d:
        tilvo, app = d.start([f"{build}/bin/tilvo"], "tilvo")

        # 1. At start: the heading and the law, read as the window opens.
        main_window, event = activated(d, tilvo, "the main window is activated")
        box, heading = law_box(d, main_window), heading_of(d, main_window)
        if box is None or heading is None:
            raise Failure("the main window has no text box \"Закон\" or no heading")
        law = describe(box)["text"]
        d.check(bool(law), "the law's text box shows a law")
        check_announced(d, main_window, event, heading, law, "Form1")

        # Held open (a click in the text box, where Component puts it), "Закрыть" shows.
        x, y, w, h = box.queryComponent().getExtents(0)
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                       check=True)

        # 2. The extended window: no law until ">>", then the law drawn.
        box.queryEditableText().setTextContents("expand")
        extended, event = activated(d, tilvo, "the extended window is activated")
        d.check(heading_of(d, extended) == "Законы Тилво", "Form2: its heading is the program's")
        check_announced(d, extended, event, heading_of(d, extended), "", "Form2")
        d.clear_events()
        press(d, extended, ">>", tilvo)
        d.wait_event(lambda e: e.type == "object:property-change:accessible-description",
                     "a drawn law changes the window's description", proc=tilvo)
        drawn = describe(law_box(d, extended))["text"]
        d.check(describe(extended)["description"] == drawn and drawn,
                "Form2: after \">>\" its description is the law drawn")
        check_notified(d, tilvo, extended, "Form2 after \">>\"")

        # 3. The about window from the extended one: its menu, then the program page.
        law_box(d, extended).queryEditableText().setTextContents(" about ")
        about, event = activated(d, tilvo, "the about window is activated")
        menu = "О программе. Об авторе. Закрыть."
        check_announced(d, about, event, "Законы Тилво", menu, "About")
        d.clear_events()
        press(d, about, "О программе.", tilvo)
        d.wait_event(lambda e: e.type == "object:property-change:accessible-description",
                     "the program page changes the window's description", proc=tilvo)
        page, text = describe(about), d.find(about, role="text", showing=True)
        d.check(page["name"] == "Информация о программе." and text
                and page["description"] == describe(text[0])["text"],
                "About: the program page is read by its heading and text", f"{page['name']!r}")
        check_notified(d, tilvo, about, "About's program page")
        # The page's "Закрыть." goes back to the menu, the menu's closes the window.
        press(d, about, "Закрыть.", tilvo)
        d.until(lambda: describe(about)["description"] == menu, d.wait,
                "back at the menu, it is read again", tilvo)
        press(d, about, "Закрыть.", tilvo)
        d.until(lambda: "showing" in describe(main_window)["states"], d.wait,
                "the main window comes back", tilvo)

        # 4. "Закрыть" ends tilvo.
        press(d, main_window, "Закрыть", tilvo)
        status = d.wait_exit(tilvo, 20)
        d.check(status == 0,
                f"pressed through its action, \"Закрыть\" ends tilvo with status 0 (got {status})")
        return d.finish()


if __name__ == "__main__":
    run(main)
