# Sourced by the scripts that configure a build folder. Ninja when it is
# installed (scripts/install-deps.sh installs it): it schedules all of a
# build's targets at once and skips make's per-target dependency scans.
# Only a new build folder takes it; one already configured keeps its own.
if command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
fi
