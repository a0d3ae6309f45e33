# shellcheck shell=bash
# Sourced by the scripts that run tests or benchmarks, which set root to the checkout first.
# shellcheck disable=SC2154,SC2034
build=${TARNWICK_BUILD_DIR:-$root/build}

# Qt wants a private runtime folder; a root shell in CI has none.
ensure_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/tarnwick-runtime.XXXXXX)
        export XDG_RUNTIME_DIR
    fi
}

# Puts the test tools in place, builds the suite with its tests and benchmarks in $build and
# gives Qt its runtime folder.
prepare_test_run() {
    "$root/scripts/install-deps.sh" test
    "$root/scripts/build.sh" -DTARNWICK_BUILD_TESTS=ON
    ensure_runtime_dir
}
