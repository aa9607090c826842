# 32-bit ARM with hardware floating point, whose long double is a double.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(LT_CROSS_TRIPLE arm-linux-gnueabihf)
set(LT_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
