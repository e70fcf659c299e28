#!/usr/bin/env bash
# The Windows build: the report library, the programs and the tests for
# 64-bit Windows, cross-built on Debian with MinGW-w64, and the installer.
#
#   bash scripts/windows.sh            libraries (once), project, installer
#   bash scripts/windows.sh --test     the same, then the suite under Wine
#   bash scripts/windows.sh --deps     the libraries only
#
# Qt's qtbase, SQLite, zlib, HarfBuzz, libxlsxwriter and GoogleTest are
# built from Debian's own source packages (Qt and SQLite at the versions of
# the Linux build) into a cache outside the checkout, ORVEN_WINDOWS_CACHE
# (default ~/.cache/orven-windows), and reused on the next run. The project
# builds into ORVEN_WINDOWS_BUILD_DIR (default build-windows/); the
# installer lands there as orven-est03-setup-<version>.exe.
#
# Too long for CI: run it before merging a change to platform code, to the
# build, or to a dependency's version.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

MODE=all
case "${1:-}" in
  "") ;;
  --test) MODE=test ;;
  --deps) MODE=deps ;;
  *) echo "usage: $0 [--test | --deps]" >&2; exit 2 ;;
esac

CACHE="${ORVEN_WINDOWS_CACHE:-$HOME/.cache/orven-windows}"
BUILD_DIR="${ORVEN_WINDOWS_BUILD_DIR:-build-windows}"
TRIPLE=x86_64-w64-mingw32
PREFIX="$CACHE/prefix"          # SQLite, zlib, HarfBuzz, libxlsxwriter, GoogleTest
QT_PREFIX="$CACHE/qt6"          # qtbase
SRC="$CACHE/src"
WORK="$CACHE/work"
STAMPS="$CACHE/stamps"
LOGS="$CACHE/logs"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"
JOBS="$(nproc)"
mkdir -p "$PREFIX" "$QT_PREFIX" "$SRC" "$WORK" "$STAMPS" "$LOGS"
export ORVEN_WINDOWS_PREFIX="$PREFIX"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

step() { printf '\n== %s (%s)\n' "$*" "$(date +%T)"; }

