#!/usr/bin/env bash
# The installer under Wine, in a Wine prefix and on a virtual display of its
# own: a silent install for the current user, the installed window started
# and closed, a silent uninstall; then the same for all users. It runs
# build-windows/kt5530-setup-x64.exe, the shipped installer's script built as
# a 64-bit program: the shipped one is 32-bit and this machine has no 32-bit
# Wine. Wine runs every program with admin rights, so the refusal of an
# all-users install or uninstall without them is not shown here; nor are the
# installer's pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
setup=$root/build-windows/kt5530-setup-x64.exe
[ -f "$setup" ] || { echo "FAIL: $setup missing (run scripts/build-windows.sh)"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build-windows/CMakeCache.txt")

work=$(mktemp -d)
# No menu entries of the installed shortcut on the Linux desktop.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
export DISPLAY=:$(head -n 1 "$work/display")
wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -w

failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}
# A folder the prefix names by environment variable, as a Linux path.
unix_folder() {
  winepath -u "$(wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r')" 2>/dev/null
}
appdata=$(unix_folder APPDATA)
appdata=${appdata%/}
localappdata=$(unix_folder LOCALAPPDATA)
inst=${localappdata%/}/Programs/KT-5530
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/KT-5530参数配置软件.lnk"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\KT-5530'
settings=$appdata/kt5530/KT_5530.ini
programs=(kt5530.exe kt5530ctl.exe kt5530-sim.exe)

# The registration's values under HKCU or HKLM as "name"=value lines (reg
# export writes UTF-16).
registration() {
  rm -f "$work/key.reg"
  wine reg export "$1\\$key" "$(winepath -w "$work/key.reg")" /y </dev/null >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
}
has_line() { grep -qxF -- "$2" <<<"$1"; }
has_match() { grep -qx -- "$2" <<<"$1"; }

# Closes the window started as PID as the user closes it (WM_CLOSE to its
# windows), so that it writes its settings back; false when it had to be
# killed.
close_window() {
  local pid=$1
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || break
    wine taskkill /im kt5530.exe </dev/null >/dev/null 2>&1 || true
    sleep 1
  done
  if kill -0 "$pid" 2>/dev/null; then
    wine taskkill /f /im kt5530.exe </dev/null >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" 2>/dev/null || true
}

echo "== silent install =="
wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w
for f in "${programs[@]}" README.txt uninstall.exe kt5530.installed; do
  check "installed $f" test -f "$inst/$f"
done
for f in "${programs[@]}"; do
  check "$f is the stripped 64-bit program" cmp -s "$inst/$f" "$root/build-windows/stripped/$f"
done
check "Start-menu shortcut" test -f "$shortcut"
# The link names the installed program (its UTF-16 text read without the zero bytes).
winst=$(winepath -w "$inst" 2>/dev/null)
check "shortcut leads to the installed kt5530.exe" \
  grep -qaF "$winst\\kt5530.exe" < <(tr -d '\000' <"$shortcut" 2>/dev/null)
