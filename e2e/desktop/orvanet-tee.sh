#!/usr/bin/env bash
# Lets a test read the shell's standard output when WebDriver starts it, and find the process to end it.
# ORVANET_TEST_PROGRAM names another build of the program to start (the built one by default). ORVANET_TEST_ENTRY
# starts the program instead through that desktop entry's Exec line, as a desktop's menu does (the arguments fill
# the entry's %u).
[ -n "${ORVANET_TEST_PIDFILE:-}" ] && echo $$ >"$ORVANET_TEST_PIDFILE"
if [ -n "${ORVANET_TEST_ENTRY:-}" ]; then
  exec /usr/bin/python3 "$(dirname "$0")/launch_entry.py" "$ORVANET_TEST_ENTRY" --wait \
    ${ORVANET_TEST_PIDFILE:+--pidfile "$ORVANET_TEST_PIDFILE"} "$@" >>"${ORVANET_TEST_STDOUT:-/dev/null}"
fi
exec "${ORVANET_TEST_PROGRAM:-$(dirname "$0")/../../build/orvanet}" "$@" >>"${ORVANET_TEST_STDOUT:-/dev/null}"
