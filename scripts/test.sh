#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, on the database file and on a
# throwaway PostgreSQL server started for the run and stopped at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh
eval "$(bash scripts/test_server.sh start)"
server_script="$(pwd)/scripts/test_server.sh"
trap 'bash "$server_script" stop "$VELORINA_TEST_CLUSTER"' EXIT
# The tests that need the server fail, rather than skip, when it is missing.
export VELORINA_REQUIRE_TEST_SERVER=1
cd build
ctest --output-on-failure -j2
