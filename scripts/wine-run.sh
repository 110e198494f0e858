#!/usr/bin/env bash
# Runs a Windows program of ours under Wine with the build's own prefix
# (build-windows/wine) and a pinned language, so that a developer's own Wine
# set-up and locale play no part. scripts/wine-tests.sh starts the server.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
exec wine "$@"
