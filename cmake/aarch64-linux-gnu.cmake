# 64-bit ARM, whose long double is the 128-bit quadruple format.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LT_CROSS_TRIPLE aarch64-linux-gnu)
set(LT_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
