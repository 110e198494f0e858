#!/usr/bin/env bash
# The programs as a user downloads them (dist/kt5530-win64.zip and
# dist/kt5530-win32.zip), checked by reading their files: this machine has no
# 32-bit Wine, so the 32-bit programs are checked here and never run.
#   check_release_exe.sh ARCH CHECK [PROGRAM]     ARCH: win64 or win32
# Checks:
#   contents               the zip holds the three programs and README.txt
#   machine                PE32 for i386 (win32), PE32+ for x86-64 (win64)
#   runs_on_windows7       subsystem and OS version 6.1 or lower in the header
#   no_debug_sections      stripped: no .debug_* section
#   installer              (win32) dist/ holds one installer, a 32-bit
#                          program; the 64-bit one made for the tests is not
#                          shipped
#   imports_on_windows7    every imported function is imported by the tested
#                          64-bit programs too, or named below as exported by
#                          Windows 7's own DLLs; none of the functions Windows
#                          8 and later first export (those are looked up at
#                          run time with a fallback)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1 check=$2 exe=${3:-}
case $arch in
  win64) objdump=x86_64-w64-mingw32-objdump format=pei-x86-64 ;;
  win32) objdump=i686-w64-mingw32-objdump format=pei-i386 ;;
  *) echo "unknown arch $arch" >&2; exit 2 ;;
esac
zip=$root/dist/kt5530-$arch.zip
[ -f "$zip" ] || { echo "FAIL: $zip missing (run scripts/build-windows.sh)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unzip -q "$zip" -d "$tmp"
prog=$tmp/kt5530-$arch/$exe

# Imported functions as "dll!function", the DLL name in lower case.
imports() {
  "$1" -p "$2" | awk '
    /DLL Name:/ { dll = tolower($3); next }
    dll != "" && NF == 0 { dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll "!" $3 }' | sort -u
}

# What only the 32-bit programs import, all exported by the 32-bit DLLs of
# Windows XP already: the 32-bit C run-time's own names (time and localtime
# are 32-bit there, _setjmp3 exists only on x86), the dw2 unwinder's look-up
# of its DLL, and the window-long calls that the *Ptr names stand for on x86.
WINDOWS7_FUNCTIONS=(
  kernel32.dll!FreeLibrary kernel32.dll!LoadLibraryA
  msvcrt.dll!__mb_cur_max msvcrt.dll!__p__acmdln msvcrt.dll!__p__commode msvcrt.dll!__p__fmode
  msvcrt.dll!__p__wcmdln msvcrt.dll!_iob msvcrt.dll!_setjmp3 msvcrt.dll!_wfindfirst
  msvcrt.dll!_wfindnext msvcrt.dll!_wutime msvcrt.dll!atoi msvcrt.dll!localtime msvcrt.dll!time
  user32.dll!GetWindowLongW user32.dll!SetWindowLongW
)
# First exported by Windows 8 or later: never imported, or the program does
# not start on Windows 7.
WINDOWS8_FUNCTIONS=(
  kernel32.dll!GetSystemTimePreciseAsFileTime kernel32.dll!CreateFile2
  kernel32.dll!GetCurrentThreadStackLimits kernel32.dll!SetThreadDescription
  kernel32.dll!GetThreadDescription kernel32.dll!PrefetchVirtualMemory
  kernel32.dll!WaitOnAddress kernel32.dll!WakeByAddressSingle kernel32.dll!WakeByAddressAll
  user32.dll!GetDpiForWindow user32.dll!GetDpiForSystem user32.dll!GetSystemMetricsForDpi
  user32.dll!AdjustWindowRectExForDpi user32.dll!SystemParametersInfoForDpi
  user32.dll!SetThreadDpiAwarenessContext user32.dll!SetProcessDpiAwarenessContext
  user32.dll!EnableNonClientDpiScaling user32.dll!GetPointerType
  shcore.dll!GetDpiForMonitor shcore.dll!SetProcessDpiAwareness
)

fail() { echo "FAIL: $*"; exit 1; }
case $check in
  contents)
    expected=$(printf 'README.txt\nkt5530-sim.exe\nkt5530.exe\nkt5530ctl.exe\n')
    actual=$(ls -A "$tmp/kt5530-$arch" | LC_ALL=C sort)
    [ "$actual" = "$expected" ] || fail "the zip holds: $actual"
    ;;
  machine)
    "$objdump" -f "$prog" | grep -q "file format $format\$" || fail "$exe is not $format"
    ;;
  runs_on_windows7)
    for field in Subsystem OSystem; do
      major=$("$objdump" -p "$prog" | awk -v f="Major${field}Version" '$1 == f { print $2 }')
      minor=$("$objdump" -p "$prog" | awk -v f="Minor${field}Version" '$1 == f { print $2 }')
      [ -n "$major" ] && [ -n "$minor" ] || fail "no $field version in $exe"
      [ "$major" -lt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -le 1 ]; } \
        || fail "$exe asks for $field version $major.$minor, Windows 7 is 6.1"
    done
    ;;
  no_debug_sections)
    debug=$("$objdump" -h "$prog" | awk '$2 ~ /^\.debug/ { print $2 }')
    [ -z "$debug" ] || fail "$exe carries $(echo $debug)"
    ;;
  imports_on_windows7)
    known=$tmp/known
    for tested in kt5530.exe kt5530ctl.exe kt5530-sim.exe; do
      imports x86_64-w64-mingw32-objdump "$root/build-windows/$tested"
    done >"$known"
    printf '%s\n' "${WINDOWS7_FUNCTIONS[@]}" >>"$known"
    newer=$tmp/newer
    printf '%s\n' "${WINDOWS8_FUNCTIONS[@]}" | tr 'A-Z' 'a-z' >"$newer"
    bad=0
    while IFS= read -r f; do
      if grep -qixF -- "$f" "$newer"; then
        echo "imported, but Windows 7 does not export it: $f"; bad=1
      elif ! grep -qixF -- "$f" "$known"; then
        echo "imported, neither by the tested 64-bit programs nor listed for Windows 7: $f"; bad=1
      fi
    done < <(imports "$objdump" "$prog")
    [ -n "$(imports "$objdump" "$prog")" ] || fail "no imports read from $exe"
    [ "$bad" -eq 0 ] || fail "$exe imports what Windows 7 may lack"
    ;;
  installer)
    shopt -s nullglob
    setups=("$root"/dist/*setup*.exe)
    [ ${#setups[@]} -eq 1 ] || fail "dist/ holds ${#setups[@]} installers: ${setups[*]##*/}"
    [[ ${setups[0]##*/} =~ ^kt5530-setup-[0-9]+[.][0-9]+[.][0-9]+[.][0-9]+[.]exe$ ]] \
      || fail "installer named ${setups[0]##*/}"
    "$objdump" -f "${setups[0]}" | grep -q "file format $format\$" || fail "the installer is not $format"
    ;;
  *) echo "unknown check $check" >&2; exit 2 ;;
esac
echo "ok: $arch $check${exe:+ $exe}"
