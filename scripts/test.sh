#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and tests three
# ways: every test with AddressSanitizer and UndefinedBehaviorSanitizer (fuzz
# corpora included); every test but those of whole sessions in a Release
# build, where the vectorised (AVX2) loop clones run; and the transition
# runner, the driver, the virtual clock shared with a worker, the GIF
# animator's and the decode-ahead's workers, the end of a run and the show's
# screen on an X server with ThreadSanitizer.
#
#   scripts/test.sh            all of it
#   scripts/test.sh PART...    only these parts, in this order: format naming
#                              sanitizers release tsan, or "whole": one Release
#                              build running every test, sessions and corpus
#                              replays included (what CI runs on the other
#                              Debian release)
set -euo pipefail
cd "$(dirname "$0")/.."
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(format naming sanitizers release tsan)
for part in "${parts[@]}"; do
  case "$part" in
    format | naming | sanitizers | release | tsan | whole) ;;
    *) echo "test.sh: unknown part \"$part\" (format naming sanitizers release tsan whole)" >&2; exit 2 ;;
  esac
done
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }
# Each part says how long it took (docs/ci.md keeps the figures).
partStart=$SECONDS
took() {
  echo "== test.sh: $1 took $(((SECONDS - partStart) / 60)) min $(((SECONDS - partStart) % 60)) s"
  partStart=$SECONDS
}
scripts/install-deps.sh
took packages
export QT_QPA_PLATFORM=offscreen

if wants format; then
  echo "== formatting"
  scripts/check-format.sh
fi
if wants naming; then
  echo "== naming"
  cmake/check_naming.sh
  took "formatting and naming"
fi

if wants sanitizers; then
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
  # -O1: sanitizer builds compile much faster and the tests still run quickly.
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DGLIMMORA_SANITIZE=ON -DGLIMMORA_SANDBOX_PROBE=ON -DGLIMMORA_BENCH=OFF > /dev/null
  cmake --build build-test -j2
  took "sanitizers build"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-test --output-on-failure -j2 --timeout 600
  took "sanitizers tests"
fi

if wants release; then
  echo "== Release"
  # The corpus replays and the show on sway run in the sanitizer build only: a
  # replay finds what AddressSanitizer sees, the sway session exercises
  # processes and protocols.
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DGLIMMORA_BENCH=OFF \
    -DGLIMMORA_FUZZ_REPLAY=OFF -DGLIMMORA_SESSION_TESTS=OFF > /dev/null
  cmake --build build-release -j2
  took "release build"
  # The tests of whole sessions (the idle watcher against X11, GNOME and sway,
  # the show on sway, the theme entry's daemon, the show losing its private
  # sound server) run in the sanitizer build only: they exercise processes and
  # protocols, not the vectorised loops.
  ctest --test-dir build-release --output-on-failure -j2 --timeout 600 \
    -E '^(IdleOn|SaverOnSway|SaverOnTwoOutputs|Sway/|MateScreensaverOnXvfb|SaverOnXvfb.PackageFile|ConfigDialogOnXvfb.PackageFile|SandboxOnXvfb|SaverFaults.SoundServer)'
  took "release tests"
fi

if wants tsan; then
  echo "== ThreadSanitizer"
  # One build for the engine's and the Qt layer's threads: the runner, the driver,
  # the virtual clock shared with a worker, the GIF animator's and the
  # decode-ahead's workers, the end of a run, and the show's screen on a private
  # X server, whose transition worker sends held steps while the GUI thread
  # paints. Only the test programs these need are built. Qt's own libraries are
  # not built with ThreadSanitizer: tests/tsan.supp has it ignore what Qt, GLib
  # and D-Bus do inside themselves, and libxcb's own locks.
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DGLIMMORA_TSAN=ON -DGLIMMORA_WITH_QT=ON -DGLIMMORA_BENCH=OFF > /dev/null
  cmake --build build-tsan -j2 --target test_core test_trans test_slideshow test_exit test_run test_x11
  took "tsan build"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp \
    ctest --test-dir build-tsan --output-on-failure -j2 --timeout 600 \
    -R 'Runner|Driver|PresentationControls|Shutdown|PresentationSession|VirtualTimer|GifAnimator|DecodeAhead|ScreenWidgetOnX11'
  took "tsan tests"
fi

if wants whole; then
  echo "== Release, every test"
  cmake -S . -B build-whole -DCMAKE_BUILD_TYPE=Release -DGLIMMORA_BENCH=OFF > /dev/null
  cmake --build build-whole -j2
  took "whole build"
  # GLIMMORA_TEST_EXCLUDE: a ctest -E pattern of tests known to fail here.
  ctest --test-dir build-whole --output-on-failure -j2 --timeout 600 \
    ${GLIMMORA_TEST_EXCLUDE:+-E "$GLIMMORA_TEST_EXCLUDE"}
  took "whole tests"
fi
