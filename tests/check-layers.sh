#!/usr/bin/env bash
# The folders are layers, each including only itself and those below it:
#   arithmetic -> solver -> console -> dialogue -> explain -> web
# (tests/ and bench/ may include any). Prints every include of a higher folder and fails if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
layers=(arithmetic solver console dialogue explain web)
status=0
for ((level = 0; level < ${#layers[@]}; ++level)); do
    folder=${layers[level]}
    higher=("${layers[@]:level+1}")
    [ ${#higher[@]} -gt 0 ] || continue
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${higher[*]}"))/"
    while IFS= read -r hit; do
        echo "$hit: $folder/ includes a higher layer"
        status=1
    done < <(find "$folder" -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sort | xargs -r grep -n -H -E "$pattern" || true)
done
[ $status -eq 0 ] && echo "the layers hold: ${layers[*]}"
exit $status
