#!/usr/bin/env bash
# clang-tidy and cppcheck over src/; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release > /dev/null  # for compile_commands.json

echo "== clang-tidy (checks and the reasons for each exception: .clang-tidy)"
run-clang-tidy -p build/release -quiet 'src/' > build/clang-tidy.log 2>&1 || true
# The DOS build's files are in no host build: checked as 32-bit freestanding code, since clang
# takes neither that build's -m16 x87-less flags with the C++ headers nor GCC's stack option.
clang-tidy -quiet src/dos/*.cpp src/dravochk-dos.cpp -- -std=c++17 -Isrc -m32 -ffreestanding \
    >> build/clang-tidy.log 2>&1 || true
if grep -E 'warning:|error:' build/clang-tidy.log; then
    exit 1
fi

echo "== cppcheck"
# warning, style, performance, portability: every class of finding but 'information' (which
#   only reports the system headers it skipped) and 'unusedFunction' (the core is a library
#   whose functions the programs and tests use, which cppcheck cannot see over src/ alone).
# --inline-suppr: a suppression must stand next to the line it excuses, with its reason.
cppcheck --enable=warning,style,performance,portability --std=c++17 --language=c++ \
    --inline-suppr --error-exitcode=1 --quiet -I src src
