#!/usr/bin/env bash
# Checks that every C++ file is as the pinned clang-format writes it (the
# repository's .clang-format). Debian 12 and 13 both ship this version as
# clang-format-19; their default clang-format (14, 19) differ on a few
# constructs, so the check never uses the unversioned one.
set -euo pipefail
cd "$(dirname "$0")/.."
pinned=clang-format-19
# A file this one leaves as it is passes too, where it is installed (Debian
# 12's default clang-format). Empty: the pinned version alone decides.
older=
command -v "$pinned" > /dev/null || { echo "$pinned is not installed (scripts/install-deps.sh)" >&2; exit 1; }
# The tracked files; in a copy without git (an unpacked archive), every one
# outside the build folders.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -path './out' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
mapfile -t rejected < <("$pinned" --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
[ ${#rejected[@]} -eq 0 ] && exit 0
failed=()
for f in "${rejected[@]}"; do
  if [ -n "$older" ] && command -v "$older" > /dev/null && "$older" --dry-run --Werror "$f" 2> /dev/null; then
    continue
  fi
  failed+=("$f")
done
if [ ${#rejected[@]} -gt ${#failed[@]} ]; then
  echo "note: $((${#rejected[@]} - ${#failed[@]})) files are as $older writes them, not $pinned"
fi
[ ${#failed[@]} -eq 0 ] && exit 0
"$pinned" --dry-run "${failed[@]}"
echo "not formatted as $pinned writes them: ${failed[*]} (run: $pinned -i FILE)" >&2
exit 1
