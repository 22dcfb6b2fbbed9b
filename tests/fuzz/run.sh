#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time on a copy of its seed corpus, so the
# repository is left as it is. Any finding (a broken property, a sanitizer report, a hang, a
# leak) fails the script; the input that found it is kept in the build directory.
#
#   tests/fuzz/run.sh [seconds per target]     (default 20; FUZZ_CXX picks the compiler)
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-20}
build=build-fuzz
targets=(line_reader typed_values wrapping key_decoder whole_run pool_import log_records)

# libFuzzer comes with clang; the code needs a clang whose standard library has source_location.
usable() {
  command -v "$1" >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  printf '#include <source_location>\nextern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return std::source_location::current().line() == 0; }\n' >"$probe/probe.cpp"
  "$1" -std=c++20 -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    >/dev/null 2>&1
  local status=$?
  rm -rf "$probe"
  return $status
}
compiler=${FUZZ_CXX:-}
if [ -z "$compiler" ]; then
  for candidate in clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15; do
    if usable "$candidate"; then compiler=$candidate; break; fi
  done
fi
if [ -z "$compiler" ]; then
  echo "no clang++ with libFuzzer and source_location found (clang 15 or later)" >&2
  exit 1
fi

echo "fuzz targets built with $compiler"
CXX=$compiler cmake -S . -B "$build" -DPELLORA_FUZZ=ON -DPELLORA_TESTS=OFF -DPELLORA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$PWD/$build/findings"
failed=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$work/$target/"
  log="$work/$target.log"
  dictionary=()
  [ -f "tests/fuzz/$target.dict" ] && dictionary=(-dict="$PWD/tests/fuzz/$target.dict")
  # Run from the scratch directory: a target that writes files writes them there.
  if (cd "$work" && "$OLDPWD/$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dictionary[@]}" \
        -artifact_prefix="$findings/$target-" "$work/$target") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} runs, no finding"
  else
    echo "fuzz $target: FINDING (input kept under $findings)"
    grep -E -A30 "property broken|ERROR:|runtime error|timeout" "$log" | head -60
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]}" >&2
  exit 1
fi
