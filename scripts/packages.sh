# Sourced by the build scripts: makes sure the Debian packages the build needs are there.
# ensure_packages PKG...  installs the missing ones with apt-get when running as root, otherwise
# names them and fails.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Please install: ${missing[*]}" >&2
    return 1
  fi
}

# What building MVQLK and KORDAX needs.
build_packages=(cmake g++ libgtest-dev pkg-config libfreetype-dev libfontconfig-dev fonts-liberation2 libpng-dev libcairo2-dev libsdl2-dev)
# What the tests use besides: independent readers of the files the program writes.
test_packages=(libwmf-bin imagemagick python3 python3-pil qpdf poppler-utils xvfb xdotool openbox unrtf pandoc libreoffice-writer-nogui)
