#!/bin/sh
# Checks that ./run.sh starts programs that the build really makes: the
# console by default, the style editor with "vantrel".
# Usage: check-run-script.sh RUN_SH BUILD_DIR
run="$1"
build="$2"
for args in "" vantrel; do
  program=$(OSTRO_RUN_SHOW=1 OSTRO_BUILD_DIR="$build" "$run" $args) || exit 1
  if [ ! -x "$program" ]; then
    echo "run.sh $args starts $program, which the build does not make"
    exit 1
  fi
  echo "run.sh $args starts $program"
done
