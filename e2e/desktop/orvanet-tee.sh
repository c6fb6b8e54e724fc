#!/usr/bin/env bash
# Lets a test read the shell's standard output when WebDriver starts it.
exec "$(dirname "$0")/../../build/orvanet" "$@" >>"${ORVANET_TEST_STDOUT:-/dev/null}"
