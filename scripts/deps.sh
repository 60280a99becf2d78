#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its stand-in servers need: with them a
# virtual display (Xvfb) for the windowed benchmark cases, and clang with its libFuzzer runtime for
# the fuzz tests.
# Only what is missing is installed, so a second run touches nothing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev zlib1g-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libssl-dev
  mono-mcs mono-runtime
  xvfb
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
