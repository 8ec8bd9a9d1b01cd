#!/usr/bin/env bash
# Draws docs/browser.svg, the picture of the README: the browser screen of
# the demo BBS as the program shows it in a terminal (tmux, 80 x 25), its
# cells turned into an SVG by scripts/screen_svg.py (python3's standard
# library only). Needs tmux and python3 beside what the viewer needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
for tool in tmux python3; do
  command -v "$tool" >/dev/null || {
    echo "Please install $tool" >&2
    exit 1
  }
done
build=${VX2_DEMO_BUILD:-build-demo}
cmake -S . -B "$build" -G Ninja -DVX2_TESTS=OFF >/dev/null
cmake --build "$build"
out=${1:-docs/browser.svg}

work=$(mktemp -d)
socket=vx2shot$$
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
printf '%s\n' "set-option -g status off" "set-option -g escape-time 10" \
  "set-option -g default-terminal tmux-256color" >"$work/tmux.conf"
"$build/tools/mkdemo/vx2mkdemo" "$work/demo" >/dev/null

# Waits until the screen shows the text (for up to 30 seconds).
wait_for() {
  for _ in $(seq 300); do
    tmux_ capture-pane -p | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "The screen never showed: $1" >&2
  tmux_ capture-pane -p >&2
  exit 1
}

tmux_ new-session -d -x 80 -y 25 -c "$work/demo" \
  "env LANG=C.UTF-8 TERM=tmux-256color $PWD/$build/vexa2; sleep 30"
wait_for "Use cursor pad keys to select packet"
tmux_ send-keys Enter  # P1.NET, the first packet of the list
wait_for "Use cursor pad keys to step through packet"
tmux_ capture-pane -p -e >"$work/screen"
python3 scripts/screen_svg.py 80 25 <"$work/screen" >"$out"
echo "Wrote $out"
