#!/usr/bin/env bash
# The paths that lagged, each beside its peer in one run, in alternating
# rounds; each ratio is the median of the rounds' own ratios, so a machine
# that slows down for a while moves both sides of a round alike:
#   1. count of standard input (a pipe) against the same bytes as a file;
#   2. count --forms against the plain count, on a million distinct words;
#   3. count of a text of 1.2 million distinct words against
#      tr -cs "A-Za-z'" '\n' | sort | uniq -c (LC_ALL=C);
#   4. the time to Quillmere4.3's first window against a Qt Widgets hello
#      world of the same Qt, on a virtual display (Xvfb, no window manager);
#   5. count --english against the plain count of the same 200 MB of English
#      (the dictionary forms found once per distinct word, the English rules'
#      fixed set-up paid once).
# CPU is user + system time to the microsecond (rusage.py), peak memory the
# maximum resident set size; for the window, the wall time to the window's mapping and the
# CPU used by then.
#
#   bench/bench_pairs.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#
# With BEFORE_BUILD_DIR (a build of an older tree) the older programs run in
# the same rounds and each ratio is given before and after.  ROUNDS (default
# 5); MB (default 200), the size of the text of item 1; ONLY (e.g. "1 3")
# runs some of the items.  Reports only; never fails on the figures.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
rounds=${ROUNDS:-5}
megabytes=${MB:-200}
only=${ONLY:-1 2 3 4 5}
for tool in "$build/bin/quillmere-cli" "$build/bin/bench_count" "$here/rusage.py"; do
    [[ -x $tool ]] || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d "$build/bench-pairs.XXXXXX")
mkdir -p "$work/program"
trap 'rm -rf "$work"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null; true' EXIT
export LC_ALL=C

