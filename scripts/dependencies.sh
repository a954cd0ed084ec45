# shellcheck shell=bash
# Installs, with apt-get, the packages that building and testing bsktball need and that are not
# installed yet. Sourced by run.sh and test.sh.

bsktball_packages=(build-essential g++ cmake libncurses-dev googletest libgtest-dev tmux faketime fiu-utils
    libcli11-dev nlohmann-json3-dev libcsv-dev
    # the transliteration of names that code page 437 cannot hold (imports' --transliterate)
    libicu-dev
    # the ACL and extended attributes that a replaced file keeps, and the tools that set them in
    # the tests
    libacl1-dev libattr1-dev acl attr
    # the game log (SQLite, with its command-line shell for the tests) and the digest that ties
    # it to the data file
    libsqlite3-dev sqlite3 libxxhash-dev
    # the man page's lint, the Debian package (dpkg-shlibdeps) and its lint, the printing
    # test's print server with its PDF printer, and the screen pictures
    mandoc dpkg-dev lintian cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
    python3 python3-pil fonts-dejavu-core
    # the browser tests of the season page
    chromium chromium-driver python3-selenium
    # the layout check of continuous integration
    clang-format
    # the end-to-end tests' injected control-record write failure
    strace
    # the peak memory of an import in the end-to-end tests (GNU time)
    time)

bsktball_install_missing() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        local tool missing_tools=()
        for tool in g++ cmake tmux faketime chromium chromedriver; do
            command -v "$tool" >/dev/null 2>&1 || missing_tools+=("$tool")
        done
        if ((${#missing_tools[@]})); then
            echo "bsktball: missing ${missing_tools[*]}, and this system has no apt-get;" \
                "install them (and the ncurses, GoogleTest and nlohmann-json development files," \
                "and python3 with selenium and PIL) by hand" >&2
            return 1
        fi
        return 0
    fi

    local package missing=()
    for package in "${bsktball_packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]})) || return 0

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "bsktball: missing ${missing[*]}; run as root or install sudo" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "bsktball: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

# Configures build/ as a Release build with the tests (so that run.sh and test.sh share it) and
# compiler warnings as errors.
bsktball_configure() {
    local root=$1
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DBSKTBALL_TESTS=ON \
        -DBSKTBALL_WERROR=ON
}

# Lists the C++ files whose layout differs from .clang-format; fails when there are any.
bsktball_check_format() {
    local root=$1 file differing=()
    while IFS= read -r -d '' file; do
        clang-format --dry-run --Werror "$root/$file" >/dev/null 2>&1 || differing+=("$file")
    done < <(git -C "$root" ls-files -z -- '*.cpp' '*.h')
    if ((${#differing[@]})); then
        echo "bsktball: not laid out as .clang-format says (run clang-format -i):" >&2
        printf '  %s\n' "${differing[@]}" >&2
        return 1
    fi
}

bsktball_jobs() {
    nproc 2>/dev/null || echo 2
}
