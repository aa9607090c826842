# Shared part of the cross toolchains: Debian's cross compiler for
# LT_CROSS_TRIPLE, the target's libraries (the C library, MPFR) from Debian's
# multiarch packages (libmpfr-dev:<arch>), and the tests run under qemu-user
# (LT_CROSS_QEMU), which finds the target's loader and libraries where
# multiarch puts them: what the numeric presets aarch64 and armhf build. The
# program and its packages for these architectures are cross-built
# from debian/ instead (scripts/package arm64|armhf).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LT_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LT_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${LT_CROSS_QEMU})

# pkg-config looks at the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LT_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

