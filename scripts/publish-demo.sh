#!/usr/bin/env bash
# The main job: sets up, builds, and publishes the default player page into out/site.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
./build/bin/pagelathe publish -o out/site
echo "Published: $PWD/out/site/index.html"
