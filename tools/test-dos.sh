#!/usr/bin/env bash
# Runs every command-line case of tests/cases/ on DRAVOCHK.COM in one headless DOSBox session and
# compares, for each, the exact bytes on standard output (the expected line with CR LF) and the
# exit status, and that the case's files are left as they were.
#
#   tools/test-dos.sh [DRAVOCHK.COM]     without an argument, builds the dos preset first
#
# Needs Debian's dosbox. DOS names are 8.3, so each case is copied into a folder C001, C002, ...;
# the list of which is which is printed with the results.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# > 0)); then
    com=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
    cmake --preset dos -S "$root" > /dev/null
    cmake --build --preset dos > /dev/null
    com=$root/build/dos/DRAVOCHK.COM
fi
command -v dosbox > /dev/null || {
    echo "dosbox is not installed (apt-get install dosbox)" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$work/c
mkdir -p "$drive/RES"
cp "$com" "$drive/DRAVOCHK.COM"

# The exit status comes back through a chain of `if errorlevel N` (true for a status of N or
# more), from 0 up, so the last one that holds is the status.
{
    printf '@echo off\r\nset S=none\r\n'
    for n in $(seq 0 255); do
        printf 'if errorlevel %d set S=%d\r\n' "$n" "$n"
    done
    printf 'echo %%S%%> \\RES\\%%1.ST\r\n'
} > "$drive/STATUS.BAT"

# One case of our own on top of the table: every file there fits one read, so an answer behind
# 1 MiB of white space takes the reading loop through 256 reads, its integers across the end of
# one of them.
extra=$work/extra/answer_behind_1_mib_of_white_space
mkdir -p "$extra"
printf '10 3 4 6\n' > "$extra/dravo.inp"
{
    head -c $((1024 * 1024 - 3)) /dev/zero | tr '\0' ' '
    printf '0 1 1 0\r\n'
} > "$extra/dravo.out"
printf 'OK!!!\n' > "$extra/expected.stdout"
echo 6 > "$extra/expected.status"

# A batch file started from another without CALL never returns to it: every one is CALLed.
printf '@echo off\r\n' > "$drive/RUN.BAT"
case_dirs=()
names=()
for case_dir in "$root"/tests/cases/*/ "$extra"; do
    case_dir=${case_dir%/}
    name=$(basename "$case_dir")
    case_dirs+=("$case_dir")
    short=$(printf 'C%03d' $((${#names[@]} + 1)))
    names+=("$name")
    mkdir "$drive/$short"
    for file in dravo.inp dravo.out; do
        if [[ -d $case_dir/$file ]]; then
            mkdir "$drive/$short/$file" # empty: DOS has no name for what keeps it in git
        elif [[ -e $case_dir/$file ]]; then
            cp "$case_dir/$file" "$drive/$short/$file"
        fi
    done
    printf 'cd \\%s\r\n\\DRAVOCHK.COM > \\RES\\%s.TXT\r\ncall \\STATUS.BAT %s\r\n' \
        "$short" "$short" "$short" >> "$drive/RUN.BAT"
done
printf 'cd \\\r\n' >> "$drive/RUN.BAT"

cat > "$work/dosbox.conf" << CONF
[sdl]
output=surface
[cpu]
cycles=max
[mixer]
nosound=true
[autoexec]
mount c "$drive"
c:
call RUN.BAT
exit
CONF

# HOME points into the scratch folder so that DOSBox leaves the user's own settings alone.
start=$(date +%s%N)
if ! HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$work/dosbox.conf" -noconsole > "$work/dosbox.log" 2>&1; then
    echo "DOSBox did not finish its session:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

failures=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    short=$(printf 'C%03d' $((i + 1)))
    case_dir=${case_dirs[$i]}
    problems=()
    status=$(tr -d '\r\n' < "$drive/RES/$short.ST" 2> /dev/null || echo missing)
    expected_status=$(tr -d '\r\n' < "$case_dir/expected.status")
    [[ $status == "$expected_status" ]] ||
        problems+=("exit status $status, expected $expected_status")
    if ! cmp -s <(sed 's/$/\r/' "$case_dir/expected.stdout") "$drive/RES/$short.TXT"; then
        problems+=("standard output $(od -An -c "$drive/RES/$short.TXT" 2> /dev/null | tr -s ' \n' ' ')")
    fi
    for file in dravo.inp dravo.out; do
        if [[ -f $case_dir/$file ]]; then
            cmp -s "$case_dir/$file" "$drive/$short/$file" || problems+=("$file changed")
        elif [[ -d $case_dir/$file ]]; then
            [[ -d $drive/$short/$file && -z $(ls -A "$drive/$short/$file") ]] ||
                problems+=("folder $file changed")
        fi
    done
    extra=$(cd "$drive/$short" && ls -A | grep -vx -e dravo.inp -e dravo.out || true)
    [[ -z $extra ]] || problems+=("files written: $extra")

    if ((${#problems[@]} == 0)); then
        echo "ok   $short $name"
    else
        failures=$((failures + 1))
        echo "FAIL $short $name: $(IFS=';' && echo "${problems[*]}")"
    fi
done

cat << 'LEFT_OUT'
Not run here, as DOS cannot set them up: standard output closed (neither DOSBox nor a batch
file can start a program with a handle closed), a full disk (DOSBox takes every write to a full
disk image as done), a broken pipe and 2 GiB of white space streamed before an answer (DOS has
no pipes: `|` goes through a file; 1 MiB from a file stands in for the stream).
LEFT_OUT
echo "${#names[@]} cases in one DOSBox session of $((elapsed_ms / 1000)).$(printf '%03d' $((elapsed_ms % 1000))) s;" \
    "$failures failed; DRAVOCHK.COM is $(stat -c %s "$com") bytes"
((failures == 0))
