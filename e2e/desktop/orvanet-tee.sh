#!/usr/bin/env bash
# Lets a test read the shell's standard output when WebDriver starts it, and find the process to end it.
[ -n "${ORVANET_TEST_PIDFILE:-}" ] && echo $$ >"$ORVANET_TEST_PIDFILE"
exec "$(dirname "$0")/../../build/orvanet" "$@" >>"${ORVANET_TEST_STDOUT:-/dev/null}"
