#!/usr/bin/env bash
# Checks the layers of src/: a folder includes only headers of the folders
# below it in this order (driver, at the top, may include every folder).
# Prints each include against the order and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(core console diag source symbols output asm listing driver)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
while IFS= read -r file; do
  folder=${file%%/*}
  if [[ -z ${rank[$folder]+set} ]]; then
    echo "$file: folder '$folder' has no place in the layer order" >&2
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    to=${target%%/*}
    [[ $to == "$folder" ]] && continue
    # Tables the build generates (.inc) belong to the file that includes them.
    [[ $target == *.inc ]] && continue
    if [[ -z ${rank[$to]+set} ]]; then
      echo "$file:$line: includes $target, of no known folder" >&2
      status=1
    elif (( rank[$to] > rank[$folder] )); then
      echo "$file:$line: $folder includes $target from the layer above it ($to)" >&2
      status=1
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                 t = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", t); sub(/"$/, "", t)
                 print FNR ":" t }' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if (( status == 0 )); then
  echo "layers: every include follows the order ${layers[*]}"
fi
exit $status
