# Installs the Debian packages given that are not installed yet. Sourced by the other scripts.
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_packages=(cmake ninja-build g++ pkg-config libncurses-dev libedit-dev)
# The libraries of the tests and of their pseudo-terminal, tmux, a terminal that wraps its lines
# again on a resize, and GNU screen, one that erases in its own default colours.
test_library_packages=(libgtest-dev libvterm-dev tmux screen)
# The build dependencies that debian/control names, with apt-get build-dep, when any is missing.
install_debian_build_deps() {
  install_missing dpkg-dev
  dpkg-checkbuilddeps 2>/dev/null && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends ./
}
# The checks of the distributions' packages: which packages a build used (dpkg-depcheck) and
# whether they are declared (python3), lintian, the autopkgtest runner, and rpm's build and lint.
distribution_packages=(devscripts python3 lintian autopkgtest rpm rpmlint)
# The Windows build (cross compiler, icon rendering, the installer's compiler) and its tests
# under wine, with the console layer's own tests built by the compilers of POSIX threads that
# GoogleTest needs, from Debian's sources of GoogleTest.
windows_packages=(g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix googletest librsvg2-bin icoutils nsis)
wine_packages=(wine wine64)
# The real terminal emulators of tests/real_terminals, each with what it needs (emulators.tsv),
# and the virtual X server, key events (with NumLock on) and screenshots of their driver.
real_terminal_packages=(xvfb xdotool imagemagick numlockx python3 fonts-dejavu-core
  $(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../tests/real_terminals/emulators.tsv" | cut -f2))
# The xterm.js harness of the resize tests (tests/xterm): Debian's node and npm where the machine
# has none, and node-pty built against the system's node headers, as it ships no binary for Linux.
install_xterm_harness() {
  command -v node >/dev/null || install_missing nodejs
  command -v npm >/dev/null || install_missing npm node-gyp
  [ -f /usr/include/node/node.h ] || install_missing libnode-dev
  install_missing make g++ python3
  npm_config_nodedir=/usr npm ci --prefix tests/xterm --no-audit --no-fund --loglevel=error
}
