#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite twice: a normal build and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Pass --quick for the normal build only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

bash "$root/scripts/install-deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1
  shift
  bash "$root/scripts/build.sh" "$dir" "$@"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== normal build"
run_suite "$root/build"
if [ "$quick" -eq 0 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVC_SANITIZE=ON -DVC_BENCH=OFF
fi
if [ "$quick" -eq 0 ]; then
  # Only the tests of threads at work together, in a build of their own: a data race fails them.
  echo "== ThreadSanitizer build (thread tests)"
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVC_SANITIZE_THREAD=ON \
    -DVC_BENCH=OFF
  cmake --build "$root/build-tsan" -j "$jobs" --target vc_plugin_tests
  (cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --output-on-failure -R '^Threads\.' --timeout 600)
fi
