"""A desktop of its own for the screen-reader tests: Xvfb with openbox, a private session bus
(the caller runs under dbus-run-session), the accessibility bus and its registry, and programs
started with Qt's accessibility on, read through pyatspi as a screen reader reads them.

    with Desktop() as d:
        proc, app = d.start([tilvo], "tilvo")   # once the program is on the bus
        event = d.wait_event(lambda e: e.type == "window:activate", "tilvo's window opens")
        d.check(describe(event.source)["role"] == "dialog", "read as a dialog")
        return d.finish()

Every wait has a timeout and says what it waited for; a program that ends meanwhile is reported
with what it printed. Leaving the block ends every process started, the display's included.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A child that outlived a killed test would hold its display or its bus.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    os.setsid()


class Failure(Exception):
    """The test cannot go on; the message says why."""


def run(main):
    """Ends the program with main's status, or with 1 and the reason where a Failure stopped it."""
    try:
        sys.exit(main())
    except Failure as f:
        print(f"FAIL: {f}")
        sys.exit(1)


class Desktop:
    # The events a screen reader listens for. Qt sends only what a client has asked for, so the
    # listener is registered before any program starts; and a value change only to a client that
    # asked for it by name (a plain "object:property-change" does not bring it).
    EVENTS = ["window:activate", "object:state-changed", "object:text-changed", "focus:",
              "object:property-change:accessible-name",
              "object:property-change:accessible-description",
              "object:property-change:accessible-value"]
    LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]

    def __init__(self, wait=20.0):
        self.wait = wait  # seconds, for anything to come
        self.children = []
        self.events = []
        self.fails = 0
        self.tmp = tempfile.mkdtemp(prefix="atspi-")

    # ---- Setting up and tearing down

    def __enter__(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise Failure("no session bus: run under dbus-run-session")
        os.environ["XDG_RUNTIME_DIR"] = self.tmp  # private, as a session's own is
        os.chmod(self.tmp, 0o700)
        try:
            self._start_display()
            self._start_accessibility_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self.children):
            self.end(p)
        self.children.clear()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def _spawn(self, argv, what, **kw):
        name = f"{len(self.children)}-{os.path.basename(argv[0])}.log"
        log = open(os.path.join(self.tmp, name), "w+")
        try:
            p = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent, **kw)
        except OSError as e:
            log.close()
            raise Failure(f"cannot start {what} ({argv[0]}): {e}")
        p.log, p.what = log, what
        self.children.append(p)
        return p

    def end(self, p):
        """Ends a process started here, with all of its own (its process group)."""
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
                p.wait(3)
            except ProcessLookupError:
                pass
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        if not p.log.closed:
            p.log.close()

    def log_of(self, p):
        if p.log.closed:
            return ""
        p.log.flush()
        p.log.seek(0)
        return p.log.read()

    def until(self, done, seconds, what, proc=None):
        """done()'s first true value, within seconds; else a Failure naming what."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = done()
            if value:
                return value
            if proc is not None and proc.poll() is not None:
                raise Failure(f"{what}: {proc.what} ended with status {proc.returncode}:\n"
                              + self.log_of(proc))
            self.pump(0.05)
        said = f"; {proc.what} said:\n{self.log_of(proc)}" if proc is not None else ""
        raise Failure(f"{what}: not within {seconds:g} s{said}")

    def _start_display(self):
        for tool in ("Xvfb", "openbox", "xprop"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (run scripts/setup.sh)")
        # Xvfb picks a free display and writes its number to the pipe once it listens.
        r, w = os.pipe()
        x = self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], "Xvfb", pass_fds=(w,))
        os.close(w)
        number, end = b"", time.monotonic() + self.wait
        while not number.endswith(b"\n") and time.monotonic() < end:
            if not select.select([r], [], [], max(0, end - time.monotonic()))[0]:
                break
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise Failure("Xvfb gave no display:\n" + self.log_of(x))
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        wm = self._spawn(["openbox"], "openbox")

        def wm_up():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                 capture_output=True).stdout
            return b"window id" in out
        self.until(wm_up, self.wait, "openbox takes the display", wm)

    def _start_accessibility_bus(self):
        launcher = next((p for p in self.LAUNCHERS if os.path.exists(p)), None)
        if launcher is None:
            raise Failure("at-spi-bus-launcher is missing (Debian: at-spi2-core; "
                          "run scripts/setup.sh)")
        bus = self._spawn([launcher, "--launch-immediately"], "at-spi-bus-launcher")

        def address():
            out = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                  "--dest=org.a11y.Bus", "/org/a11y/bus",
                                  "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            return out.returncode == 0 and out.stdout.strip()
        self.until(address, self.wait, "the accessibility bus comes up", bus)
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            import pyatspi
            from gi.repository import GLib
        except (ImportError, ValueError) as e:
            raise Failure("pyatspi is not installed (Debian: python3-pyatspi; "
                          f"run scripts/setup.sh): {e}")
        self.pyatspi, self.glib = pyatspi, GLib
        self._listener = lambda event: self.events.append(Event(event))
        for kind in self.EVENTS:
            pyatspi.Registry.registerEventListener(self._listener, kind)
        # The registry is activated on the accessibility bus by the first call.
        self.until(lambda: pyatspi.Registry.getDesktop(0) is not None, self.wait,
                   "the registry answers", bus)

    # ---- Programs

    def start(self, argv, name, env=None):
        """Starts a program with Qt's accessibility on; returns (process, its application
        object) once it is on the bus."""
        e = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                 **(env or {}))
        e.pop("NO_AT_BRIDGE", None)
        p = self._spawn(argv, name, env=e)
        app = self.until(lambda: self.application(name, p.pid), self.wait,
                         f"{name} appears on the bus", p)
        return p, app

    def application(self, name, pid=None):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and (app.name == name or app.get_process_id() == pid):
                    return app
            except Exception:  # an application leaving the bus meanwhile
                continue
        return None

    def wait_exit(self, p, seconds):
        self.until(lambda: p.poll() is not None, seconds, f"{p.what} ends")
        return p.returncode

    # ---- Reading

    def pump(self, seconds):
        """Lets the events come in for a while."""
        if not hasattr(self, "glib"):
            time.sleep(seconds)
            return
        ctx = self.glib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while ctx.pending():
                ctx.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait_event(self, match, what, seconds=None, proc=None):
        """The first event heard (since the last clear_events()) for which match(event) holds."""
        return self.until(lambda: next((e for e in self.events if match(e)), None),
                          seconds or self.wait, what, proc)

    def clear_events(self):
        self.pump(0.1)
        self.events.clear()

    def find(self, root, showing=False, **want):
        """The objects under root (root too) whose role, name, ... (describe()) are those asked
        for; with showing=True only those on the screen."""
        found = []
        for o in walk(root):
            d = describe(o)
            if all(d.get(k) == v for k, v in want.items()) and (not showing
                                                                 or "showing" in d["states"]):
                found.append(o)
        return found

    def wait_find(self, root, what, proc=None, **want):
        return self.until(lambda: (self.find(root, **want) or [None])[0], self.wait, what, proc)

    # ---- Checks

    def check(self, ok, what, detail=""):
        if ok:
            print(f"ok: {what}")
        else:
            self.fails += 1
            print(f"FAIL: {what}" + (f" ({detail})" if detail else ""))
        sys.stdout.flush()
        return ok

    def finish(self):
        if self.fails:
            print(f"{self.fails} check(s) failed")
            return 1
        print("all checks passed")
        return 0


class Event:
    """What is kept of an event heard: pyatspi's own object is valid in the callback only."""

    def __init__(self, e):
        self.type = str(e.type)
        self.detail1, self.detail2 = e.detail1, e.detail2
        self.any_data = e.any_data
        self.source = e.source
        try:
            self.source_role, self.source_name = e.source.getRoleName(), e.source.name
        except Exception:  # a source gone already
            self.source_role = self.source_name = None

    def __repr__(self):
        return (f"{self.type}({self.detail1}, {self.detail2}, {self.any_data!r})"
                f" from {self.source_role} {self.source_name!r}")


def walk(root):
    yield root
    try:
        n = root.childCount
    except Exception:
        return
    for i in range(n):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child)


def describe(o):
    """What a client reads of one object: role, name, description, states, interfaces, and its
    text, value and actions where it has those interfaces."""
    d = {"role": o.getRoleName(), "name": o.name, "description": o.description,
         "interfaces": set(), "states": set()}
    try:
        d["interfaces"] = set(o.get_interfaces())
        d["states"] = {s.value_nick for s in o.getState().getStates()}
    except Exception:
        pass
    if "Text" in d["interfaces"]:
        d["text"] = o.queryText().getText(0, -1)
    if "Value" in d["interfaces"]:
        d["value"] = o.queryValue().currentValue
    if "Action" in d["interfaces"]:
        a = o.queryAction()
        d["actions"] = [a.getName(i) for i in range(a.nActions)]
    return d
