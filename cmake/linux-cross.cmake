# Shared part of the cross toolchains: Debian's cross compiler for
# LT_CROSS_TRIPLE, the target's libraries (Qt, MPFR, the C library) from
# Debian's multiarch packages (qt6-base-dev:<arch>, libmpfr-dev:<arch>), the
# Debian architecture LT_DEB_ARCH that the package is built for, and the tests
# run under qemu-user (LT_CROSS_QEMU), which finds the target's loader and
# libraries where multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LT_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LT_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${LT_CROSS_QEMU})

# pkg-config looks at the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LT_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

# Qt's tools (moc, rcc) run on this machine. Debian's target Qt, built
# natively, names them where this machine's qt6-base-dev-tools puts them, so
# it would find them as it is; with the host path Qt takes the tools' CMake
# files from this machine's own Qt, as it does in any cross build.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
                OUTPUT_VARIABLE lt_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr CACHE PATH "Where this machine's Qt is installed")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${lt_build_multiarch}/cmake CACHE PATH
    "Where this machine's Qt keeps its CMake files")
