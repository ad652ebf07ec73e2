#!/usr/bin/env bash
# Remakes tests/save/fixtures with the independent implementation (Debian's mono-mcs, mono-runtime).
# The .json beside each save is the record that was put in; the tests expect our reader to give it back.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../fixtures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/SaveTool.exe" "$here/SaveTool.cs"
for json in "$out"/*.json; do
  name=$(basename "$json" .json)
  [ "$name" = probe ] && continue
  extra=()
  [ "$name" = shared-parts ] && extra=(--share-parts)
  mono "$work/SaveTool.exe" write "$json" "$out/$name.gd" "${extra[@]}"
done
mono "$work/SaveTool.exe" probe "$out/probe.gd"
echo "fixtures remade in $out"
