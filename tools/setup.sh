# Shared by ./play and ./check: Debian packages, configure, build. Sourced, not run.

MINDLOOM_PACKAGES=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
    fonts-noto-core fonts-noto-color-emoji fonts-noto-cjk
    googletest libgtest-dev libgmock-dev libbenchmark-dev
)

# ./check also builds the fuzzing harnesses (clang and its libFuzzer runtime) and the Debian package,
# and validates what the package ships.
MINDLOOM_CHECK_PACKAGES=(clang libclang-rt-dev dpkg-dev desktop-file-utils appstream)

# The browser version: emscripten builds it from Debian's library sources (apt-get source needs
# dpkg-dev), fontTools cuts the fonts down, headless Chromium plays it in ./check.
MINDLOOM_WEB_PACKAGES=(
    cmake make dpkg-dev emscripten binaryen python3-fonttools
    fonts-noto-core fonts-noto-color-emoji fonts-noto-cjk
    chromium python3-pil python3-numpy
)

# Prints which of the given packages (default: the game's) are not installed.
mindloom_missing_packages() {
    local missing=()
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${MINDLOOM_PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

# Installs the given packages (default: the game's) that are missing.
mindloom_install() {
    local missing
    missing=$(mindloom_missing_packages "$@")
    [ -z "$missing" ] && return 0
    local runner=()
    if [ "$(id -u)" -eq 0 ]; then
        runner=()
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        runner=(sudo)
    elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
        runner=(sudo)
    else
        echo "Mindloom needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "Installing: $missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Empty or stale package lists make the install fail: refresh them and try once more.
    if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial -e auxfiles)" ]; then
        "${runner[@]}" apt-get update
    fi
    # shellcheck disable=SC2086
    if ! "${runner[@]}" apt-get install -y --no-install-recommends $missing; then
        "${runner[@]}" apt-get update
        # shellcheck disable=SC2086
        "${runner[@]}" apt-get install -y --no-install-recommends $missing
    fi
}

mindloom_build() {
    if [ ! -f build/CMakeCache.txt ]; then
        cmake --preset default >/dev/null
    fi
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake --build build -j "$jobs"
}

mindloom_setup() {
    mindloom_install
    mindloom_build
}

# Runs a command as root: directly, through sudo, or says how to.
mindloom_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
        sudo "$@"
    else
        echo "Run this as root first: $*" >&2
        exit 1
    fi
}

# Installs what the browser version needs and builds it; prints the page's folder.
mindloom_web_setup() {
    mindloom_install "${MINDLOOM_WEB_PACKAGES[@]}" >&2
    # apt-get source needs deb-src entries; adding them takes root, so only when they are missing.
    if ! apt-get source --print-uris -qq zlib/bookworm 2>/dev/null | grep -q '\.dsc'; then
        mindloom_as_root tools/web/sources.sh >&2
    fi
    if [ ! -x tools/web/build.sh ]; then
        echo "tools/web/build.sh is missing: this checkout cannot build the browser version" >&2
        exit 1
    fi
    tools/web/build.sh
}
