#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console window.
#   ./run.sh [ARGS...]                 OstrologConsole with ARGS (e.g. a .lgl file)
#   ./run.sh vantrel [STYLE.xml]       the docking-style editor
# OSTRO_RUN_SHOW=1 prints the program it would start and stops there.
set -euo pipefail
cd "$(dirname "$0")"
bin="${OSTRO_BUILD_DIR:-build}"
program="$bin/console/app/OstrologConsole"
if [ "${1:-}" = vantrel ]; then
  shift
  program="$bin/styleeditor/app/Vantrel"
fi
if [ "${OSTRO_RUN_SHOW:-}" = 1 ]; then
  echo "$program"
  exit 0
fi
scripts/install-deps.sh
scripts/build.sh
exec "$program" "$@"
