#!/usr/bin/env bash
# kt5530ctl.exe and kt5530-sim.exe under Wine, one case per run (the case name
# is the argument), on the COM ports scripts/wine-tests.sh registered. The
# Linux programs in $KT_LINUX_BUILD are the reference.
set -uo pipefail
case_name=$1
win_build=$(cd "$(dirname "$0")/../../build-windows" && pwd)
wine_run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh
tmp=$(mktemp -d)
bg=()
trap 'for p in "${bg[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }
ctl_exe() { "$wine_run" "$win_build/kt5530ctl.exe" "$@" </dev/null; }
ctl_linux() { "$KT_LINUX_BUILD/kt5530ctl" "$@" </dev/null; }
# The 49-byte write frames the simulator received, from its log.
write_frames() { sed -n 's/.* rx \(56 4F 52 44 41 4E 45 .*\)$/\1/p' "$1" | awk 'NF == 49'; }
# What read printed without its notes (they name the time and the port).
fields() { tr -d '\r' <"$1" | grep -v -e '^#' -e '^$'; }
# Waits until the Windows simulator started in the background has printed its
# port (it has opened it); Wine may take many seconds to start a program on a
# busy machine.
sim_started() {
  for _ in $(seq 1200); do [ -s "$tmp/sim.out" ] && return 0; sleep 0.05; done
  fail "the Windows simulator did not start within 60 s: $(cat "$tmp/sim.err")"
}
# Every line of the file ends with CR LF.
all_crlf() { ! grep -q $'[^\r]$' "$1" && [ "$(grep -c $'\r$' "$1")" -gt 0 ]; }

case $case_name in
read_prints_the_linux_block_text)
  ctl_linux --port "$KT_PTY_SIM" read >"$tmp/linux.txt" || fail "Linux read"
  ctl_exe --port "$KT_COM_SIM" read >"$tmp/win.txt" 2>"$tmp/err" || fail "read: $(cat "$tmp/err")"
  all_crlf "$tmp/win.txt" || fail "lines not ended by CR LF"
  fields "$tmp/win.txt" | cmp - <(fields "$tmp/linux.txt") || fail "block text differs"
  grep -qx "# PC端口：$KT_COM_SIM，波特率 9600，校验位 None，停止位 1bit"$'\r' "$tmp/win.txt" || fail "no PC port note"
  ;;
full_device_path_is_taken_as_it_is)
  ctl_exe --port '\\.\'"$KT_COM_SIM" read >"$tmp/win.txt" || fail "read through \\\\.\\$KT_COM_SIM"
  grep -q '^rs485Baud=' "$tmp/win.txt" || fail "no block text"
  ;;
write_sends_the_linux_tools_frame_byte_for_byte)
  log=$KT_WINE_RUN_DIR/sim5.log
  ctl_linux --port "$KT_PTY_SIM" read >"$tmp/before.txt" || fail "Linux read"
  printf 'hartInterval=77\nfloatFormat=2\n' >"$tmp/change.txt"
  n0=$(write_frames "$log" | wc -l)
  ctl_linux --port "$KT_PTY_SIM" write "$tmp/change.txt" >/dev/null || fail "Linux write"
  cp "$KT_WINE_RUN_DIR/block5.txt" "$tmp/block-linux.txt"
  # Back to the old block, then the same change from Windows.
  ctl_linux --port "$KT_PTY_SIM" write "$tmp/before.txt" >/dev/null 2>&1 || fail "Linux restore"
  ctl_exe --port "$KT_COM_SIM" write "$(winepath -w "$tmp/change.txt" 2>/dev/null)" >"$tmp/out" 2>"$tmp/err" ||
    fail "Windows write: $(cat "$tmp/err")"
  cmp "$KT_WINE_RUN_DIR/block5.txt" "$tmp/block-linux.txt" || fail "the simulator stored another block"
  mapfile -t frames < <(write_frames "$log" | tail -n +$((n0 + 1)))
  [ ${#frames[@]} -eq 3 ] || fail "expected 3 write frames, saw ${#frames[@]}"
  [ "${frames[0]}" = "${frames[2]}" ] || fail "frames differ: ${frames[0]} / ${frames[2]}"
  grep -q '参数设置成功！' "$tmp/out" || fail "no success message: $(cat "$tmp/out")"
  ctl_linux --port "$KT_PTY_SIM" write "$tmp/before.txt" >/dev/null 2>&1 || fail "Linux restore"
  ;;
write_refuses_a_device_name_before_the_port_is_opened)
  log=$KT_WINE_RUN_DIR/sim5.log
  n0=$(grep -c ' rx ' "$log")
  # A device name opens the device in any folder.
  for name in NUL "$(winepath -w "$tmp" 2>/dev/null)\\nul"; do
    ctl_exe --port "$KT_COM_SIM" write "$name" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ $status -eq 2 ] || fail "$name: exit status $status, stderr: $(cat "$tmp/err")"
    printf 'kt5530ctl: %s: not a regular file\r\n' "$name" | cmp -s - "$tmp/err" ||
      fail "$name: stderr: $(od -c "$tmp/err" | head -3)"
    [ ! -s "$tmp/out" ] || fail "$name: output on stdout"
  done
  [ "$(grep -c ' rx ' "$log")" -eq "$n0" ] || fail "the simulator received a frame"
  ;;
