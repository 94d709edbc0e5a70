#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix, checks what landed there, and builds the
# consumer against it twice, with pkg-config and with find_package; each build prints
# through an arquivo: port, and the line must arrive.
#   install-consumer.sh BUILD_DIR LIBDIR [FLAGS]   (FLAGS: the sanitizers, if any)
set -euo pipefail
build=$1
libdir=$2
flags=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install"
}
for file in "$libdir/libVaskor_Framework.so" "$libdir/libVaskor_Framework.so.1" \
    include/vaskor/Vaskor_Declaracoes.h "$libdir/pkgconfig/vaskor-framework.pc" \
    "$libdir/cmake/VaskorFramework/VaskorFrameworkConfig.cmake" \
    bin/Vaskor_Demo bin/vaskor-virtual-printer bin/vaskor etc/VASKOR.INI \
    share/applications/vaskor-demo.desktop share/icons/hicolor/scalable/apps/vaskor-demo.svg \
    share/man/man1/Vaskor_Demo.1.gz share/man/man1/vaskor-virtual-printer.1.gz \
    share/man/man1/vaskor.1.gz share/doc/vaskor-cli/copyright \
    share/man/man5/VASKOR.INI.5.gz share/man/man3/Vaskor_Framework.3.gz \
    share/doc/libvaskor-framework1/examples/VASKOR.INI \
    share/doc/vaskor-demo/examples/sat/venda-completa.xml \
    share/doc/vaskor-demo/examples/nfce/autorizada.xml share/vaskor/printer-profiles.ini \
    sbin/vaskor-service share/man/man8/vaskor-service.8.gz share/doc/vaskor-service/copyright \
    "$libdir/systemd/system/vaskor-service.service"; do
    [ -e "$prefix/$file" ] || fail "$file was not installed"
done
dynamic=$(readelf -d "$prefix/$libdir/libVaskor_Framework.so.1")
grep -q 'SONAME.*\[libVaskor_Framework\.so\.1\]' <<<"$dynamic" ||
    fail "the library's SONAME is not libVaskor_Framework.so.1"
# The installed program loads the installed library through the loader path, not the one
# in the build folder.
loaded=$(LD_LIBRARY_PATH=$prefix/$libdir LD_TRACE_LOADED_OBJECTS=1 "$prefix/bin/Vaskor_Demo")
grep -q "libVaskor_Framework.so.1 => $prefix/$libdir/libVaskor_Framework.so.1" <<<"$loaded" ||
    fail "the installed Vaskor_Demo does not find the installed library"

# Installing again keeps the settings an administrator has changed.
echo 'COM1=/dev/usb/lp0' >>"$prefix/etc/VASKOR.INI"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
grep -qx 'COM1=/dev/usb/lp0' "$prefix/etc/VASKOR.INI" || fail "installing again replaced etc/VASKOR.INI"

# The printer profiles installed for reading are the very text the programs carry.
"$prefix/bin/vaskor" profiles --data | cmp -s - "$prefix/share/vaskor/printer-profiles.ini" ||
    fail "share/vaskor/printer-profiles.ini is not the text the installed vaskor holds"

# The installed programs read the settings file installed with them, after those of the
# machine: the tool lists the prefix's etc among the folders it searches, and, where the
# machine has no settings file of its own, prints where PREFIX/etc/VASKOR.INI says.
"$prefix/bin/vaskor" --help | grep -qx "  $prefix/etc" ||
    fail "the installed vaskor does not search $prefix/etc"
if [ ! -e /etc/VASKOR.INI ] && [ ! -e /usr/local/etc/VASKOR.INI ]; then
    cp "$prefix/etc/VASKOR.INI" "$work/kept.ini"
    printf '[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:%s\n' "$work/prefix-etc.bin" \
        >"$prefix/etc/VASKOR.INI"
    "$prefix/bin/vaskor" --quiet text "Vaskor em PREFIX/etc" ||
        fail "the installed vaskor did not print with $prefix/etc/VASKOR.INI"
    grep -qF 'Vaskor em PREFIX/etc' "$work/prefix-etc.bin" ||
        fail "the installed vaskor did not read $prefix/etc/VASKOR.INI"
    cp "$work/kept.ini" "$prefix/etc/VASKOR.INI"
fi

# Runs a consumer in a folder of its own, with the VASKOR.INI beside it that the library
# reads, and looks for its line in the capture.
print_through() {
    local name=$1 program=$2
    local folder=$work/run-$name
    mkdir "$folder"
    cp "$program" "$folder/consumer"
    printf '[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:capture.bin\n' >"$folder/VASKOR.INI"
    "$folder/consumer" || fail "the $name consumer did not print"
    grep -qF 'Vaskor instalado' "$folder/capture.bin" || fail "the $name consumer's line did not arrive"
}

# The installed terminal tool prints with the settings file it is given.
printf '[Portas]\nCOM1=arquivo:%s\n' "$work/tool.bin" >"$work/tool.ini"
"$prefix/bin/vaskor" --ini "$work/tool.ini" --quiet text "Vaskor instalado" ||
    fail "the installed vaskor did not print"
grep -qF 'Vaskor instalado' "$work/tool.bin" || fail "the installed vaskor's line did not arrive"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086 # pkg-config's and the sanitizers' flags are word lists
cc $flags "$here/consumer/consumer.c" $(pkg-config --cflags --libs vaskor-framework) \
    -Wl,-rpath,"$prefix/$libdir" -o "$work/consumer-pkg-config"
print_through pkg-config "$work/consumer-pkg-config"

cmake -S "$here/consumer" -B "$work/consumer-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/cmake.log" || {
    cat "$work/cmake.log"
    fail "find_package(VaskorFramework)"
}
cmake --build "$work/consumer-cmake" >"$work/cmake.log" || {
    cat "$work/cmake.log"
    fail "building with Vaskor::Framework"
}
print_through find_package "$work/consumer-cmake/consumer"
echo "installed, built with pkg-config and find_package, printed, and printed with vaskor"
