#!/usr/bin/env bash
# Runs the Windows test programs (build-windows/) under Wine and prints
# ctest's summary line. The serial tests need a peer on the Linux side: the
# Linux gateway simulator (build/kt5530-sim) on pseudo-terminals, and a socat
# pair of pseudo-terminals for two Windows programs to talk through. Each is
# registered as a COM port (HKLM\Software\Wine\Ports) before Wine's server
# starts, so that Wine creates the ports and lists them under SERIALCOMM:
#   COM5  kt5530-sim                    (reads and writes; block file kept)
#   COM6  kt5530-sim --silent           (no reply)
#   COM7  kt5530-sim --bad-trailer      (a reply with a broken trailer)
#   COM8  <-> COM9  socat pair          (kt5530-sim.exe <-> kt5530ctl.exe)
#   COM10 kt5530-sim --hang-up-after 1  (one answer, then the line is gone,
#                                        as an adapter pulled; one use a run)
# The window's tests draw on an Xvfb display started here, with the fonts and
# window settings of scripts/wine-display.reg in the prefix.
# One persistent Wine server serves the whole run; it is stopped at the end.
# Arguments go to ctest (-R win32.SessionEnd runs a few).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=${KT_LINUX_BUILD:-$root/build}
win_build=$root/build-windows
run=$win_build/wine-run
export WINEPREFIX=$win_build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8

pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# A server left running by an interrupted run would keep the old ports.
wineserver -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
rm -rf "$run" && mkdir -p "$run"

# Starts the Linux simulator with its arguments (its log in $run/TAG.log).
start_sim() {
  local tag=$1; shift
  "$linux_build/kt5530-sim" --verbose "$@" >"$run/$tag.out" 2>"$run/$tag.log" &
  pids+=($!)
}
# The pseudo-terminal a simulator printed.
sim_pty() {
  for _ in $(seq 200); do
    [ -s "$run/$1.out" ] && break
    sleep 0.05
  done
  head -n 1 "$run/$1.out"
}
start_sim sim5 --block-file "$run/block5.txt"
start_sim sim6 --silent
start_sim sim7 --bad-trailer
start_sim sim10 --hang-up-after 1
com5=$(sim_pty sim5) com6=$(sim_pty sim6) com7=$(sim_pty sim7) com10=$(sim_pty sim10)
socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$run/socat.log" &
pids+=($!)
for _ in $(seq 200); do
  [ "$(grep -c 'PTY is' "$run/socat.log" 2>/dev/null)" -ge 2 ] && break
  sleep 0.05
done
mapfile -t pair < <(sed -n 's/.*PTY is \(.*\)$/\1/p' "$run/socat.log")
for p in "$com5" "$com6" "$com7" "$com10" "${pair[0]:-}" "${pair[1]:-}"; do
  [ -c "$p" ] || { echo "wine-tests: a serial peer did not start ($p)" >&2; exit 1; }
done

# The old ports go, the new ones come; Wine reads them when its server starts.
{
  printf 'REGEDIT4\r\n\r\n[-HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
  printf '"COM5"="%s"\r\n"COM6"="%s"\r\n"COM7"="%s"\r\n"COM8"="%s"\r\n"COM9"="%s"\r\n"COM10"="%s"\r\n' \
    "$com5" "$com6" "$com7" "${pair[0]}" "${pair[1]}" "$com10"
} >"$run/ports.reg"
# The window's tests draw on a virtual display of their own.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$run/xvfb.display" 2>"$run/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$run/xvfb.display" ] && break
  sleep 0.05
done
[ -s "$run/xvfb.display" ] || { echo "wine-tests: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$run/xvfb.display")

wineserver -p0
wine reg import "$(winepath -w "$run/ports.reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
# The CJK font for the window's texts, and no window manager to wait for.
wine reg import "$(winepath -w "$root/scripts/wine-display.reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
wineserver -w

wineserver -p
# Wine's own services start with the first program and keep its standard
# streams: let that be one whose streams lead nowhere.
wine wineboot </dev/null >/dev/null 2>&1 || true

export KT_WINE_RUN_DIR=$run KT_LINUX_BUILD=$linux_build
export KT_COM_SIM=COM5 KT_COM_SILENT=COM6 KT_COM_BAD_TRAILER=COM7 KT_COM_PAIR_A=COM8 KT_COM_PAIR_B=COM9
export KT_COM_HANGS_UP=COM10
export KT_PTY_SIM=$com5 KT_PTY_PAIR_B=${pair[1]}
ctest --test-dir "$win_build" --output-on-failure -j"${KT_JOBS:-2}" "$@" </dev/null
