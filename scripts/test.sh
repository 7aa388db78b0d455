#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. In CI (CI=true) warnings are
# errors, and (with four cores or more) a second build with the address and undefined-behaviour
# sanitizers runs every test again (its warnings are not errors: the sanitizers' instrumentation
# makes the compiler guess at uninitialised values it cannot see through), then the content
# loader's fuzzer runs for 45 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ci=OFF
if [ "${CI:-}" = "true" ]; then
    ci=ON
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOUSEHOLD_WERROR="$ci"
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The sanitizer build doubles the compile time: about 45 CPU-minutes in all, so it keeps the
# whole run under 20 minutes only with four cores or more.
if [ "$ci" = ON ] && [ "$(nproc)" -lt 4 ]; then
    {
        echo "************************************************************************"
        echo "test.sh: SANITIZER BUILD SKIPPED: this machine has $(nproc) cores, and the"
        echo "address and undefined-behaviour build with its fuzzer run needs four or more"
        echo "to stay under 20 minutes. Only the plain build was tested here."
        echo "************************************************************************"
    } >&2
elif [ "$ci" = ON ]; then
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOUSEHOLD_WERROR=OFF \
        -DHOUSEHOLD_SANITIZE=ON
    cmake --build build-sanitize -j"$(nproc)"
    export UBSAN_OPTIONS=print_stacktrace=1
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -E '^window\.'
    # The display's own libraries (X, GL drivers loaded and unloaded at run time) keep memory to
    # the end of the process, so the window tests run without the leak check.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
        ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -R '^window\.'
    # The content loader's fuzzer (clang, libFuzzer, the same sanitizers) for 45 s from the
    # shipped content: a crash, leak, hang or sanitizer report fails the run. The seed is fixed,
    # so a finding names an input that scripts/fuzz.sh finds again.
    scripts/fuzz.sh 45 -- -seed=1
fi