silent_gateway_message_is_utf8_when_redirected)
  ctl_exe --port "$KT_COM_SILENT" read >"$tmp/out" 2>"$tmp/err" && fail "read succeeded"
  # The message, then where the right line settings are found.
  printf "从机没有响应\r\nkt5530ctl: the PC port's baud rate or stop bits may not match the gateway; 'kt5530ctl --port %s scan' finds them\r\n" "$KT_COM_SILENT" |
    cmp - "$tmp/err" || fail "stderr: $(od -c "$tmp/err" | head -3)"
  [ ! -s "$tmp/out" ] || fail "output on stdout"
  ;;
broken_trailer_is_a_crc_error)
  ctl_exe --port "$KT_COM_BAD_TRAILER" read >/dev/null 2>"$tmp/err" && fail "read succeeded"
  grep -q '数据接收错误（CRC错误）！' "$tmp/err" || fail "stderr: $(cat "$tmp/err")"
  ;;
rate_wine_runs_at_38400_is_refused)
  for baud in 14400 56000; do
    ctl_exe --port "$KT_COM_SIM" --baud $baud read >/dev/null 2>"$tmp/err" && fail "$baud accepted"
    grep -q '设置端口状态发生错误！' "$tmp/err" || fail "$baud: $(cat "$tmp/err")"
    tr -d '\r' <"$tmp/err" | grep -qx "所选波特率为 $baud，驱动程序报告的波特率为 38400。" ||
      fail "$baud: no rates: $(cat "$tmp/err")"
  done
  ;;
scan_finds_the_simulator_after_the_given_settings)
  # 4800 first: the simulator on COM5 (9600 8N1) answers it with damaged
  # bytes; the line is set anew for 9600 on the port already open.
  ctl_exe --port "$KT_COM_SIM" --baud 4800 scan >"$tmp/out" 2>"$tmp/err" || fail "scan: $(cat "$tmp/err")"
  tr -d '\r' <"$tmp/out" >"$tmp/found"
  [ "$(head -n 1 "$tmp/found")" = "port=$KT_COM_SIM baud=9600 parity=None stop=1 addr=1" ] ||
    fail "found: $(cat "$tmp/found")"
  grep -q '^rs485Baud=' "$tmp/found" || fail "no block text"
  [ "$(tr -d '\r' <"$tmp/err" | grep -c ': try ')" -eq 2 ] || fail "progress: $(cat "$tmp/err")"
  grep -q '错误' "$tmp/err" && fail "a message for a try: $(cat "$tmp/err")"
  ;;
scan_skips_a_rate_wine_runs_at_38400_without_a_message)
  ctl_exe --port "$KT_COM_SIM" --baud 14400 scan >"$tmp/out" 2>"$tmp/err" || fail "scan: $(cat "$tmp/err")"
  tr -d '\r' <"$tmp/out" | head -n 1 | grep -qx "port=$KT_COM_SIM baud=9600 parity=None stop=1 addr=1" ||
    fail "found: $(cat "$tmp/out")"
  grep -q '设置端口状态发生错误！' "$tmp/err" && fail "refused rate reported: $(cat "$tmp/err")"
  ;;
ctrl_c_ends_a_scan_between_tries_wine_lets_a_second_opener_in)
  # Wine turns SIGINT into the console's Ctrl+C event. It lets a second opener
  # in, so the lock a port would keep on Windows cannot show here: only that
  # the handler ends the scan between its tries with Ctrl+C's usual status
  # (STATUS_CONTROL_C_EXIT, 0xC000013A, whose low byte the shell sees) and
  # that the port is taken again at once.
  "$wine_run" "$win_build/kt5530ctl.exe" --port "$KT_COM_SILENT" scan </dev/null >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 600); do grep -q 'try 2/66' "$tmp/err" 2>/dev/null && break; sleep 0.05; done
  grep -q 'try 2/66' "$tmp/err" || fail "scan did not start: $(cat "$tmp/err")"
  kill -INT "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq $((0xC000013A & 0xFF)) ] || fail "status $status: $(cat "$tmp/err")"
  grep -q 'try 4/66' "$tmp/err" && fail "the scan went on: $(cat "$tmp/err")"
  [ -s "$tmp/out" ] && fail "output: $(cat "$tmp/out")"
  ctl_exe --port "$KT_COM_SILENT" read >/dev/null 2>"$tmp/err"
  grep -q '从机没有响应' "$tmp/err" || fail "port not taken again: $(cat "$tmp/err")"
  ;;
