#!/usr/bin/env bash
# The automation server as a client of another process meets it: runs under
# its own session bus (dbus-run-session), starts "orvia --headless
# -FORCESERVER" in a private home, waits for the bus name, makes a root
# object and checks that it belongs to the connection that made it, and that
# the program (single use) gave the service's name up after that client.
#
# Usage: automation_dbus_test.sh <orvia program>
set -euo pipefail
orvia="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "automation_dbus_test: $*" >&2; exit 1; }

mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/run" ORVIA_REGISTRY="$work/config/orvia.reg" \
       QT_QPA_PLATFORM=offscreen EGL_PLATFORM=surfaceless
case "${DBUS_SESSION_BUS_ADDRESS:-}" in
  unix:*) ;;
  *) fail "no local session bus (run under dbus-run-session)" ;;
esac

"$orvia" --headless -FORCESERVER >"$work/orvia.out" 2>&1 &
pid=$!

owned=""
for _ in $(seq 1 600); do
  if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
       --method org.freedesktop.DBus.NameHasOwner Orvia.OrviaServer 2>/dev/null | grep -q true; then
    owned=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/orvia.out" >&2; fail "orvia ended before it served"; }
  sleep 0.1
done
[ -n "$owned" ] || fail "Orvia.OrviaServer never appeared on the bus"

# A single-use program (the default) gives the service's name up after its
# first client: every call goes to its unique name.
server="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetNameOwner Orvia.OrviaServer | sed -n "s/^('\(.*\)',)$/\1/p")"
case "$server" in
  :*) ;;
  *) fail "no unique name behind Orvia.OrviaServer: '$server'" ;;
esac
call() { gdbus call --session --dest "$server" "$@"; }

root="$(call --object-path /Orvia --method Orvia.Server.CreateObject)"
path="$(printf '%s' "$root" | sed -n "s/^(objectpath '\(.*\)',)$/\1/p")"
case "$path" in
  /Orvia/Object/*) ;;
  *) fail "CreateObject answered '$root'" ;;
esac

if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
     --method org.freedesktop.DBus.NameHasOwner Orvia.OrviaServer | grep -q true; then
  fail "the single-use program kept Orvia.OrviaServer after its first client"
fi

# Each gdbus call is a connection of its own: the object belonged to the
# connection that made it, which has left the bus, so the server released it
# and another connection cannot reach it. (Calls on one connection are the
# server's own test, tests/automation/AutomationServerTest.cpp.)
if gone="$(call --object-path "$path" --method Orvia.Dispatch.GetIDsOfNames '["status","Parameter"]' 2>&1)"; then
  fail "another connection reached the object: '$gone'"
fi
printf '%s' "$gone" | grep -q "UnknownObject" || fail "another connection failed with '$gone'"

if wrong="$(call --object-path /Orvia --method Orvia.Server.NoSuchCall 2>&1)"; then
  fail "an unknown call was answered '$wrong'"
fi
printf '%s' "$wrong" | grep -q "UnknownMethod" || fail "an unknown call failed with '$wrong'"
echo "automation_dbus_test: passed"
