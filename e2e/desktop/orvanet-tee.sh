#!/usr/bin/env bash
# Lets a test read the shell's standard output when WebDriver starts it, and find the process to end it.
# ORVANET_TEST_PROGRAM names another build of the program to start (the built one by default).
[ -n "${ORVANET_TEST_PIDFILE:-}" ] && echo $$ >"$ORVANET_TEST_PIDFILE"
exec "${ORVANET_TEST_PROGRAM:-$(dirname "$0")/../../build/orvanet}" "$@" >>"${ORVANET_TEST_STDOUT:-/dev/null}"
