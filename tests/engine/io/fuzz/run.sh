#!/bin/sh
# Runs the io_fuzz target on one reader for a while: run.sh FUZZER READER SECONDS WORKDIR SEEDS
# New inputs go to WORKDIR/corpus (made afresh each run, so the seeds stay as they are) and a
# crashing input to WORKDIR/crash-*; the exit code is libFuzzer's, non-zero on any finding.
set -eu
fuzzer=$1 reader=$2 seconds=$3 work=$4 seeds=$5
rm -rf "$work"
mkdir -p "$work/corpus"
IO_FUZZ_READER=$reader exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds"
