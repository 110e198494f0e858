#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configuration window. When
# no serial adapter is attached, a simulated gateway is started as well and
# published as the port ttyKT0, so the window has something to talk to.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'EOT'
Usage: ./run.sh [--xvfb]

Builds the tool and starts its window. Without a USB serial adapter attached,
a simulated KT-5530 gateway runs on the virtual port ttyKT0 while the window
is open.

  --xvfb   run the window on a virtual X display (for machines without a
           desktop; nothing is shown on screen)
EOT
}

use_xvfb=0
for arg in "$@"; do
  case "$arg" in
    --xvfb) use_xvfb=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "run.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
. scripts/generator.sh
# Configured as test.sh configures build/ (the Debian package's settings), so
# that neither makes the other compile everything again.
mapfile -t config < <(scripts/deb-config.sh)
cmake -S . -B build "${config[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target kt5530 kt5530-sim kt5530ctl

launch=(build/kt5530)
if [ "$use_xvfb" -eq 1 ]; then
  launch=(xvfb-run -a build/kt5530)
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Start it from a desktop session, or use './run.sh --xvfb' to run it on a virtual display." >&2
  exit 1
fi

# A USB (or other hot-plugged) serial adapter means a gateway may be attached.
# Virtual ports (links to pseudo-terminals, tnt pairs) do not count, and
# neither do the built-in ttyS ports that most PCs and virtual machines have
# whether or not anything is plugged in.
adapter=""
while IFS= read -r name; do
  case "$name" in
    ""|tnt*|ttyS[0-9]*) continue ;;
  esac
  if [ -L "/dev/$name" ]; then
    case "$(readlink -f "/dev/$name")" in
      /dev/pts/*|/dev/ptmx) continue ;;
    esac
  fi
  adapter="$name"
  break
done < <(build/kt5530ctl ports 2>/dev/null || true)

if [ -n "$adapter" ]; then
  echo "Serial adapter found: $adapter. Choose it in the window and press 打开端口."
  exec "${launch[@]}"
fi

link=/dev/ttyKT0
sim_pid=""
linked_by_us=""
sim_out=$(mktemp)
sim_err=$(mktemp)

cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  # Remove the link only if it is still the one made here.
  if [ -n "$linked_by_us" ] && [ "$(readlink "$link" 2>/dev/null)" = "$linked_by_us" ]; then
    sudo rm -f "$link" || true
  fi
  rm -f "$sim_out" "$sim_err"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$(id -u)" -eq 0 ]; then
  build/kt5530-sim --link "$link" >"$sim_out" 2>"$sim_err" &
else
  build/kt5530-sim >"$sim_out" 2>"$sim_err" &
fi
sim_pid=$!

# The simulator's first line is the path of its pseudo-terminal.
for _ in $(seq 100); do
  [ -s "$sim_out" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
pty=$(head -n 1 "$sim_out" 2>/dev/null || true)
if [ -z "$pty" ]; then
  echo "run.sh: the gateway simulator did not start:" >&2
  cat "$sim_err" >&2
  exit 1
fi

if [ "$(id -u)" -ne 0 ]; then
  # Never replace a real device file that happens to carry the name.
  if [ -e "$link" ] && [ ! -L "$link" ]; then
    echo "run.sh: $link exists and is not a link; the simulated gateway stays on $pty only." >&2
    exit 1
  fi
  if ! sudo ln -sfn "$pty" "$link"; then
    echo "run.sh: could not publish the simulated gateway as $link (sudo refused)." >&2
    exit 1
  fi
  linked_by_us="$pty"
fi

echo "No serial adapter found: a simulated gateway is on ttyKT0 (choose it, press 打开端口, then 参数读取)."
set +e
"${launch[@]}"
status=$?
set -e
exit "$status"
