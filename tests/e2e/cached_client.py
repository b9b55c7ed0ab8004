#!/usr/bin/python3
"""An assistive client that keeps what it is told, as Orca does: it runs libatspi's event loop with
listeners registered, so libatspi caches each control's states and from then on changes them only
as the application's events tell. It finds the game's window ("Kelvarn"), reads every control of
it once (the cache then holds them as the title screen shows them), says "ready" and answers
commands on its standard input, one a line:

    expect NAME     "ok NAME" once the control named NAME is visible and showing in the cache,
                    or after 60 s "no NAME: STATES"
    hidden NAME     "ok NAME" when the control is neither visible nor showing, else "no ..."
    quit

Run with Debian's python3, whose gi and Atspi come with the orca package.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WINDOW = "Kelvarn"
window = None


def say(text):
    print(text, flush=True)


def children(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield child


def find_window():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        for top in children(app):
            if top.get_name() == WINDOW:
                return top
    return None


def control(name):
    for child in children(window):
        if child.get_name() == name:
            return child
    return None


def states(accessible):
    state_set = accessible.get_state_set()
    return (state_set.contains(Atspi.StateType.VISIBLE),
            state_set.contains(Atspi.StateType.SHOWING))


def describe(name, found):
    if found is None:
        return "no %s: not found among %s" % (name, [c.get_name() for c in children(window)])
    visible, showing = states(found)
    return "no %s: visible %s, showing %s" % (name, visible, showing)


def expect(name):
    deadline = GLib.get_monotonic_time() + 60 * 1000000

    def poll():
        found = control(name)
        if found is not None and states(found) == (True, True):
            say("ok " + name)
            return False
        if GLib.get_monotonic_time() > deadline:
            say(describe(name, found))
            return False
        return True

    if poll():
        GLib.timeout_add(100, poll)


def command(_source, _condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        Atspi.event_quit()
        return False
    verb, _, name = line.strip().partition(" ")
    if verb == "expect":
        expect(name)
    elif verb == "hidden":
        found = control(name)
        ok = found is not None and states(found) == (False, False)
        say("ok " + name if ok else describe(name, found))
    else:
        say("no such command: " + line.strip())
    return True


def look_for_window():
    global window
    window = find_window()
    if window is None:
        return True
    # Every control read once: from here on the cache answers.
    for child in children(window):
        child.get_name()
        states(child)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    say("ready")
    return False


def main():
    Atspi.init()
    listener = Atspi.EventListener.new(lambda event: None)
    for kind in ("object:state-changed", "object:children-changed", "object:property-change",
                 "window:activate"):
        listener.register(kind)
    GLib.timeout_add(200, look_for_window)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
