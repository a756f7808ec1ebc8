#!/usr/bin/env bash
# Cross-compiles the Windows programs and runs every command-line case on them under wine,
# expecting CR LF line ends on the console and the same exit statuses and messages as on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset windows > /dev/null
cmake --preset release > /dev/null
cmake --build --preset release --target cli_tests sandbox_tests > /dev/null

# A private wine prefix, created before the tests so that wine's first-start messages do not
# land on the checker's standard error.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$(mktemp -d)/wine}
wineboot --init > /dev/null 2>&1 || true
wineserver --wait || true
# One wine server for the whole run. Left to itself it exits when its last program does, and a
# program started just then finds it going away ("recvmsg: Connection reset by peer"), which
# would show as a wrong message or status.
wineserver --persistent
trap 'wineserver --kill || true' EXIT

# Windows refuses to open a folder where Linux fails on the first read: the verdicts agree, and
# only the front-ends' messages (cannot be opened / read error) tell the two apart.
build/release/tests/cli_tests --checker=build/windows/dravochk.exe --emulator=wine --crlf \
    --frontends=build/windows --suffix=.exe --gtest_brief=1 \
    --gtest_filter='-Cases/Frontends.StatusAndMessage/*_is_a_folder'

# The team's output on a pipe whose writer stays open: the verdict must not wait for it to close.
# (Only standard input: FIFOs opened by name are a Linux device, and wine's reading of them
# is its own.)
build/release/tests/sandbox_tests --programs=build/windows --suffix=.exe --emulator=wine \
    --gtest_brief=1 --gtest_filter='Programs/HeldOpenPipe.*/kattis_*answer'
