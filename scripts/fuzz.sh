#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UBSan) into build-fuzz/ and runs each for the given time, starting from the
# committed seeds in fuzz/corpus/TARGET. New inputs go to
# build-fuzz/corpus/TARGET, crashes to build-fuzz/crashes/.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s, all)
#
# Prints one line per target with its executions; exits 1 when a target
# found a crash, a leak or an input that broke one of its checks.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
all=(yaml_read_fuzz yaml_round_trip_fuzz base64_fuzz accelerator_fuzz dispatch_fuzz url_normalize_fuzz)
targets=("${@:-${all[@]}}")

out=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
nice -n 15 cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DTESSARINDO_FUZZ=ON -DTESSARINDO_SHELL=OFF -DTESSARINDO_TESTS=OFF >/dev/null
nice -n 15 cmake --build "$out" --target "${targets[@]}" -j1 >/dev/null

mkdir -p "$out/crashes"
status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  log="$out/$target.log"
  # The first folder receives new inputs; the committed seeds stay as they are.
  if nice -n 15 "$out/fuzz/$target" "$corpus" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$out/crashes/$target-" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
  echo "$target: $result, ${runs:-?} executions in ${seconds} s"
  [ "$result" = ok ] || tail -n 40 "$log"
done
exit $status
