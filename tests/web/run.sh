#!/bin/sh
# Runs one browser test, node tests/web/TEST.js ARGS..., when node, chromium
# and the web build's site are there; exits 77 (skipped) when one is missing.
# The test's npm packages are installed into tests/web/node_modules once.
# Usage: run.sh SITE TEST.js ARGS...
here=$(cd "$(dirname "$0")" && pwd)
site=$1
shift
skip() {
    echo "skipped: $1"
    exit 77
}
command -v node >/dev/null 2>&1 || skip "no node"
[ -n "$CHROMIUM" ] || command -v chromium >/dev/null 2>&1 || skip "no chromium"
[ -f "$site/pxavu.wasm" ] || skip "no web build in $site (make web)"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --silent >/dev/null 2>&1) || skip "npm ci failed in $here"
fi
cd "$here" && exec node "$@"