buildType() { sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null || true; }
echo "build: $build ($(buildType "$build"))${before:+; before: $before ($(buildType "$before"))}"
echo "rounds: $rounds; CPU in seconds, peak memory in MiB, medians; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# run SNIPPET: runs the bash snippet, in which $T is the timer to put before
# the one process measured; prints "CPU PEAK_KIB".
run() {
    local T="python3 $here/rusage.py -o $work/time"
    eval "$1" >/dev/null 2>&1 || true
    tail -1 "$work/time" | awk -F: '{ printf "%.4f %d\n", $1 + $2, $3 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# compare TITLE GOAL PEER_LABEL PEER OURS [OURS_BEFORE]: the snippets are run
# in each round, the order reversed every other round.
compare() {
    local title=$1 goal=$2 label=$3 peer=$4 ours=$5 older=${6:-}
    local sides=(peer ours) r s
    [[ -n $older ]] && sides+=(older)
    rm -f "$work"/cmp.*
    for ((r = 0; r < rounds; r++)); do
        local order=("${sides[@]}")
        ((r % 2)) && order=($(printf '%s\n' "${sides[@]}" | tac))
        for s in "${order[@]}"; do
            read -r cpu rss < <(run "${!s}")
            echo "$cpu $rss" >>"$work/cmp.$s"
        done
        paste -d' ' "$work/cmp.ours" "$work/cmp.peer" | tail -1 | awk '{ print ($3 > 0 ? $1 / $3 : 0) }' >>"$work/cmp.ratio"
        paste -d' ' "$work/cmp.ours" "$work/cmp.peer" | tail -1 | awk '{ print ($4 > 0 ? $2 / $4 : 0) }' >>"$work/cmp.peak"
        if [[ -n $older ]]; then
            paste -d' ' "$work/cmp.older" "$work/cmp.peer" | tail -1 |
                awk '{ print ($3 > 0 ? $1 / $3 : 0) }' >>"$work/cmp.oldratio"
            paste -d' ' "$work/cmp.older" "$work/cmp.peer" | tail -1 |
                awk '{ print ($4 > 0 ? $2 / $4 : 0) }' >>"$work/cmp.oldpeak"
        fi
    done
    echo "$title"
    for s in "${sides[@]}"; do
        local name=$s
        [[ $s == peer ]] && name=$label
        [[ $s == older ]] && name="ours before"
        printf '  %-24s CPU %8.4f   peak %8.1f\n' "$name" "$(cut -d' ' -f1 "$work/cmp.$s" | median)" \
            "$(cut -d' ' -f2 "$work/cmp.$s" | median | awk '{ print $1 / 1024 }')"
    done
    [[ -n $older ]] && printf '  ratio of CPU before    %6.2f   of peak memory before %6.2f\n' \
        "$(median <"$work/cmp.oldratio")" "$(median <"$work/cmp.oldpeak")"
    printf '  ratio of CPU           %6.2f   of peak memory %6.2f   (goal %s)\n' "$(median <"$work/cmp.ratio")" \
        "$(median <"$work/cmp.peak")" "$goal"
}

cli=$build/bin/quillmere-cli
old=${before:+$before/bin/quillmere-cli}

# The English text of items 1 and 5: CORPUS, or written anew.
writeCorpus() {
    text=${CORPUS:-$work/text.txt}
    [[ -n ${CORPUS:-} ]] || "$build/bin/bench_count" --write-corpus "$text" "$megabytes" >/dev/null 2>&1
}
dropCorpus() { [[ -n ${CORPUS:-} ]] || rm -f "$text"; }

if [[ " $only " == *" 1 "* ]]; then
    writeCorpus
    compare "1. count -, $megabytes MB of English from a pipe, against the same file" "<= 1.2" "the file" \
        '$T "$cli" count --dir "$work/program" "$text"' \
        'cat "$text" | $T "$cli" count --dir "$work/program" -' \
        ${old:+'cat "$text" | $T "$old" count --dir "$work/program" -'}
    # A regular file on standard input is counted as a file.
    compare "   count - < file (a regular file on standard input), against the file" "<= 1.2" "the file" \
        '$T "$cli" count --dir "$work/program" "$text"' \
        '$T "$cli" count --dir "$work/program" - <"$text"' \
        ${old:+'$T "$old" count --dir "$work/program" - <"$text"'}
    dropCorpus
fi

# The text of a million distinct words ("a", "b", ... "aa", ...), each once,
# and the text of 1.2 million words of bench_compare.sh.
if [[ " $only " == *" 2 "* ]]; then
    python3 -c '
import sys
out = []
for i in range(1000000):
    n, w = i + 1, ""
    while n > 0:
        w += chr(97 + (n - 1) % 26)
        n = (n - 1) // 26
    out.append(w)
sys.stdout.write(" ".join(out) + " ")' >"$work/million.txt"
    if [[ -f $build/bin/vocE-R ]]; then
        compare "2. count --forms, a million distinct words, against the plain count" "<= 2" "plain count" \
            '$T "$cli" count --dir "$build/bin" "$work/million.txt"' \
            '$T "$cli" count --forms --dir "$build/bin" "$work/million.txt"' \
            ${old:+'$T "$old" count --forms --dir "$build/bin" "$work/million.txt"'}
        if [[ -n $old ]]; then
            # The older build against its own plain count: the ratio as it was.
            compare "   the same with the older build alone" "<= 2" "plain count before" \
                '$T "$old" count --dir "$build/bin" "$work/million.txt"' \
                '$T "$old" count --forms --dir "$build/bin" "$work/million.txt"'
            # The same bytes before and after.
            "$cli" count --forms --dir "$build/bin" "$work/million.txt" >"$work/forms.ours"
            "$old" count --forms --dir "$build/bin" "$work/million.txt" >"$work/forms.older"
            cmp -s "$work/forms.ours" "$work/forms.older" && echo "   output: the same bytes as before" ||
                echo "   output: DIFFERS from before"
            rm -f "$work/forms.ours" "$work/forms.older"
        fi
        # By the rules of English, whose items are written as they are read
        # too (ROUNDS_ENGLISH rounds, default 3: seconds each).
        rounds=${ROUNDS_ENGLISH:-3} compare \
            "   count --english --forms against count --english, the same text" "none set" "count --english" \
            '$T "$cli" count --english --dir "$build/bin" "$work/million.txt"' \
            '$T "$cli" count --english --forms --dir "$build/bin" "$work/million.txt"' \
            ${old:+'$T "$old" count --english --forms --dir "$build/bin" "$work/million.txt"'}
    else
        echo "2. no dictionaries in $build/bin: build them first"
    fi
fi

if [[ " $only " == *" 3 "* ]]; then
    python3 - "$work/distinct.txt" <<'PY'
import random, sys
random.seed(3)
words = []
for i in range(1200000):
    x, w = i, ""
    while True:
        w += chr(97 + x % 26)
        x //= 26
        if x == 0:
            break
    words.append(w + "qqqq"[: random.randint(2, 4)])
open(sys.argv[1], "w").write(" ".join(words))
PY
    printf '%s\n' "tr -cs \"A-Za-z'\" '\\n' <\"\$1\" | sort | uniq -c" >"$work/pipeline.sh"
    compare "3. count, 1.2 million distinct words (10 MB), against tr | sort | uniq -c" "<= 0.6" "pipeline" \
        '$T bash "$work/pipeline.sh" "$work/distinct.txt"' \
        '$T "$cli" count --dir "$work/program" "$work/distinct.txt"' \
        ${old:+'$T "$old" count --dir "$work/program" "$work/distinct.txt"'}
fi

if [[ " $only " == *" 4 "* ]]; then
    hello=$build/bin/bench_hello_window
    if ! command -v Xvfb >/dev/null || [[ ! -x $hello || ! -x $build/bin/Quillmere4.3 ]]; then
        echo "4. needs Xvfb, bench_hello_window and Quillmere4.3"
    else
        # A display number no other server holds (Xvfb picks it and writes
        # it): a window another client maps would end a measure.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
        xvfb=$!
        for ((i = 0; i < 100; i++)); do
            [[ -s $work/display ]] && break
            sleep 0.05
        done
        export DISPLAY=:$(head -1 "$work/display")
        # Each side its own copy of the program folder (options, known), with
        # the same dictionaries.
        prepare() {
            mkdir -p "$work/$1"
            cp "$2/bin/$3" "$build/bin/vocE-R" "$build/bin/vocR-E" "$work/$1/"
        }
        prepare app "$build" Quillmere4.3
        [[ -n $before ]] && prepare appBefore "$before" Quillmere4.3
        for side in hello app ${before:+appBefore}; do : >"$work/map.$side"; done
        for ((r = 0; r < rounds; r++)); do
            sides=(hello app ${before:+appBefore})
            ((r % 2)) && sides=($(printf '%s\n' "${sides[@]}" | tac))
            for side in "${sides[@]}"; do
                program=$work/$side/Quillmere4.3
                [[ $side == hello ]] && program=$hello
                python3 "$here/map_time.py" "$program" >>"$work/map.$side" || echo "9 9" >>"$work/map.$side"
            done
        done
        echo "4. time to the first window (s), against a Qt Widgets hello world"
        for side in hello app ${before:+appBefore}; do
            printf '  %-24s wall %7.4f   CPU %7.4f\n' "$side" "$(cut -d' ' -f1 "$work/map.$side" | median)" \
                "$(cut -d' ' -f2 "$work/map.$side" | median)"
        done
        for side in app ${before:+appBefore}; do
            printf '  ratio %-18s wall %6.2f   CPU %6.2f   (goal <= 1.2)\n' "$side" \
                "$(paste -d' ' "$work/map.$side" "$work/map.hello" | awk '{ print $1 / $3 }' | median)" \
                "$(paste -d' ' "$work/map.$side" "$work/map.hello" | awk '{ print $2 / $4 }' | median)"
        done
    fi
fi
if [[ " $only " == *" 5 "* ]]; then
    if [[ -f $build/bin/vocE-R ]]; then
        writeCorpus
        compare "5. count --english, $megabytes MB of English, against the plain count" "<= 1.5" "plain count" \
            '$T "$cli" count --dir "$build/bin" "$text"' \
            '$T "$cli" count --english --dir "$build/bin" "$text"' \
            ${old:+'$T "$old" count --english --dir "$build/bin" "$text"'}
        if [[ -n $old ]]; then
            # The older build against its own plain count: the ratio as it was.
            compare "   the same with the older build alone" "<= 1.5" "plain count before" \
                '$T "$old" count --dir "$build/bin" "$text"' \
                '$T "$old" count --english --dir "$build/bin" "$text"'
            for flags in --english "--english --forms"; do
                "$cli" count $flags --dir "$build/bin" "$text" >"$work/english.ours"
                "$old" count $flags --dir "$build/bin" "$text" >"$work/english.older"
                cmp -s "$work/english.ours" "$work/english.older" &&
                    echo "   output of count $flags: the same bytes as before" ||
                    echo "   output of count $flags: DIFFERS from before"
            done
            rm -f "$work/english.ours" "$work/english.older"
        fi
        dropCorpus
    else
        echo "5. no dictionaries in $build/bin: build them first"
    fi
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
