#!/usr/bin/env bash
# Measures our MD5 against OpenSSL's over a 1 MiB buffer in a native Release
# build and prints the throughput ratio. Extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/bench --target md5_benchmark
build/bench/bench/md5_benchmark "$@"
