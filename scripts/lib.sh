# Shared by scripts/play and scripts/test: Debian packages, the build, timed
# stages and test runs.
# (Never add libunwind-dev: on this image it removes clang's libc++.)
RQX_PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev lld pkg-config libgtest-dev libsdl2-dev libgl-dev \
libegl-dev libopengl-dev libgl1-mesa-dri libegl-mesa0 libepoxy-dev libpng-dev libjpeg-dev zlib1g-dev \
libogg-dev libvorbis-dev libdeflate-dev libexpat1-dev libfreetype-dev fonts-dejavu-core xvfb xauth xdotool"

rqx_install_packages() {
  local missing=()
  for p in $RQX_PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Parallel jobs for builds and tests: RQX_JOBS, else every processor.
RQX_JOBS=${RQX_JOBS:-$(nproc)}

# rqx_build <build dir> <build type> [cmake args...] [--target <targets...>]
# Configures and builds (everything, or only the targets named).
rqx_build() {
  local dir=$1 type=$2
  shift 2
  local configure=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--target" ]; do
    configure+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift && targets=(--target "$@")
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${configure[@]}" >/dev/null
  cmake --build "$dir" -j "$RQX_JOBS" "${targets[@]}"
}

# Writes the sample game into <build dir>/sample.
rqx_sample() {
  local dir=$1
  "$dir/contentgen" "$dir/sample"
}

# rqx_stage <name> <command...>: runs the command as one stage of a script,
# printing its wall time; rqx_stage_times lists every stage's time so far.
RQX_STAGE_TIMES=()
rqx_stage() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  local took=$((SECONDS - started))
  echo "-- $name: $((took / 60)) min $((took % 60)) s"
  RQX_STAGE_TIMES+=("$(printf '%4d:%02d  %s' $((took / 60)) $((took % 60)) "$name")")
}
rqx_stage_times() {
  echo "== stage times (min:s)"
  printf '%s\n' "${RQX_STAGE_TIMES[@]}"
}

# rqx_ctest <build dir> <what> [ctest args...]: runs the tests (RQX_JOBS at
# once), their output kept in <build dir>/ctest.log and shown when one fails;
# prints ctest's summary and the ten slowest tests of the run.
rqx_ctest() {
  local dir=$1 what=$2
  shift 2
  local status=0
  ctest --test-dir "$dir" -j "$RQX_JOBS" --output-on-failure "$@" >"$dir/ctest.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$dir/ctest.log"
    echo "$what: tests failed"
    return 1
  fi
  grep -E "tests passed|tests failed|Total Test time" "$dir/ctest.log"
  echo "The ten slowest ($what), seconds:"
  # name, runs, seconds per run; the failed tests follow a "---" line.
  awk '$0 == "---" { exit } NF == 3 { printf "%8.1f  %s\n", $3, $1 }' "$dir/Testing/Temporary/CTestCostData.txt" |
    sort -rn | awk 'NR <= 10'
}
