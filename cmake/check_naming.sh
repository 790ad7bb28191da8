#!/usr/bin/env bash
# Fails when a function or method of ours has a PascalCase name that is not
# one of the design's names. The rule (README, "Naming"): names from the
# package format, the settings, the effect catalogue and the design's routines
# keep their PascalCase spelling; everything else is camelCase. The design's
# names, and the few that outside protocols and frameworks fix, are listed in
# cmake/design_names.txt.
#
# A declaration or definition is a line that starts with a return type and
# then a name and "(": "void LoadImage(", "Bitmap32 Show::composeItem(". Types
# of our own (constructors), Qt's (Q...), GStreamer's (Gst...) and Google
# Benchmark functions (BM_...) are not function names.
#
# Run as: cmake/check_naming.sh [REPOSITORY]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
folders=(core package settings picture desktop compose trans sound slideshow exit run platform ui
         app tools tests bench fuzz)
mapfile -t sources < <(find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -type f | sort)

# Every type we declare: a constructor or a functional cast carries its name.
types=$(grep -ohP '\b(?:class|struct|union|enum(?: class)?)\s+\K[A-Z]\w*|\busing\s+\K[A-Z]\w*(?=\s*=)' \
        "${sources[@]}" | sort -u)
allowed=$(grep -v '^#' cmake/design_names.txt | awk 'NF {print $1}')

declaration='^\s*(?!(?:return|else|case|new|delete|throw|using|typedef|goto)\b)(?:[\w:<>,]+[\s*&]+)+(?:\w+::)*\K[A-Z]\w*(?=\s*\()'
violations=$(grep -HnoP "$declaration" "${sources[@]}" |
             grep -vP ':(?:Q[A-Z]|Gst|BM_)\w*$' |
             grep -vwFf <(printf '%s\n' $types $allowed) || true)
if [ -n "$violations" ]; then
    echo "Names against the naming rule (camelCase, or a design name in cmake/design_names.txt):" >&2
    sed 's/^/  /' <<<"$violations" >&2
    exit 1
fi
