#!/bin/sh
# Installs the build into a temporary prefix, checks what is there, and builds the tiny C host
# against it twice: with pkg-config and with CMake's find_package.
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for file in bin/npar lib/libnpar.so include/npar/cf_api.h include/npar/cf_exports.h share/man/man1/npar.1 \
            share/bash-completion/completions/npar lib/pkgconfig/npar.pc lib/cmake/npar/nparConfig.cmake; do
    test -e "$prefix/$file" || { echo "not installed: $file"; exit 1; }
done

# The installed program finds the installed library in ../lib.
"$prefix/bin/npar" info | grep -q "library:   $prefix/lib/libnpar.so" || { echo "npar info does not use the installed library"; exit 1; }
grep -q '^\.SH TEST OPTIONS' "$prefix/share/man/man1/npar.1" || { echo "the man page lacks the test options"; exit 1; }
bash -c ". '$prefix/share/bash-completion/completions/npar' && complete -p npar" > /dev/null

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
host_flags=${NPAR_HOST_FLAGS:-}
# shellcheck disable=SC2086
cc $host_flags -o "$work/host-pc" "$source/tests/install/host.c" $(pkg-config --cflags --libs npar) -Wl,-rpath,"$(pkg-config --variable=libdir npar)"
"$work/host-pc"

cmake -S "$source/tests/install" -B "$work/host-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$host_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$host_flags" > "$work/configure.log"
cmake --build "$work/host-build" > "$work/build.log"
"$work/host-build/host"