missing_port_names_its_device_path)
  ctl_exe --port COM42 read >/dev/null 2>"$tmp/err" && fail "read succeeded"
  grep -qF '\\.\COM42不存在或已被占用！' "$tmp/err" || fail "stderr: $(cat "$tmp/err")"
  ;;
ports_lists_the_registered_ports_in_order)
  ctl_exe ports >"$tmp/ports" || fail "ports"
  tr -d '\r' <"$tmp/ports" >"$tmp/names"
  for c in "$KT_COM_SIM" "$KT_COM_SILENT" "$KT_COM_BAD_TRAILER" "$KT_COM_PAIR_A" "$KT_COM_PAIR_B"; do
    grep -qx "$c" "$tmp/names" || fail "$c not listed: $(cat "$tmp/names")"
  done
  sed 's/^[^0-9]*//' "$tmp/names" | sort -n -c || fail "not in port-number order"
  ;;
windows_simulator_serves_windows_tool_over_a_port_pair)
  # The reference: a fresh Linux simulator read by the Linux tool.
  "$KT_LINUX_BUILD/kt5530-sim" >"$tmp/ref.out" 2>/dev/null &
  bg+=($!)
  for _ in $(seq 100); do [ -s "$tmp/ref.out" ] && break; sleep 0.05; done
  ctl_linux --port "$(head -n 1 "$tmp/ref.out")" read >"$tmp/expected.txt" || fail "reference read"
  "$wine_run" "$win_build/kt5530-sim.exe" --port "$KT_COM_PAIR_A" --verbose >"$tmp/sim.out" 2>"$tmp/sim.err" </dev/null &
  bg+=($!)
  sim_started
  [ "$(tr -d '\r' <"$tmp/sim.out" | head -n 1)" = "\\\\.\\$KT_COM_PAIR_A" ] || fail "simulator: $(cat "$tmp/sim.out" "$tmp/sim.err")"
  ctl_exe --port "$KT_COM_PAIR_B" read >"$tmp/win.txt" 2>"$tmp/err" || fail "read: $(cat "$tmp/err" "$tmp/sim.err")"
  fields "$tmp/win.txt" | cmp - <(fields "$tmp/expected.txt") || fail "block text differs"
  printf 'hartInterval=40\n' >"$tmp/change.txt"
  ctl_exe --port "$KT_COM_PAIR_B" write "$(winepath -w "$tmp/change.txt" 2>/dev/null)" >"$tmp/out" 2>"$tmp/err" ||
    fail "write: $(cat "$tmp/err")"
  ctl_exe --port "$KT_COM_PAIR_B" read | tr -d '\r' | grep -qx 'hartInterval=40' || fail "written value not read back"
  ;;
file_names_the_code_page_lacks_reach_both_programs)
  # Wine's code page is 1252 here: 参数 has no ANSI form, only the wide
  # command line carries it.
  ctl_linux --port "$KT_PTY_SIM" read >"$tmp/参数.txt" || fail "Linux read"
  ctl_exe --port "$KT_COM_SIM" write "$(winepath -w "$tmp/参数.txt" 2>/dev/null)" >"$tmp/out" 2>"$tmp/err" ||
    fail "write: $(cat "$tmp/err")"
  grep -q '参数设置成功！' "$tmp/out" || fail "no success message: $(cat "$tmp/out")"
  printf 'hartInterval=41\n' >"$tmp/块.txt"
  "$wine_run" "$win_build/kt5530-sim.exe" --port "$KT_COM_PAIR_A" \
    --block-file "$(winepath -w "$tmp/块.txt" 2>/dev/null)" >"$tmp/sim.out" 2>"$tmp/sim.err" </dev/null &
  bg+=($!)
  sim_started
  ctl_exe --port "$KT_COM_PAIR_B" read >"$tmp/win.txt" 2>"$tmp/err" || fail "read: $(cat "$tmp/err" "$tmp/sim.err")"
  tr -d '\r' <"$tmp/win.txt" | grep -qx 'hartInterval=41' || fail "block file not used: $(cat "$tmp/sim.err")"
  ;;
