#!/usr/bin/env bash
# Installs what is missing, builds and starts Velorina.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh
exec build/src/velorina
