#!/usr/bin/env bash
# Shows kt5530.exe under Wine on a virtual X display and saves a picture of
# its window to build-windows/screenshot-windows.png, or to the file given
# (the README's picture is a copy of it in docs/), and one of the window in
# English (Language=en in its settings file) beside it, named *-en.png.
# Builds the Windows programs first when they are missing
# (scripts/build-windows.sh).
# Wine draws with its own theme and the WenQuanYi font in place of the
# Windows fonts; see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build-windows/screenshot-windows.png}
out_en=${out%.png}-en.png
[ -f build-windows/kt5530.exe ] || scripts/build-windows.sh

# The settings file lives beside the executable: run copies in scratch
# folders so the pictures show the defaults, one of them in English.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/zh" "$work/en"
cp build-windows/kt5530.exe "$work/zh/"
cp build-windows/kt5530.exe "$work/en/"
printf 'Language=en\r\n' >"$work/en/KT_5530.ini"
mkdir -p "$(dirname "$out")"

cat >"$work/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
root=$1 work=$2 out=$3 out_en=$4
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
wineboot -i </dev/null >/dev/null 2>&1 || true
wine regedit /S "$(winepath -w "$root/scripts/wine-display.reg")" </dev/null >/dev/null 2>&1
wineserver -w
trap 'wineserver -k 2>/dev/null || true' EXIT
# Runs the copy in folder $1, waits for the window whose caption holds $2
# and saves its picture to $3; the program is ended afterwards.
shoot() {
    local folder=$1 caption=$2 picture=$3 id=""
    wine "$folder/kt5530.exe" </dev/null >"$folder/kt5530.log" 2>&1 &
    for _ in $(seq 150); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v c="$caption" 'index($0, c) { print $1; exit }')
        [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable" && break
        id=""
        sleep 0.2
    done
    [ -n "$id" ] || { echo "the window did not appear" >&2; cat "$folder/kt5530.log" >&2; exit 1; }
    sleep 2   # first paint of every control
    import -window "$id" "$picture"
    # Only this prefix's programs: the next window must stand alone.
    wineserver -k 2>/dev/null || true
    wineserver -w
}
shoot "$work/zh" "KT-5530参数配置软件" "$out"
shoot "$work/en" "KT-5530 Configuration Tool" "$out_en"
INNER
chmod +x "$work/shoot.sh"

xvfb-run -a --server-args="-screen 0 1280x900x24 -dpi 96" "$work/shoot.sh" "$root" "$work" "$out" "$out_en"
echo "saved $out and $out_en"
