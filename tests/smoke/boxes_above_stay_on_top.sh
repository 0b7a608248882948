#!/usr/bin/env bash
# With a window manager: while the block window stays on top, the boxes and
# dialogs the program opens (from the block window and from the main
# window) stand above it, never hidden beneath it.
set -euo pipefail
zedora=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export ZEDORA_WORKSPACE=$work/ws
export ZEDORA_COMPUTERNAME=OBEN
export XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
for tool in xdotool xprop openbox; do
  command -v $tool >/dev/null || { echo "$tool fehlt"; exit 1; }
done

fail() { echo "FEHLER: $*" >&2; exit 1; }

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  waitfor() { for i in $(seq 1 100); do xdotool search --name "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; echo "kein Fenster $1"; return 1; }
  # The window on top of the stacking order the window manager keeps.
  topmost() {
    local ids; ids=$(xprop -root _NET_CLIENT_LIST_STACKING | sed "s/.*# //; s/,//g")
    xprop -id "${ids##* }" _NET_WM_NAME | sed "s/^[^\"]*\"//; s/\"$//"
  }
  openbox & sleep 1
  "$0" & program=$!
  waitfor "^Zedora" || exit 1
  sleep 3
  xdotool key F3
  waitfor "^Textbausteindatei" || exit 1
  sleep 1
  # From the block window: its delete question.
  xdotool key alt+b; sleep 0.5; xdotool key Down Down Down Return
  waitfor "^Bestätigen" || exit 1
  sleep 0.5
  [ "$(topmost)" = "Bestätigen" ] || { echo "delete question under $(topmost)"; exit 1; }
  xdotool key Escape; sleep 0.5
  # From the main window: the global change refused on the name column.
  xdotool windowactivate --sync "$(xdotool search --name "^Zedora [0-9]" | head -1)"; sleep 0.5
  xdotool key F5
  waitfor "^Fehler|^Suchen und Ersetzen" || exit 1
  sleep 0.5
  case "$(topmost)" in
    Fehler|Suchen*) ;;
    *) echo "main window box under $(topmost)"; exit 1 ;;
  esac
  xdotool key Escape; sleep 0.5
  kill -TERM $program; wait $program
' "$zedora" || fail "a box stood beneath the window kept on top"
echo "boxes above stay-on-top windows: 1 passed, 0 failed"
