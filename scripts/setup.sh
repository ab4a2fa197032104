#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and publish the player.
# Idempotent: packages already present are left as they are. lintian, bash-completion and zsh
# check the Debian package, the man page and the shell completions; python3-jsonschema checks
# the commands' JSON against docs/schema/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config python3
  clang-14 libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev libxcb1-dev
  libfreetype-dev libfontconfig-dev libjsmn-dev
  fonts-liberation fonts-dejavu-core fonts-font-awesome
  fonts-material-design-icons-iconfont fonts-glyphicons-halflings
  sox libsox-fmt-mp3 libtag1-dev default-jre-headless
  rsync
  chromium firefox-esr pulseaudio libasound2-plugins
  lintian bash-completion zsh python3-jsonschema
  webkit2gtk-driver xvfb xdotool gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-pulseaudio
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

command -v npm >/dev/null || { apt-get install -y -qq nodejs npm; }

# Browser-side tools from npm (package.json at the root): jQuery 1.12.4, which the host
# publishes with every page, playwright-core and puppeteer-core, which drive Debian's Chromium
# and Firefox ESR in the browser tests, and axe-core, which checks the published player's
# accessibility, the peers' players (aplayer, plyr, jplayer) that the browser benchmark
# measures beside the runtime, and vnu-jar, the Nu HTML checker (run on Debian's Java), which
# checks the links to local files. No browser is ever downloaded (puppeteer-core never fetches
# one).
if [ ! -d node_modules/jquery ] || [ ! -d node_modules/playwright-core ] ||
   [ ! -d node_modules/puppeteer-core ] || [ ! -d node_modules/axe-core ] ||
   [ ! -d node_modules/aplayer ] || [ ! -d node_modules/plyr ] || [ ! -d node_modules/jplayer ] ||
   [ ! -d node_modules/vnu-jar ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
