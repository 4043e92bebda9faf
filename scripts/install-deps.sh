#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: only missing packages are installed, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-speech-dev libqt6texttospeech6 qt6-speech-flite-plugin qt6-declarative-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev
  libxml2-dev libzip-dev libpoppler-qt6-dev
  pandoc groff ghostscript poppler-utils
  mueller7-dict
  libhunspell-dev hunspell-en-us
  wordnet-base fortunes
  xvfb xauth xdotool xclip x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra
  desktop-file-utils
  python3 time ccache sdcv clang-format
  clang libclang-rt-14-dev llvm
  dpkg-dev file librsvg2-bin lintian appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
