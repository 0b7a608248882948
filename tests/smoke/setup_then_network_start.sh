#!/usr/bin/env bash
# An administrator prepares a shared folder with "zedora-cli setup"; the
# window started with /P: on it must work there, not fall back to the local
# workspace behind a warning.
set -euo pipefail
zedora=$1
cli=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export ZEDORA_WORKSPACE=$work/local
export ZEDORA_COMPUTERNAME=NETZ
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

fail() { echo "FEHLER: $*" >&2; exit 1; }

"$cli" setup --workspace "$work/shared" >/dev/null || fail "setup failed"
[ -f "$work/shared/ZEDORA.INI" ] || fail "setup wrote no ZEDORA.INI"
# A refused folder stops at a warning box; the timeout tells.
ZEDORA_QUIT_AFTER_START=1 timeout 60 xvfb-run -a "$zedora" "/P:$work/shared" || fail "the window did not accept /P: (warning box?)"
[ -f "$work/shared/ZDR-NETZ.ini" ] || fail "the window did not work in the shared folder"
[ ! -e "$work/local/ZDR-NETZ.ini" ] || fail "the window fell back to the local workspace"
echo "setup then network start: 1 passed, 0 failed"
