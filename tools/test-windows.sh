#!/usr/bin/env bash
# Cross-compiles the Windows .exe and runs every command-line case on it under wine, expecting
# CR LF line ends and the same exit statuses as on Linux. Needs the release build's test runner.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset windows > /dev/null
cmake --preset release > /dev/null
cmake --build --preset release --target cli_tests > /dev/null

# A private wine prefix, created before the tests so that wine's first-start messages do not
# land on the checker's standard error.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$(mktemp -d)/wine}
wineboot --init > /dev/null 2>&1 || true
wineserver --wait || true

build/release/tests/cli_tests --checker=build/windows/dravochk.exe --emulator=wine --crlf \
    --gtest_brief=1 --gtest_filter='-*Frontend*' # the front-ends are tested as Linux programs
