#!/usr/bin/env bash
# Shows kt5530.exe under Wine on a virtual X display and saves a picture of
# its window to build-windows/screenshot-windows.png, or to the file given
# (the README's picture is a copy of it in docs/). Builds the Windows
# programs first when they are missing (scripts/build-windows.sh).
# Wine draws with its own theme and the WenQuanYi font in place of the
# Windows fonts; see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build-windows/screenshot-windows.png}
[ -f build-windows/kt5530.exe ] || scripts/build-windows.sh

# The settings file lives beside the executable: run a copy in a scratch
# folder so the picture shows the defaults.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build-windows/kt5530.exe "$work/"
mkdir -p "$(dirname "$out")"

cat >"$work/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
root=$1 work=$2 out=$3
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
wineboot -i </dev/null >/dev/null 2>&1 || true
wine regedit /S "$(winepath -w "$root/scripts/wine-display.reg")" </dev/null >/dev/null 2>&1
wineserver -w
wine "$work/kt5530.exe" </dev/null >"$work/kt5530.log" 2>&1 &
trap 'wineserver -k 2>/dev/null || true' EXIT
id=""
for _ in $(seq 150); do
    id=$(xwininfo -root -children 2>/dev/null | awk '/KT-5530参数配置软件/ { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable" && break
    id=""
    sleep 0.2
done
[ -n "$id" ] || { echo "the window did not appear" >&2; cat "$work/kt5530.log" >&2; exit 1; }
sleep 2   # first paint of every control
import -window "$id" "$out"
INNER
chmod +x "$work/shoot.sh"

xvfb-run -a --server-args="-screen 0 1280x900x24 -dpi 96" "$work/shoot.sh" "$root" "$work" "$out"
echo "saved $out"
