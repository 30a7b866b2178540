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
# once), their output kept in <build dir>/ctest<RQX_CTEST_LOG>.log and shown
# when one fails; prints ctest's summary and the ten slowest tests of the run.
rqx_ctest() {
  local dir=$1 what=$2
  shift 2
  local log="$dir/ctest${RQX_CTEST_LOG:-}.log" status=0
  ctest --test-dir "$dir" -j "$RQX_JOBS" --output-on-failure "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$log"
    echo "$what: tests failed"
    return 1
  fi
  grep -E "tests passed|tests failed|Total Test time" "$log"
  echo "The ten slowest ($what), seconds:"
  # ctest's line of each test: "... Test  #12: Name .....   Passed   1.23 sec"
  awk '/ Test +#[0-9]+: / && / sec$/ {
         for (i = 1; i < NF; ++i) if ($i ~ /^#[0-9]+:$/) { printf "%8.1f  %s\n", $(NF - 1), $(i + 1); break }
       }' "$log" | sort -rn | awk 'NR <= 10'
}

# The release tree's tests, under an X server. The programs on the X display
# (the real program played on the wall clock with the X pointer, a window
# test) run at full priority; every other test runs beside them at the
# lowest priority, on what they leave idle (the real program draws on about
# one processor), so it cannot slow the real program's frames.
rqx_release_tests() {
  local dir=$1 on_x='^(GameProgram|RealWindow)\.' status=0
  # The sample game first: most programs of both runs read it.
  RQX_CTEST_LOG=-sample rqx_ctest "$dir" "the sample game" -R '^SampleGame\.Write$' || return 1
  RQX_CTEST_LOG=-beside nice -n 19 bash -c 'source scripts/lib.sh; rqx_ctest "$1" "beside the X display" -E "$2" -FS rqx_sample --timeout 300' \
    rqx_ctest "$dir" "$on_x" >"$dir/ctest-beside.out" 2>&1 &
  local beside=$!
  RQX_CTEST_LOG=-x rqx_ctest "$dir" "on the X display" -R "$on_x" -FS rqx_sample --timeout 300 || status=1
  wait $beside || status=1
  cat "$dir/ctest-beside.out"
  return $status
}
