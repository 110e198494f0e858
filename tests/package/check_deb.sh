#!/usr/bin/env bash
# Builds the Debian package and checks it the way a technician meets it: its
# control fields and files, lintian, then the installed programs. As root (the
# CI machine) it installs the package with dpkg -i and removes it afterwards;
# otherwise, or when kt5530 is installed already, it unpacks it with dpkg -x.
# The installed window runs offscreen as an ordinary user with a scratch HOME:
# its settings must appear under $HOME/.config/kt5530/.
# Last line: "package: N passed, N failed"; the exit status is 1 on any failure.
set -uo pipefail
cd "$(dirname "$0")/../.."

passed=0 failed=0
check() {  # check NAME COMMAND...: runs the command, counts and prints the result
  local name=$1; shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1)); echo "PASS $name"
  else
    failed=$((failed + 1)); echo "FAIL $name"; sed 's/^/     /' "$work/out" | tail -n 20
  fi
}
stop() {  # stop PID: SIGTERM, as logout does; SIGKILL when it is still there after 5 s
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

work=$(mktemp -d)
installed_by_us=0
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$installed_by_us" = 1 ]; then dpkg -r kt5530 >/dev/null 2>&1; fi
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^project(kt5530 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=dist/kt5530_${version}_${arch}.deb

rm -f "$deb"
check "scripts/package-deb.sh builds $deb" bash -c "scripts/package-deb.sh && test -f '$deb'"
[ -f "$deb" ] || finish

field() { dpkg-deb -f "$deb" "$1"; }
has_dep() {  # has_dep FIELD PACKAGE: PACKAGE is named in FIELD
  field "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep -qx "$2"
}
check "control: Package kt5530, Version $version, Architecture $arch" \
  test "$(field Package) $(field Version) $(field Architecture)" = "kt5530 $version $arch"
check "control: Maintainer, Section, Description" \
  bash -c "dpkg-deb -f '$deb' Maintainer | grep -q '<.*@.*>' && test -n \"\$(dpkg-deb -f '$deb' Section)\" && dpkg-deb -f '$deb' Description | grep -q KT-5530"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n; do
  check "control: Depends on $lib" has_dep Depends "$lib"
done
check "control: a CJK font is recommended" has_dep Recommends fonts-wqy-microhei

dpkg-deb -c "$deb" | awk '{print $1, $NF}' | sed 's|\./|/|' >"$work/contents"
has_file() { grep -q "^$1 $2\$" "$work/contents"; }
for f in /usr/bin/kt5530 /usr/bin/kt5530ctl /usr/bin/kt5530-sim; do
  check "contents: $f, executable" has_file -rwxr-xr-x "$f"
done
for f in /usr/share/applications/kt5530.desktop /usr/share/icons/hicolor/48x48/apps/kt5530.png \
         /usr/share/icons/hicolor/scalable/apps/kt5530.svg /usr/share/man/man1/kt5530.1.gz \
         /usr/share/man/man1/kt5530ctl.1.gz /usr/share/man/man1/kt5530-sim.1.gz \
         /usr/share/doc/kt5530/copyright /usr/share/doc/kt5530/changelog.gz; do
  check "contents: $f" has_file -rw-r--r-- "$f"
done
dpkg-deb -e "$deb" "$work/control"
check "post-install notice names the dialout group" grep -q "usermod -aG dialout" "$work/control/postinst"

mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
check "programs are stripped" bash -c "file '$work'/x/usr/bin/* | grep -v ', stripped' | grep ELF && exit 1 || exit 0"
man_ok() {  # renders without a warning and shows the tool's own options
  local out
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >"$work/man.txt") && [ -z "$out" ] || { echo "$out"; return 1; }
  grep -q -- "$2" "$work/man.txt"
}
check "man page kt5530ctl(1) renders, with --port" man_ok "$work/x/usr/share/man/man1/kt5530ctl.1.gz" --port
check "man page kt5530-sim(1) renders, with --link" man_ok "$work/x/usr/share/man/man1/kt5530-sim.1.gz" --link
check "man page kt5530(1) renders, with dialout" man_ok "$work/x/usr/share/man/man1/kt5530.1.gz" dialout

lintian_ok() {
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
  cat "$work/lintian.txt"
  ! grep -q '^E:' "$work/lintian.txt"
}
check "lintian reports no error" lintian_ok
grep -E '^[WI]:' "$work/lintian.txt" | sed 's/^/     lintian: /'

# Install: dpkg -i where we may (and nothing of ours would be overwritten), else unpack.
root=$work/x
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W kt5530 >/dev/null 2>&1; then
  dpkg_install() {
    for _ in $(seq 60); do  # another dpkg or apt may hold the lock for a while
      if out=$(dpkg -i "$deb" 2>&1); then return 0; fi
      echo "$out" | grep -q 'lock' || { echo "$out"; return 1; }
      sleep 5
    done
    return 1
  }
  installed_by_us=1
  check "dpkg -i installs the package" dpkg_install
  root=""
  check "installed files belong to kt5530" bash -c "dpkg -S /usr/bin/kt5530ctl | grep -q '^kt5530:'"
else
  # An unpacked copy in a folder this user may write would count as portable.
  chmod a-w "$root/usr/bin"
fi

check "installed kt5530ctl --help" bash -c "'$root/usr/bin/kt5530ctl' --help | grep -q '^Usage: kt5530ctl'"
check "installed kt5530-sim --help" bash -c "'$root/usr/bin/kt5530-sim' --help | grep -q '^Usage: kt5530-sim'"

# The window as an ordinary user (root may write /usr/bin, so it would count
# as a portable copy there): run it as nobody when we are root.
home=$work/home
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
ini=$home/.config/kt5530/KT_5530.ini
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  "$root/usr/bin/kt5530" >"$work/window.log" 2>&1 &
app_pid=$!
window_up() {
  # The settings file is created at start; give the window a moment to settle.
  for _ in $(seq 100); do
    [ -f "$ini" ] && sleep 1 && kill -0 "$app_pid" && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "the window ended by itself"; cat "$work/window.log"; return 1; }
    sleep 0.1
  done
  echo "no settings file after 10 s"; ls -laR "$home"; cat "$work/window.log"; return 1
}
check "installed window starts; settings file in \$HOME/.config/kt5530/" window_up
stop "$app_pid"
app_pid=""
check "nothing written beside the installed executable" test ! -e "$root/usr/bin/KT_5530.ini"
settings_ok() {  # SIGTERM ends the window as its exit button does: the defaults are written back
  [ "$(wc -l <"$ini")" -eq 34 ] && grep -qx 'PCCom=COM1' "$ini" && grep -qx 'FloatFormat=0' "$ini" || { cat "$ini"; return 1; }
}
check "settings file holds the defaults after SIGTERM" settings_ok
check "nothing printed at start" bash -c "! grep -v -e 'XDG_RUNTIME_DIR' -e '^\$' '$work/window.log'"

