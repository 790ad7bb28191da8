#!/bin/bash
# Builds the libFuzzer targets (clang, ASan+UBSan) in build-fuzz and runs each
# for its share of MINUTES, FUZZ_JOBS (default 2) at a time, at the lowest CPU
# priority so that builds and tests beside it keep their speed.
#
#   fuzz/run-all.sh MINUTES [TARGET...]     # targets: fuzz/<name>.cpp names
#
# Every target fuzzes its checked-in corpus fuzz/corpus/<name>/ (with
# fuzz/dicts/<name>.dict when there is one) and writes what it finds into a
# folder of its own; at the end of its share the new inputs that add coverage
# are merged into fuzz/corpus/<name>/ (-merge=1: only those, so the corpus
# stays minimal and hand-named inputs stay). A crash, leak, timeout or
# out-of-memory input lands in $FUZZ_OUT/crashes/<name>/ and the target starts
# again for the rest of its share. The last lines are a table per target:
# executions, wall and CPU seconds, libFuzzer's coverage (cov, ft) at the end,
# crash inputs. The table is also written to $FUZZ_OUT/table.md.
set -euo pipefail

# The whole script is one function, read before it runs: bash reads a script
# as it goes, so an edit to this file during a run of an hour would otherwise
# break the run's end.
main() {
    cd "$(dirname "$0")/.."
    minutes=${1:?usage: fuzz/run-all.sh MINUTES [TARGET...]}
    shift
    jobs=${FUZZ_JOBS:-2}
    build=${FUZZ_BUILD:-build-fuzz}
    out=${FUZZ_OUT:-$build/fuzz-run-$(date -u +%Y%m%dT%H%M%S)}

    if [ ! -f "$build/CMakeCache.txt" ]; then
        # Optimised, with debug information and without NDEBUG: assertions, ours and
        # the libraries' compiled in with us, are checks the fuzzers can fail.
        CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
            -DGLIMMORA_FUZZ=ON -DGLIMMORA_WITH_QT=OFF -DGLIMMORA_TESTS=OFF -DGLIMMORA_BENCH=OFF
    fi
    if [ $# -gt 0 ]; then
        names=("$@")
    else
        names=()
        for source in fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
    fi
    programs=()
    for name in "${names[@]}"; do programs+=("fuzz_$name"); done
    # One build at a time on this machine (others may be building beside).
    flock /tmp/build.lock cmake --build "$build" -j2 --target "${programs[@]}"

    mkdir -p "$out/crashes"
    share=$((minutes * 60 * jobs / ${#names[@]}))
    echo "fuzzing ${#names[@]} targets, $share s each, $jobs at a time; results in $out"

    # Runs one target for its share: libFuzzer again after each crash until the
    # share is used up, then the merge. Writes "executions wall cpu cov ft crashes"
    # to $out/<name>/result.
    fuzzOne() {
        local name=$1 program="$build/fuzz/fuzz_$1" work="$out/$1"
        local crashes="$out/crashes/$1" corpus="fuzz/corpus/$1"
        mkdir -p "$work/new" "$crashes" "$corpus"
        local options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                       -artifact_prefix="$crashes/")
        [ -f "fuzz/dicts/$1.dict" ] && options+=(-dict="fuzz/dicts/$1.dict")
        local start=$SECONDS round=0 left
        while left=$((share - (SECONDS - start))) && [ "$left" -ge 5 ]; do
            # A program being relinked by a rebuild beside the run: wait for it.
            if [ ! -x "$program" ]; then
                sleep 5
                continue
            fi
            round=$((round + 1))
            # /usr/bin/time's user and system seconds: the CPU the run took.
            QT_QPA_PLATFORM=offscreen nice -n 19 /usr/bin/time -f "%U %S" -o "$work/time.$round" \
                "$program" "${options[@]}" -max_total_time="$left" "$work/new" "$corpus" \
                >"$work/log.$round" 2>&1 || true
        done
        local wall=$((SECONDS - start))
        nice -n 19 "$program" -merge=1 "$corpus" "$work/new" >"$work/merge.log" 2>&1 || true
        local executions=0 cpu=0 cov=- ft=- log
        for log in "$work"/log.*; do
            local n
            n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
            executions=$((executions + ${n:-0}))
        done
        cpu=$(cat "$work"/time.* | awk '{ cpu += $1 + $2 } END { printf "%.0f", cpu }')
        log=$(ls -v "$work"/log.* | tail -1)
        read -r cov ft < <(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 |
                           awk '{ print $2, $4 }') || true
        echo "$executions $wall $cpu ${cov:--} ${ft:--} $(ls "$crashes" | wc -l)" >"$work/result"
    }

    running=0
    for name in "${names[@]}"; do
        if [ "$running" -ge "$jobs" ]; then
            wait -n
            running=$((running - 1))
        fi
        fuzzOne "$name" &
        running=$((running + 1))
    done
    wait

    {
        echo "| target | executions | wall s | CPU s | cov | ft | crash inputs |"
        echo "|---|---:|---:|---:|---:|---:|---:|"
        for name in "${names[@]}"; do
            read -r executions wall cpu cov ft crashes <"$out/$name/result"
            echo "| $name | $executions | $wall | $cpu | $cov | $ft | $crashes |"
        done
    } | tee "$out/table.md"
    total=$(awk -F'|' 'NR > 2 { cpu += $5 } END { printf "%.2f", cpu / 3600 }' "$out/table.md")
    echo "CPU hours: $total"
    found=$(find "$out/crashes" -type f | wc -l)
    if [ "$found" -gt 0 ]; then
        echo "crash inputs in $out/crashes:"
        find "$out/crashes" -type f | sort
    fi
}
main "$@"
exit