reg=$(registration HKCU)
esc=${winst//\\/\\\\}
check "registered DisplayName" has_line "$reg" '"DisplayName"="KT-5530参数配置软件"'
check "registered DisplayVersion" has_line "$reg" "\"DisplayVersion\"=\"$version\""
check "registered DisplayIcon" has_line "$reg" "\"DisplayIcon\"=\"$esc\\\\kt5530.exe,0\""
check "registered Publisher" has_line "$reg" '"Publisher"="KT网关开发组"'
check "registered UninstallString" has_line "$reg" "\"UninstallString\"=\"\\\"$esc\\\\uninstall.exe\\\"\""
check "registered QuietUninstallString" \
  has_line "$reg" "\"QuietUninstallString\"=\"\\\"$esc\\\\uninstall.exe\\\" /S\""
check "registered EstimatedSize" has_match "$reg" '"EstimatedSize"=dword:0*[1-9a-f][0-9a-f]*'

echo "== the installed window =="
# The install folder is writable here, as a per-user one is: the marker alone
# sends the settings to %APPDATA%\kt5530\.
wine "$inst/kt5530.exe" </dev/null >/dev/null 2>&1 &
program=$!
for _ in $(seq 600); do
  [ -d "$appdata/kt5530" ] && break
  sleep 0.1
done
check "the window made its settings folder %APPDATA%\\kt5530" test -d "$appdata/kt5530"
close_window "$program" || { echo "FAIL: the window did not close"; failed=1; }
check "settings written to %APPDATA%\\kt5530\\KT_5530.ini" test -s "$settings"
check "no settings beside the installed program" test ! -e "$inst/KT_5530.ini"

echo "== a running copy is neither replaced nor removed =="
# Every file of the install, the shortcut and the registration.
install_state() {
  (cd "$inst" && find . -type f -print0 | sort -z | xargs -0 md5sum) 2>/dev/null
  md5sum <"$shortcut" 2>/dev/null
  registration HKCU
}
# The programs started from the install, waited for until they run; the
# Linux pid of the one running in $running.
window_start() {  # kt5530.exe: the window, which holds the running mutex
  wine "$inst/kt5530.exe" </dev/null >/dev/null 2>&1 &
  running=$!
  for _ in $(seq 600); do
    xwininfo -root -children 2>/dev/null | grep -qiF '"kt5530.exe"' && return 0
    sleep 0.1
  done
  return 1
}
window_stop() { close_window "$running"; }
# kt5530ctl.exe waiting for a block on its standard input: running, without
# the window's mutex, so that only its locked file shows it. Its input is a
# FIFO whose only writer is a sleep of ours (a descriptor of this shell's
# would pass on to the Wine server and never close).
ctl_start() {
  rm -f "$work/ctl.in" && mkfifo "$work/ctl.in"
  sleep 600 >"$work/ctl.in" &
  ctl_writer=$!
  wine "$inst/kt5530ctl.exe" --port COM1 write - <"$work/ctl.in" >/dev/null 2>&1 &
  running=$!
  for _ in $(seq 600); do
    # Wine names the process by its program once it has loaded it.
    tr '\0' '\n' <"/proc/$running/cmdline" 2>/dev/null | head -n 1 | grep -qi 'kt5530ctl\.exe$' && return 0
    sleep 0.1
  done
  return 1
}
ctl_stop() {  # the end of its input: it refuses the empty block and ends
  kill "$ctl_writer" 2>/dev/null
  wait "$ctl_writer" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$running" 2>/dev/null; then
    wine taskkill /f /im kt5530ctl.exe </dev/null >/dev/null 2>&1 || true
    wait "$running" 2>/dev/null || true
    return 1
  fi
  wait "$running" 2>/dev/null || true
}
install_silently() { wine "$setup" /S </dev/null >/dev/null 2>&1; }
# Run in place (_?=): its own exit status, not that of the copy of itself it
# otherwise starts in %TEMP%.
uninstall_in_place() { wine "$inst/uninstall.exe" /S "_?=$winst" </dev/null >/dev/null 2>&1; }
# The install made to look older, so that a replaced file or a new
# registration would show.
for f in "${programs[@]}" README.txt; do printf 'older' >>"$inst/$f"; done
wine reg add "HKCU\\$key" /v DisplayVersion /d 0.0.0.1 /f </dev/null >/dev/null 2>&1
# RUNNING COMMAND: while RUNNING's program runs, COMMAND fails and changes
# nothing.
while read -r running_kind command; do
  what="$command while $running_kind runs"
  before=$(install_state)
  "${running_kind}_start" || { echo "FAIL: $running_kind did not start"; failed=1; }
  status=0
  "$command" || status=$?
  check "$what: refused (exit status $status)" test "$status" -ne 0
  check "$what: files, shortcut and registration unchanged" test "$(install_state)" = "$before"
  "${running_kind}_stop" || { echo "FAIL: $running_kind did not end"; failed=1; }
done <<'CASES'
window install_silently
ctl    install_silently
window uninstall_in_place
ctl    uninstall_in_place
CASES
wineserver -w
status=0
install_silently || status=$?
wineserver -w
check "closed: the install goes on (exit status $status)" test "$status" -eq 0
for f in "${programs[@]}"; do
  check "closed: $f replaced" cmp -s "$inst/$f" "$root/build-windows/stripped/$f"
done
check "closed: README.txt replaced" cmp -s "$inst/README.txt" "$root/res/README-windows.txt"
check "closed: the new version registered" \
  has_line "$(registration HKCU)" "\"DisplayVersion\"=\"$version\""

echo "== silent uninstall =="
cp "$settings" "$work/settings-before" 2>/dev/null || true
# A settings file a portable copy once left in this folder is the user's too.
printf 'PCCom=COM3\r\n' >"$inst/KT_5530.ini"
wine "$inst/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller runs on from a copy of itself in %TEMP%: wait for it.
wineserver -w
for f in "${programs[@]}" README.txt uninstall.exe kt5530.installed; do
  check "removed $f" test ! -e "$inst/$f"
done
check "only the user's file left in the install folder" \
  test "$(ls -A "$inst" 2>/dev/null)" = "KT_5530.ini"
check "shortcut removed" test ! -e "$shortcut"
check "registration removed" test -z "$(registration HKCU)"
check "settings in %APPDATA%\\kt5530 kept unchanged" cmp -s "$settings" "$work/settings-before"

echo "== a portable copy's settings go to %APPDATA%\\kt5530 =="
# The install folder holds the KT_5530.ini left above, as a portable copy
# leaves it. STATE EXPECTED: %APPDATA%\kt5530 as STATE before the install;
# after it the settings there are EXPECTED's ($work/EXPECTED.ini), and the
# folder's own file stays.
cp "$inst/KT_5530.ini" "$work/portable.ini"
cp "$work/settings-before" "$work/kept.ini"
while read -r state expected; do
  rm -rf "$appdata/kt5530"
  case $state in
    no-folder) ;;
    no-settings) mkdir "$appdata/kt5530" ;;
    settings) mkdir "$appdata/kt5530" && cp "$work/kept.ini" "$settings" ;;
  esac
  install_silently
  wineserver -w
  check "$state: %APPDATA%\\kt5530\\KT_5530.ini is the $expected one" cmp -s "$settings" "$work/$expected.ini"
  check "$state: the portable copy's KT_5530.ini stays" cmp -s "$inst/KT_5530.ini" "$work/portable.ini"
  wine "$inst/uninstall.exe" /S </dev/null >/dev/null 2>&1
  wineserver -w
