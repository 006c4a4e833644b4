#!/usr/bin/env bash
# The folders are layers, each reaching only itself and what it builds on:
#   arithmetic <- solver <- dialogue <- explain <- web, and console <- dialogue (the console uses
#   nothing of the arithmetic nor of the solver);
# the same graph as the libraries' links in CMakeLists.txt (tests/ and bench/ may include any).
# What a file reaches is followed through every #include "..." it has and every one of the files
# those name, whatever the preprocessor would keep, each path resolved as the compiler does:
# beside the including file first, then from the source root. Prints every file that reaches a
# folder it may not, with the chain of includes that does, and every include that names no file;
# fails if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
declare -A may_use=(
    [arithmetic]="arithmetic"
    [solver]="arithmetic solver"
    [console]="console"
    [dialogue]="arithmetic solver console dialogue"
    [explain]="arithmetic solver console dialogue explain"
    [web]="arithmetic solver console dialogue explain web"
)
layers=(arithmetic solver console dialogue explain web)

declare -A includes  # file -> the files its quoted includes name, resolved, one a line
status=0
direct_includes() {
    local file=$1 directory path
    directory=$(dirname "$file")
    [ -n "${includes[$file]+set}" ] && return
    includes[$file]=""
    while IFS= read -r path; do
        if [ -f "$directory/$path" ]; then
            includes[$file]+="$(realpath -m --relative-to=. "$directory/$path")"$'\n'
        elif [ -f "$path" ]; then
            includes[$file]+="$(realpath -m --relative-to=. "$path")"$'\n'
        else
            echo "$file: #include \"$path\" names no file"
            status=1
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
}

# Breadth first from `start`, so that the chain printed is a shortest one.
check_file() {
    local start=$1 folder=$2 file next
    local -A via=([$start]="")
    local queue=("$start")
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        direct_includes "$file"
        while IFS= read -r next; do
            if [ -z "$next" ] || [ -n "${via[$next]+set}" ]; then
                continue
            fi
            via[$next]=$file
            if [[ " ${may_use[$folder]} " != *" ${next%%/*} "* ]]; then
                local chain=$next at=$file
                while [ -n "$at" ]; do
                    chain="$at -> $chain"
                    at=${via[$at]}
                done
                echo "$chain: $folder/ reaches ${next%%/*}/"
                status=1
                return
            fi
            queue+=("$next")
        done <<<"${includes[$file]}"
    done
}

for folder in "${layers[@]}"; do
    while IFS= read -r file; do
        check_file "$file" "$folder"
    done < <(find "$folder" \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -type f | sort)
done
[ $status -eq 0 ] && echo "the layers hold: ${layers[*]}"
exit $status
