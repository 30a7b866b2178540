# Shared by scripts/play and scripts/test: Debian packages and the build.
# (Never add libunwind-dev: on this image it removes clang's libc++.)
RQX_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libsdl2-dev libgl-dev libegl-dev \
libopengl-dev libgl1-mesa-dri libegl-mesa0 libepoxy-dev libpng-dev libjpeg-dev zlib1g-dev \
libogg-dev libvorbis-dev libdeflate-dev libfreetype-dev fonts-dejavu-core xvfb xauth xdotool"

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

# rqx_build <build dir> <build type> [extra cmake args...]
rqx_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$RQX_JOBS"
}

# Writes the sample game into <build dir>/sample.
rqx_sample() {
  local dir=$1
  "$dir/contentgen" "$dir/sample"
}
