#!/usr/bin/env bash
# The test command. Installs what is missing, then runs each step in turn, stopping at the
# first that fails:
#   gcc    GCC build in build/, warnings as errors, the whole suite
#   clang  clang-14 build of the game, tools and benchmarks in build-clang/, warnings as errors
#          (the tests are built by clang and run in the asan step)
#   tidy   clang-tidy over src/, tools/ and tests/ with build-tidy's compile database (configured,
#          not built), a batch at a time
#   asan   address + undefined-behaviour sanitizer build (clang-14) in build-asan/, the whole suite
#   tsan   thread-sanitizer build (clang-14) in build-tsan/ of the programs that run threads:
#          the solver's pool, the levels report, the menu's picture prefetch, the game run as
#          a child process, and a short soak. Run only when named (CI names it, .ci/run): its
#          build and run add about two and a half minutes, which the default steps cannot spare.
# Every build is a unity build (a target's sources compiled in batches of eight), which
# halves its time on a two-core machine. In a unity build the files of one target share
# their anonymous namespaces: file-local names must differ between the files of a target.
# Usage: scripts/test.sh [STEP...] [-DOPTION=VALUE...]
#   No step named: gcc clang tidy asan, or only gcc when QUINTARO_QUICK=1. -D options go to every build.
set -euo pipefail
cd "$(dirname "$0")/.."

steps=()
cmake_args=()
for arg in "$@"; do
  case "$arg" in
    gcc | clang | tidy | asan | tsan) steps+=("$arg") ;;
    -D*) cmake_args+=("$arg") ;;
    *) echo "scripts/test.sh: unknown step '$arg' (gcc, clang, tidy, asan, tsan)" >&2; exit 2 ;;
  esac
done
if [ ${#steps[@]} -eq 0 ]; then
  if [ "${QUINTARO_QUICK:-0}" = 1 ]; then steps=(gcc); else steps=(gcc clang tidy asan); fi
fi

scripts/deps.sh

# Render tests draw offscreen through Mesa; no display is needed.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
# Sanitizer reports name files and lines.
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
# The tests are built by clang in the asan step, so this build leaves them out.
clang_args=(-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release -DQUINTARO_BUILD_TESTS=OFF "${unity[@]}")

# The browser test plays the page in build-web/, the same whichever native build runs it,
# so only the first step runs it.
ctest_skip=()

build() {
  local dir="$1"
  shift
  QUINTARO_BUILD_DIR="$dir" scripts/build.sh -DQUINTARO_WERROR=ON "$@" ${cmake_args[@]+"${cmake_args[@]}"}
}

build_and_test() {
  build "$@"
  ctest --test-dir "$1" --output-on-failure -j"$(nproc)" ${ctest_skip[@]+"${ctest_skip[@]}"}
  unprivileged_cases "$1"
}

# Cases about permissions skip themselves under root, as CI runs: they run again here as
# the unprivileged user nobody, on a temporary folder of its own.
unprivileged_filter='*unreadable*:*read_only*:*ReadOnly*'
unprivileged_cases() {
  [ "$(id -u)" = 0 ] || return 0
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "scripts/test.sh: no setpriv or no user nobody: the permission cases stay skipped" >&2
    return 1
  fi
  local tmp
  tmp="$(mktemp -d)"
  chown nobody "$tmp"
  local status=0
  for binary in "$1/tests/app/game_process_tests" "$1/tests/gameplay/gameplay_tests"; do
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env TMPDIR="$tmp" HOME="$tmp" \
      "$binary" --gtest_filter="$unprivileged_filter" --gtest_brief=1 || status=1
  done
  rm -rf "$tmp"
  return $status
}

# The programs of the tsan step and the gtest programs among them. Each gtest program runs
# in shards, one process a core, as ctest would run its cases.
tsan_targets=(solver_tests levels_tool_tests quintaro-levels sdl_tests app_tests game_process_tests quintaro quintaro-soak)
tsan_tests=(tests/board/solver_tests tests/tools/levels_tool_tests tests/sdl/sdl_tests tests/app/app_tests
  tests/app/game_process_tests)
tsan_step() {
  local dir=build-tsan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTARO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUINTARO_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread "${unity[@]}" ${cmake_args[@]+"${cmake_args[@]}"} >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target "${tsan_targets[@]}"
  # A report fails the program that made it (exit status 66), the game's child runs included.
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 suppressions=$PWD/scripts/tsan.supp}"
  local logs status=0
  logs="$(mktemp -d)"
  local shards
  shards="$(nproc)"
  for program in "${tsan_tests[@]}"; do
    local pids=() name
    name="$(basename "$program")"
    for ((i = 0; i < shards; i++)); do
      GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$dir/$program" --gtest_brief=1 >"$logs/$name.$i" 2>&1 &
      pids+=($!)
    done
    for ((i = 0; i < shards; i++)); do
      wait "${pids[$i]}" || { status=1; echo "--- $name, shard $i of $shards:"; cat "$logs/$name.$i"; }
    done
  done
  "$dir/tests/soak/quintaro-soak" --games 30 --monkey 3000 --seed 7 >"$logs/soak" 2>&1 ||
    { status=1; echo "--- quintaro-soak:"; cat "$logs/soak"; }
  rm -rf "$logs"
  return $status
}

run_step() {
  case "$1" in
    # build/ is also the folder of scripts/build.sh and play.sh, configured with the default
    # c++ (GCC on Debian): naming another path for the same compiler would make CMake throw
    # its cache away, so g++ is named only for a new folder.
    gcc) build_and_test build "${unity[@]}" $([ -f build/CMakeCache.txt ] || echo -DCMAKE_CXX_COMPILER=g++) ;;
    # Release (-O3, no debug information): the code builds with a second compiler at a
    # second optimiser level, warnings as errors. The suite already runs twice, once built by
    # GCC and once by this same clang under the sanitizers, so it does not run a third time.
    clang) build build-clang "${clang_args[@]}" ;;
    tidy)
      # A unity database with the tests lets tidy read each batch of sources once;
      # configuring is enough, nothing is built.
      cmake -S . -B build-tidy -G Ninja -DQUINTARO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release \
        -DQUINTARO_BUILD_BENCH=OFF "${unity[@]}" ${cmake_args[@]+"${cmake_args[@]}"} >/dev/null
      scripts/tidy.sh build-tidy
      ;;
    # -O1 with line tables, as the sanitizers advise: reports name every line and the build
    # is cheaper than -O2 -g. Asserts stay on. Benchmarks mean nothing here.
    asan)
      build_and_test build-asan -DCMAKE_CXX_COMPILER=clang++-14 -DQUINTARO_SANITIZE=ON -DQUINTARO_BUILD_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "${unity[@]}"
      ;;
    tsan) tsan_step ;;
  esac
}

timings=()
for step in "${steps[@]}"; do
  echo "=== scripts/test.sh: $step"
  start=$SECONDS
  run_step "$step"
  ctest_skip=(-E '^web_browser$')
  timings+=("$(printf '%-6s %dm%02ds' "$step" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
done
echo "=== scripts/test.sh: passed"
printf '  %s\n' "${timings[@]}"
