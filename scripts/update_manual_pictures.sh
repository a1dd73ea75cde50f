#!/usr/bin/env bash
# Photographs every screen for the manual (the manual_pictures scenario, on a sample
# church) and puts the pictures in doc/manual/img/. Run after a screen's layout changes.
# Usage: scripts/update_manual_pictures.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
cmake --build "$build" --target velorina-scenario
scenario="$PWD/tests/scenarios/manual_pictures.scn"
(cd "$build" && QT_QPA_PLATFORM=offscreen ./tests/scenario/velorina-scenario "$scenario")
mkdir -p doc/manual/img
for picture in "$build"/screenshots/manual-*.png; do
    name=$(basename "$picture")
    cp "$picture" "doc/manual/img/${name#manual-}"
done
echo "Fotos do manual atualizadas em doc/manual/img/"
