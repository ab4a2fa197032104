#!/usr/bin/env bash
# The first run: sets up, builds only what publishing needs (the host, the module, their
# libraries and files), and publishes the default player page into out/site.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --target pagelathe
./build/bin/pagelathe publish -o out/site
echo "Published: $PWD/out/site/index.html"
