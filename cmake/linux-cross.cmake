# Shared part of the cross toolchains: Debian's cross compiler for
# LT_CROSS_TRIPLE, the target's MPFR and GMP from Debian's multiarch packages
# (libmpfr-dev:<arch>), and the tests run under qemu-user (LT_CROSS_QEMU).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LT_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LT_CROSS_TRIPLE})

# Static executables need neither the target's loader nor its libstdc++ at
# run time, so qemu-user runs them as they are, without binfmt.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(MPFR_USE_STATIC_LIBS ON)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LT_CROSS_QEMU})
