#!/usr/bin/python3
"""Starts a program the way a desktop's menu does: GIO reads the desktop entry and runs its Exec line.

Usage: launch_entry.py ENTRY [--action NAME] [--wait] [--pidfile FILE] [URI ...]
The URIs fill the entry's %u; --action runs one of the entry's desktop actions instead. With --wait it stays until
the program ends and exits with its status (WebDriver watches this process), writing the program's pid to FILE.
"""
import os
import sys

from gi.repository import Gio, GLib


def main():
    args = sys.argv[1:]
    entry = args.pop(0)
    action = None
    wait = False
    pidfile = None
    uris = []
    while args:
        a = args.pop(0)
        if a == "--action":
            action = args.pop(0)
        elif a == "--wait":
            wait = True
        elif a == "--pidfile":
            pidfile = args.pop(0)
        else:
            uris.append(a)
    info = Gio.DesktopAppInfo.new_from_filename(entry)
    if info is None:
        print(f"{entry}: not a desktop entry", file=sys.stderr)
        return 2
    context = Gio.AppLaunchContext()
    if action:
        info.launch_action(action, context)
        return 0
    pids = []
    flags = GLib.SpawnFlags.SEARCH_PATH
    if wait:
        flags |= GLib.SpawnFlags.DO_NOT_REAP_CHILD
    info.launch_uris_as_manager(uris, context, flags, None, None, lambda _info, pid, _data: pids.append(pid), None)
    if not wait:
        return 0
    pid = pids[0]
    if pidfile:
        with open(pidfile, "w", encoding="utf-8") as f:
            f.write(f"{pid}\n")
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())
