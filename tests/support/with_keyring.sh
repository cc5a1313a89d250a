#!/bin/sh
# Runs a test program in a D-Bus session of its own, with an unlocked
# gnome-keyring serving the Secret Service in a temporary HOME. Exits 77
# (skipped) with a message when no such session can start here.
set -u
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "SKIPPED: dbus-run-session or gnome-keyring-daemon is missing, the keyring tests cannot run here."
  exit 77
fi
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  printf "kestrane-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || {
    echo "SKIPPED: the keyring daemon could not start in a D-Bus session here."
    exit 77
  }
  exec "$@"' keyring "$@"