windows_simulator_answers_a_modbus_master_and_restarts_after_a_write)
  # The master is the Linux end of the pair (raw bytes, a pseudo-terminal
  # carries no rate); the block is written by kt5530ctl.exe on the other COM
  # port of the pair, which Wine and the simulator share.
  "$wine_run" "$win_build/kt5530-sim.exe" --port "$KT_COM_PAIR_A" --restart-after-write --verbose \
    >"$tmp/sim.out" 2>"$tmp/sim.err" </dev/null &
  bg+=($!)
  sim_started
  # Register 0..1 (channel 1's PV, 4.25) by function 03: the reply before its CRC.
  # Reads that wait for bytes: Wine leaves the pair's end returning at once
  # when nothing has come (VMIN 0) once a Windows program has used it.
  modbus_read() {
    exec 3<>"$KT_PTY_PAIR_B"
    stty min 1 time 0 <&3
    printf '\x01\x03\x00\x00\x00\x02\xC4\x0B' >&3
    timeout 5 head -c 9 <&3 | od -An -tx1 | tr -s ' \n' ' ' | cut -c2-21
    exec 3>&-
  }
  [ "$(modbus_read | tee "$tmp/read")" = "01 03 04 40 88 00 00" ] ||
    fail "ABCD read: $(cat "$tmp/read") $(cat "$tmp/sim.err")"
  printf 'floatFormat=3\nrs485Baud=19200\n' >"$tmp/change.txt"
  ctl_exe --port "$KT_COM_PAIR_B" write "$(winepath -w "$tmp/change.txt" 2>/dev/null)" >"$tmp/out" 2>"$tmp/err" ||
    fail "write: $(cat "$tmp/err" "$tmp/sim.err")"
  grep -q 'restarted: line at 19200 baud, parity None, 1 stop bit(s)' "$tmp/sim.err" ||
    fail "no restart: $(cat "$tmp/sim.err")"
  [ "$(modbus_read | tee "$tmp/read")" = "01 03 04 00 00 40 88" ] ||
    fail "CDAB read after the restart: $(cat "$tmp/read") $(cat "$tmp/sim.err")"
  ;;
windows_tool_reads_the_windows_simulator_as_a_modbus_master)
  # kt5530ctl.exe as the plant's master over the COM pair: channel 1's PV
  # (4.25) in the order the block names, before and after a write of it; a
  # read past the simulator's layout is its exception 02, status 1.
  "$wine_run" "$win_build/kt5530-sim.exe" --port "$KT_COM_PAIR_A" >"$tmp/sim.out" 2>"$tmp/sim.err" </dev/null &
  bg+=($!)
  sim_started
  pv_row() { ctl_exe --port "$KT_COM_PAIR_B" modbus --addr 1 --count 2 2>"$tmp/err" | tr -d '\r' | grep '^40001	0,1	'; }
  [ "$(pv_row)" = "40001	0,1	4.25	4.887729e-41	-5.77779e-34	2.314945e-41" ] ||
    fail "ABCD row: $(pv_row) $(cat "$tmp/err" "$tmp/sim.err")"
  printf 'floatFormat=3\n' >"$tmp/change.txt"
  ctl_exe --port "$KT_COM_PAIR_B" write "$(winepath -w "$tmp/change.txt" 2>/dev/null)" >"$tmp/out" 2>"$tmp/err" ||
    fail "write: $(cat "$tmp/err" "$tmp/sim.err")"
  [ "$(pv_row)" = "40001	0,1	2.314945e-41	-5.77779e-34	4.887729e-41	4.25" ] ||
    fail "CDAB row: $(pv_row) $(cat "$tmp/err" "$tmp/sim.err")"
  ctl_exe --port "$KT_COM_PAIR_B" modbus --addr 1 --start 16 >"$tmp/out" 2>"$tmp/err" && fail "read past the layout succeeded"
  grep -q '02' "$tmp/err" || fail "exception: $(cat "$tmp/err")"
  ;;
simulator_pty_and_link_options_are_linux_only)
  "$wine_run" "$win_build/kt5530-sim.exe" </dev/null >/dev/null 2>"$tmp/err" && fail "started without --port"
  grep -q 'pseudo-terminals are Linux-only: give --port COMn' "$tmp/err" || fail "stderr: $(cat "$tmp/err")"
  "$wine_run" "$win_build/kt5530-sim.exe" --port "$KT_COM_PAIR_A" --link x </dev/null >/dev/null 2>"$tmp/err" &&
    fail "started with --link"
  grep -q -- '--link is Linux-only' "$tmp/err" || fail "stderr: $(cat "$tmp/err")"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
exit 0