# --- Debian packages -------------------------------------------------------
PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine64 nsis dpkg-dev cmake ninja-build meson pkg-config tcl perl python3
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
  libqt6core6 libsqlite3-0 xvfb xauth poppler-utils unzip fonts-liberation
)
missing=()
for p in "${PACKAGES[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
SOURCES_LIST=/etc/apt/sources.list.d/orven-windows-src.sources
if [ ${#missing[@]} -gt 0 ] || [ ! -f "$SOURCES_LIST" ]; then
  step "Debian packages and source list"
  # apt-get source needs the deb-src entries of the suites the machine uses.
  if [ ! -f "$SOURCES_LIST" ]; then
    $SUDO tee "$SOURCES_LIST" >/dev/null <<'EOF'
# Debian's source packages, for the Windows build's libraries (scripts/windows.sh)
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
  fi
fi

# The installed version of a Debian package's source, e.g. 6.4.2+dfsg-10.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
# The newest version of a source package that can be fetched: the source
# list may name a security update whose files the mirror does not carry, so
# each version is tried from the newest down (the answer is remembered).
candidate_version() {
  local name="$1" version
  if [ -f "$SRC/$name.version" ]; then cat "$SRC/$name.version"; return; fi
  for version in $(apt-cache showsrc "$name" | awk '/^Version:/ {print $2}' | sort -uVr); do
    if (cd "$SRC" && apt-get source -q --download-only "$name=$version" >/dev/null 2>&1); then
      echo "$version" >"$SRC/$name.version"
      echo "$version"
      return
    fi
  done
  echo "no version of the source package $name can be fetched" >&2
  exit 1
}

# Fetches SOURCE=VERSION once into $SRC and prints its folder.
fetch() {
  local name="$1" version="$2"
  local upstream="${version#*:}"; upstream="${upstream%-*}"
  local dir="$SRC/$name-$upstream"
  if [ ! -f "$SRC/$name-$version.fetched" ]; then
    rm -rf "$dir"
    (cd "$SRC" && apt-get source -q "$name=$version" >"$LOGS/fetch-$name.log" 2>&1) || {
      echo "apt-get source $name=$version failed; see $LOGS/fetch-$name.log" >&2; exit 1; }
    touch "$SRC/$name-$version.fetched"
  fi
  echo "$dir"
}

# Runs a build step with its output in a log; on failure shows the log's end.
logged() {
  local log="$1"; shift
  if ! "$@" >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "failed; the whole log is $log" >&2
    exit 1
  fi
}

CMAKE_CROSS=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release)

# --- qtbase --------------------------------------------------------------
# Core, Gui, Widgets, PrintSupport and Test with the Windows, offscreen and
# print-support plug-ins; Debian's Linux Qt of the same version runs moc,
# rcc and uic (QT_HOST_PATH). Everything else is left out to keep the build
# short: networking, D-Bus, OpenGL, SQL, XML, Concurrent, tablets.
build_qt() {
  local version; version="$(source_version libqt6core6)"
  local stamp="$STAMPS/qtbase-$version"
  [ -f "$stamp" ] && return 0
  step "qtbase $version (the long step: about an hour on two cores)"
  local src; src="$(fetch qt6-base "$version")"
  # qtbase 6.4.2 compiles the DirectWrite font engine only along with
  # Direct2D, which this build leaves out, yet print support calls the engine
  # whenever DirectWrite is on: the engine is built with DirectWrite alone.
  perl -0pi -e 's/CONDITION QT_FEATURE_direct2d AND QT_FEATURE_directwrite AND WIN32\n(\s+SOURCES\n\s+text\/windows\/qwindowsfontenginedirectwrite\.cpp[^\n]*\n\s+LIBRARIES\n\s+)d2d1\n/CONDITION QT_FEATURE_directwrite AND WIN32\n${1}d2d1 dwrite\n/' \
    "$src/src/gui/CMakeLists.txt"
  # Its Windows platform plug-in reaches for the dynamic OpenGL loader even
  # when OpenGL is off, and for the DirectWrite font database even without
  # Direct2D, which that database needs (the GDI one serves then).
  sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$src/src/plugins/platforms/windows/qwindowswindow.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
  rm -rf "$WORK/qtbase" "$QT_PREFIX"
  logged "$LOGS/qtbase-configure.log" cmake -S "$src" -B "$WORK/qtbase" "${CMAKE_CROSS[@]}" \
    -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF
  logged "$LOGS/qtbase-build.log" cmake --build "$WORK/qtbase" -j"$JOBS"
  logged "$LOGS/qtbase-install.log" cmake --install "$WORK/qtbase"
  rm -rf "$WORK/qtbase"
  touch "$stamp"
}

# --- zlib ------------------------------------------------------------------
build_zlib() {
  local version; version="$(candidate_version zlib)"
  local stamp="$STAMPS/zlib-$version"
  [ -f "$stamp" ] && return 0
  step "zlib $version"
  local src; src="$(fetch zlib "$version")"
  # Debian's source leaves out win32/, whose resource file only stamps the
  # DLL with a version; a bare version resource stands in for it.
  if [ ! -s "$src/win32/zlib1.rc" ]; then
    mkdir -p "$src/win32"
    printf '1 VERSIONINFO\nFILEVERSION 1,2,13,0\nBEGIN\nEND\n' >"$src/win32/zlib1.rc"
  fi
  rm -rf "$WORK/zlib"
  logged "$LOGS/zlib.log" bash -c "
    cmake -S '$src' -B '$WORK/zlib' ${CMAKE_CROSS[*]} -DCMAKE_INSTALL_PREFIX='$PREFIX' &&
    cmake --build '$WORK/zlib' -j$JOBS && cmake --install '$WORK/zlib'"
  # Other libraries' pkg-config files ask for it as -lz.
  cp "$PREFIX/lib/libzlib.dll.a" "$PREFIX/lib/libz.dll.a"
  rm -rf "$WORK/zlib"
  touch "$stamp"
}

# --- SQLite ----------------------------------------------------------------
# The amalgamation is generated on the build machine (it needs tclsh) and
# compiled into sqlite3.dll with the compile options of Debian's library,
# so the engine behaves as the Linux build's.
build_sqlite() {
  local version; version="$(source_version libsqlite3-0)"
  local stamp="$STAMPS/sqlite3-$version"
  [ -f "$stamp" ] && return 0
  step "SQLite $version"
  local src; src="$(fetch sqlite3 "$version")"
  local w="$WORK/sqlite3"
  rm -rf "$w"; mkdir -p "$w"
  logged "$LOGS/sqlite3-amalgamation.log" bash -c "cd '$w' && '$src/configure' --disable-tcl >/dev/null && make sqlite3.c sqlite3.h sqlite3ext.h"
  # debian/rules' CFLAGS, and what its configure options (threadsafe, load
  # extension, JSON, FTS4, FTS5, the math functions) define.
  local flags=(
    -O2 -fno-strict-aliasing -DNDEBUG -DSQLITE_API='__declspec(dllexport)'
    -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5
    -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY
    -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1
    -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1
    -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION
    -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_ENABLE_MATH_FUNCTIONS
  )
  logged "$LOGS/sqlite3-dll.log" bash -c "cd '$w' &&
    $TRIPLE-gcc-posix ${flags[*]@Q} -shared sqlite3.c -o sqlite3.dll -Wl,--out-implib,libsqlite3.dll.a"
  mkdir -p "$PREFIX/bin" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
  cp "$w/sqlite3.dll" "$PREFIX/bin/"
  cp "$w/libsqlite3.dll.a" "$PREFIX/lib/"
  cp "$w/sqlite3.h" "$w/sqlite3ext.h" "$PREFIX/include/"
  local upstream="${version%-*}"
  cat >"$PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $upstream
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
  rm -rf "$w"
  touch "$stamp"
}

# --- HarfBuzz (with its subsetter, for the PDF writer's fonts) -----------------
build_harfbuzz() {
  local version; version="$(candidate_version harfbuzz)"
  local stamp="$STAMPS/harfbuzz-$version"
  [ -f "$stamp" ] && return 0
  step "HarfBuzz $version"
  local src; src="$(fetch harfbuzz "$version")"
  local w="$WORK/harfbuzz"
  rm -rf "$w"; mkdir -p "$w"
  cat >"$w/cross.txt" <<EOF
[binaries]
c = '$TRIPLE-gcc-posix'
cpp = '$TRIPLE-g++-posix'
ar = '$TRIPLE-ar'
strip = '$TRIPLE-strip'
windres = '$TRIPLE-windres'
pkg-config = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  logged "$LOGS/harfbuzz.log" env PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" bash -c "
    meson setup '$w/build' '$src' --cross-file '$w/cross.txt' --prefix '$PREFIX' --libdir lib \
      --buildtype release -Ddefault_library=shared \
      -Dtests=disabled -Ddocs=disabled -Dbenchmark=disabled \
      -Dglib=disabled -Dgobject=disabled -Dcairo=disabled -Dfreetype=disabled \
      -Dicu=disabled -Dgraphite2=disabled -Dintrospection=disabled -Dchafa=disabled &&
    ninja -C '$w/build' -j$JOBS && ninja -C '$w/build' install"
  rm -rf "$w"
  touch "$stamp"
}

# --- libxlsxwriter ---------------------------------------------------------
build_xlsxwriter() {
  local version; version="$(candidate_version libxlsxwriter)"
  local stamp="$STAMPS/libxlsxwriter-$version"
  [ -f "$stamp" ] && return 0
  step "libxlsxwriter $version"
  local src; src="$(fetch libxlsxwriter "$version")"
  rm -rf "$WORK/xlsxwriter"
  logged "$LOGS/libxlsxwriter.log" bash -c "
    cmake -S '$src' -B '$WORK/xlsxwriter' ${CMAKE_CROSS[*]} -DCMAKE_INSTALL_PREFIX='$PREFIX' \
      -DCMAKE_PREFIX_PATH='$PREFIX' -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF \
      -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF &&
    cmake --build '$WORK/xlsxwriter' -j$JOBS && cmake --install '$WORK/xlsxwriter'"
  rm -rf "$WORK/xlsxwriter"
  touch "$stamp"
}

# --- GoogleTest ------------------------------------------------------------
build_googletest() {
  local version; version="$(candidate_version googletest)"
  local stamp="$STAMPS/googletest-$version"
  [ -f "$stamp" ] && return 0
  step "GoogleTest $version"
  local src; src="$(fetch googletest "$version")"
  rm -rf "$WORK/googletest"
  logged "$LOGS/googletest.log" bash -c "
    cmake -S '$src' -B '$WORK/googletest' ${CMAKE_CROSS[*]} -DCMAKE_INSTALL_PREFIX='$PREFIX' \
      -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON &&
    cmake --build '$WORK/googletest' -j$JOBS && cmake --install '$WORK/googletest'"
  rm -rf "$WORK/googletest"
  touch "$stamp"
}

SECONDS=0
build_qt
build_zlib
build_sqlite
build_harfbuzz
build_xlsxwriter
build_googletest
echo "libraries ready in $CACHE (${SECONDS}s)"
[ "$MODE" = deps ] && exit 0

# --- The project -------------------------------------------------------------
GCC_RUNTIME_DIR="$(dirname "$($TRIPLE-g++-posix -print-file-name=libstdc++-6.dll)")"
WINPTHREAD_DLL="$($TRIPLE-g++-posix -print-file-name=libwinpthread-1.dll)"
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
step "the project for Windows in $BUILD_DIR"
# Tests are discovered when CTest runs them (under Wine), not at build time.
cmake -S . -B "$BUILD_DIR" "${CMAKE_CROSS[@]}" -DCMAKE_BUILD_TYPE=Test "${LAUNCHER[@]}" \
  -DCMAKE_PREFIX_PATH="$QT_PREFIX;$PREFIX" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DORVEN_BUILD_TESTS=ON -DORVEN_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >"$LOGS/project-configure.log" 2>&1 || {
  tail -40 "$LOGS/project-configure.log" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j"$JOBS"

# What a Windows program of the build needs beside it: the DLLs of the tool
# chain, Qt and the other libraries, Qt's plug-ins and translations (qt.conf
# says where). The same set goes into the installer.
BIN="$BUILD_DIR/bin"
cp -u "$GCC_RUNTIME_DIR"/libstdc++-6.dll "$GCC_RUNTIME_DIR"/libgcc_s_seh-1.dll "$WINPTHREAD_DLL" "$BIN/"
cp -u "$PREFIX"/bin/*.dll "$BIN/"
for m in Core Gui Widgets PrintSupport Test; do cp -u "$QT_PREFIX/bin/Qt6$m.dll" "$BIN/"; done
mkdir -p "$BIN/plugins" "$BIN/translations"
cp -ru "$QT_PREFIX/plugins/." "$BIN/plugins/"
cp -u /usr/share/qt6/translations/qtbase_*.qm "$BIN/translations/" 2>/dev/null || true
printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' >"$BIN/qt.conf"

step "the report library's exports"
$TRIPLE-objdump -p "$BIN/orven_est03.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p'

# --- The installer -----------------------------------------------------------
VERSION="1.0.$(git rev-list --count HEAD 2>/dev/null || echo 0)"
STAGE="$(realpath -m "$BUILD_DIR/stage")"   # makensis reads paths from the script's folder
SETUP="$(realpath -m "$BUILD_DIR/orven-est03-setup-$VERSION.exe")"
step "installer $SETUP"
rm -rf "$STAGE"; mkdir -p "$STAGE"
cp "$BIN"/orven-host.exe "$BIN"/orven-report.exe "$BIN"/orven-sql.exe "$BIN"/orven-devdb.exe "$STAGE/"
cp "$BIN"/orven_est03.dll "$STAGE/"
for f in "$BIN"/*.dll; do
  case "$(basename "$f")" in Qt6Test.dll) ;; *) cp "$f" "$STAGE/" ;; esac
done
cp -r "$BIN/plugins" "$BIN/translations" "$BIN/qt.conf" "$STAGE/"
makensis -V2 -DVERSION="$VERSION" -DSTAGE="$STAGE" -DOUTFILE="$SETUP" \
  packaging/windows/orven-est03.nsi
ls -l "$SETUP"

[ "$MODE" = test ] || { echo "done in ${SECONDS}s"; exit 0; }

# --- The suite under Wine ------------------------------------------------------
# A Wine prefix of its own in the cache, made once. Tests not built here
# (tests/CMakeLists.txt names the conditions) are listed in README.
export WINEPREFIX="$CACHE/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export QT_QPA_PLATFORM=offscreen
# Qt's offscreen platform on Windows reads fonts from one folder only.
export QT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/liberation"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "Wine prefix $WINEPREFIX"
  wineboot -i >"$LOGS/wineboot.log" 2>&1 || true
  wineserver -w
fi
# The Linux tools the tests call by name (poppler's, unzip) as NAME.exe
# stand-ins on Wine's PATH (tests/support/wine/unix_tool.c).
WINE_TOOLS="$BUILD_DIR/wine-tools"
mkdir -p "$WINE_TOOLS"
for tool in pdftotext pdfinfo pdffonts pdftoppm unzip; do
  $TRIPLE-gcc-posix -municode -O2 tests/support/wine/unix_tool.c -o "$WINE_TOOLS/$tool.exe"
done
export WINEPATH="Z:$(cd "$WINE_TOOLS" && pwd)"
step "the suite under Wine"
set +e
(cd "$BUILD_DIR" && ctest -j"$JOBS" --output-on-failure --timeout 900) 2>&1 | tee "$LOGS/ctest.log"
status=${PIPESTATUS[0]}
set -e
wineserver -k 2>/dev/null || true
echo "done in ${SECONDS}s; the suite's log is $LOGS/ctest.log"
exit "$status"
