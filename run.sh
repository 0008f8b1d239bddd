#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
bin="${OSTRO_BUILD_DIR:-build}"
# ./run.sh vantrel [STYLE.xml]: the docking-style editor.
if [ "${1:-}" = vantrel ]; then
  shift
  exec "$bin/styleeditor/app/Vantrel" "$@"
fi
if [ -x "$bin/console/OstrologConsole" ]; then
  exec "$bin/console/OstrologConsole" "$@"
fi
# Until the console window exists: capture what producers send, printing each
# message as it arrives; Ctrl+C writes the capture to capture.lgl.
exec "$bin/tools/ostrolog-record" --out capture.lgl "$@"