done <<'CASES'
no-folder   portable
no-settings portable
settings    kept
CASES

echo "== an uninstaller that is not the registered install's =="
# Installed, then installed again into another folder: the old folder's
# uninstaller is no longer the registered one. A copy of the uninstaller in a
# portable copy's folder (no kt5530.installed) is not either.
moved=$work/KT-5530-moved
portable=$work/portable
rm -rf "$inst"
install_silently
wineserver -w
wmoved=$(winepath -w "$moved" 2>/dev/null)
wine "$setup" /S "/D=$wmoved" </dev/null >/dev/null 2>&1
wineserver -w
check "installed again: the registration names the new folder" \
  has_line "$(registration HKCU)" "\"InstallLocation\"=\"${wmoved//\\/\\\\}\""
mkdir "$portable"
cp "${programs[@]/#/$root/build-windows/stripped/}" "$portable/"
printf 'PCCom=COM4\r\n' >"$portable/KT_5530.ini"
cp "$moved/uninstall.exe" "$portable/"
# The registered install: the new folder's files, the shortcut, the registration.
moved_state() {
  (cd "$moved" && find . -type f -print0 | sort -z | xargs -0 md5sum) 2>/dev/null
  md5sum <"$shortcut" 2>/dev/null
  registration HKCU
}
# FOLDER LEFT: the uninstaller in $FOLDER leaves the registered install as it
# is; LEFT is what stays in that folder ("-": the folder is gone).
while read -r folder left; do
  dir=${!folder}
  before=$(moved_state)
  wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
  wineserver -w
  check "$folder's uninstaller: the registered install untouched" test "$(moved_state)" = "$before"
  now=-
  [ -e "$dir" ] && now=$(ls -A "$dir" | paste -sd, -)
  check "$folder's uninstaller: left in its folder: $left (found: $now)" test "$now" = "$left"
done <<'CASES'
inst     -
portable KT_5530.ini,kt5530-sim.exe,kt5530.exe,kt5530ctl.exe
CASES
wine "$moved/uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
check "the registered install's own uninstaller removes it" test ! -e "$moved"
check "and its registration" test -z "$(registration HKCU)"
check "and its shortcut" test ! -e "$shortcut"

echo "== silent install and uninstall for all users =="
programfiles=$(unix_folder ProgramFiles)
allinst=${programfiles%/}/KT-5530
programdata=$(unix_folder ProgramData)
allshortcut="${programdata%/}/Microsoft/Windows/Start Menu/Programs/KT-5530参数配置软件.lnk"
wine "$setup" /S /ALLUSERS </dev/null >/dev/null 2>&1
wineserver -w
for f in "${programs[@]}" README.txt uninstall.exe kt5530.installed; do
  check "installed $f into Program Files" test -f "$allinst/$f"
done
check "Start-menu shortcut for all users" test -f "$allshortcut"
reg=$(registration HKLM)
esc=$(winepath -w "$allinst" 2>/dev/null)
esc=${esc//\\/\\\\}
check "registered for all users (HKLM)" has_line "$reg" '"DisplayName"="KT-5530参数配置软件"'
check "HKLM UninstallString names Program Files" \
  has_line "$reg" "\"UninstallString\"=\"\\\"$esc\\\\uninstall.exe\\\"\""
check "no registration for the current user" test -z "$(registration HKCU)"
wine "$allinst/uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
check "all-users install folder removed" test ! -e "$allinst"
check "all-users shortcut removed" test ! -e "$allshortcut"
check "all-users registration removed" test -z "$(registration HKLM)"
check "settings still kept" cmp -s "$settings" "$work/settings-before"
[ "$failed" -eq 0 ] || exit 1
echo "installer: all checks passed"
