#!/usr/bin/env bash
# Runs the secure store's tests against the real Secret Service: gnome-keyring, unlocked, in a private D-Bus
# session with a throw-away HOME, so no prompt appears and no real keyring is touched.
#   e2e/desktop/real-vault.sh [build folder, default build/desktop]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build/desktop}" && pwd)"
tests="$build/orvanet_tests"
tool="$build/store_crash_writer"
for f in "$tests" "$tool"; do
  [[ -x "$f" ]] || { echo "missing $f: build desktop/ first" >&2; exit 1; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

export ORVANET_REAL_VAULT=1 ORVANET_STORE_TOOL="$tool" ORVANET_STORE_CRASH_WRITER="$tool"
# The bus daemon and what it starts (the keyring's prompter, which finds no display here, at every locked read)
# write to their stderr; the tests keep the real one on descriptor 3. Passing tests print only their figures.
exec 3>&2
exec dbus-run-session -- bash -c '
  set -euo pipefail
  exec 2>&3 3>&-
  printf x | gnome-keyring-daemon --unlock >/dev/null 2>&1 || { echo "gnome-keyring would not unlock" >&2; exit 1; }
  gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1 || { echo "gnome-keyring would not start" >&2; exit 1; }
  "$0" --gtest_brief=1 --gtest_filter="*StoreCommands*:*VaultContract*"
  node --test --test-reporter=spec "$1"
  # Locks the collection for good, so it comes last.
  "$0" --gtest_brief=1 --gtest_filter="*LockedVault*"
' "$tests" "$here/store-format.test.mjs" 2>/dev/null
