#!/usr/bin/env bash
# Shows the real window on a virtual X display and saves a picture of it to
# build/screenshot.png, or to the file given (the README's picture is a
# copy of it in docs/). With --english the window starts in English and the
# picture goes to build/screenshot-en.png unless a file is given:
#   scripts/screenshot.sh docs/screenshot.png
#   scripts/screenshot.sh --english docs/screenshot-en.png
# Needs xvfb, x11-utils and imagemagick (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}   # another build folder: BUILD_DIR=build-x scripts/screenshot.sh
language=zh
if [ "${1:-}" = "--english" ]; then
    language=en
    shift
fi
picture=screenshot.png
[ "$language" = en ] && picture=screenshot-en.png
out=${1:-$PWD/$build/$picture}

if [ ! -x "$build/kt5530" ]; then
    cmake -S . -B "$build" >/dev/null
    cmake --build "$build" -j2 --target kt5530
fi

# The settings file lives beside the executable: run a copy in a scratch
# folder so the picture shows the defaults and build/ is left as it was.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/kt5530" "$work/kt5530"
# The window's language is kept in that settings file; every other entry
# takes its default.
[ "$language" = en ] && printf 'Language=en\n' >"$work/KT_5530.ini"
mkdir -p "$(dirname "$out")"

cat >"$work/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
work=$1 out=$2
"$work/kt5530" >"$work/kt5530.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
# The window is the mapped top-level of class kt5530 that is larger than a
# message box would be; up to 30 seconds for it to appear.
id=""
for _ in $(seq 150); do
    id=$(xwininfo -root -children 2>/dev/null |
         awk '/"kt5530"/ { for (i = 2; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+[+-]/) {
                                split($i, g, "x"); if (g[1] + 0 >= 400) { print $1; exit } } }')
    [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable" && break
    id=""
    kill -0 "$pid" 2>/dev/null || { echo "kt5530 ended early:" >&2; cat "$work/kt5530.log" >&2; exit 1; }
    sleep 0.2
done
[ -n "$id" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1   # first paint of every control
import -window "$id" "$out"
INNER
chmod +x "$work/shoot.sh"

xvfb-run -a --server-args="-screen 0 1280x900x24 -dpi 96" "$work/shoot.sh" "$work" "$out"
echo "saved $out"
