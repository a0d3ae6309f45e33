# shellcheck shell=bash
# Sourced by the scripts that run tests or benchmarks, which set root to the checkout first.
# shellcheck disable=SC2154

# Puts the test tools in place and builds the suite with its tests and benchmarks in $build.
build_with_tests() {
    "$root/scripts/install-deps.sh" test
    "$root/scripts/build.sh" -DTARNWICK_BUILD_TESTS=ON
}

# Qt wants a private runtime folder; a root shell in CI has none.
ensure_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/tarnwick-runtime.XXXXXX)
        export XDG_RUNTIME_DIR
    fi
}
