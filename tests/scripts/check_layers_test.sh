#!/usr/bin/env bash
# Runs scripts/check_layers on a small tree holding allowed includes and one breach of each kind:
# the breaches must be reported exactly, and the tree must pass once those lines are gone.
set -euo pipefail
SRC=${1:?usage: check_layers_test.sh SOURCE_DIR}
HERE="$SRC/tests/scripts"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cd /
status=0
"$SRC/scripts/check_layers" "$HERE/layers_tree" >"$WORK/out" || status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: check_layers passed a tree with breaches"
    exit 1
fi
if ! diff -u "$HERE/layers_expected.txt" "$WORK/out"; then
    echo "FAIL: check_layers output differs from the expected breaches"
    exit 1
fi

# Removing exactly the reported lines must leave a tree that passes.
cp -r "$HERE/layers_tree" "$WORK/tree"
grep -E '^[^ ]+:[0-9]+: ' "$WORK/out" | while IFS=: read -r file line _; do
    sed -i "${line}s/.*//" "$WORK/tree/$file"
done
if ! "$SRC/scripts/check_layers" "$WORK/tree" >"$WORK/clean"; then
    echo "FAIL: check_layers still fails once the breaches are removed"
    cat "$WORK/clean"
    exit 1
fi
if [ "$(cat "$WORK/clean")" != "check_layers: 0 breach(es)" ]; then
    echo "FAIL: unexpected output on a clean tree"
    cat "$WORK/clean"
    exit 1
fi
echo "check_layers test passed"