# Offscreen, a message box cannot be seen from outside; on a virtual X display
# it can: a top-level window captioned and classed with the program's name,
# where the main window has its own title.
Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
boxes_on_display() {  # boxes_on_display HOME: message boxes up once the window has started
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$1" DISPLAY="$display" LANG=C.UTF-8 \
    "$root/usr/bin/kt5530" >/dev/null 2>&1 &
  local pid=$! n
  for _ in $(seq 100); do  # the main window or a box is up
    xwininfo -display "$display" -root -children 2>/dev/null | grep -q '("kt5530" "kt5530")' && break
    sleep 0.1
  done
  sleep 1
  n=$(xwininfo -display "$display" -root -children 2>/dev/null | grep -c '"kt5530": ("kt5530" "kt5530")')
  stop "$pid" >/dev/null
  echo "$n"
}
no_box() { local n; n=$(boxes_on_display "$home"); echo "$n boxes"; [ "$n" = 0 ]; }
box_without_folders() { local n; n=$(boxes_on_display /nonexistent); echo "$n boxes"; [ "$n" -ge 1 ]; }
check "installed window on an X display, second start: no message box" no_box
check "same with no writable folder at all: the settings box appears" box_without_folders
kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""

if [ "$installed_by_us" = 1 ]; then
  dpkg_remove() { dpkg -r kt5530 >/dev/null && ! test -e /usr/bin/kt5530; }
  check "dpkg -r removes it again" dpkg_remove
  installed_by_us=0
fi
finish
