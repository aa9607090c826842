# 64-bit Windows, cross-built with Debian's mingw-w64 (GCC with posix
# threads), whose long double is the x87 format as on Linux. GMP, MPFR and Qt
# for it are built from Debian's source packages by scripts/windows-deps,
# which points build/windows-deps/gmp, mpfr and qt in this tree at them
# (LT_WINDOWS_DEPS names another such folder). Qt's tools are this machine's.
# The programs run under Wine, each build tree with a Wine prefix of its own
# (scripts/wine-run): what ctest runs the tests with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LT_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LT_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LT_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LT_CROSS_TRIPLE}-windres)

get_filename_component(lt_source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(LT_WINDOWS_DEPS ${lt_source_dir}/build/windows-deps CACHE PATH
    "Folder with gmp, mpfr and qt as scripts/windows-deps leaves them")
# Checks of the compiler build projects of their own, which see only the
# variables named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${LT_CROSS_TRIPLE})
foreach(library gmp mpfr qt)
    if(EXISTS ${LT_WINDOWS_DEPS}/${library})
        list(APPEND CMAKE_FIND_ROOT_PATH ${LT_WINDOWS_DEPS}/${library})
    endif()
endforeach()
if(NOT EXISTS ${LT_WINDOWS_DEPS}/mpfr)
    message(FATAL_ERROR "No MPFR for Windows in ${LT_WINDOWS_DEPS}: run scripts/windows-deps "
                        "(or scripts/windows-deps numeric for the numeric code alone) first")
endif()
# Libraries, headers and CMake packages of the target only; programs of this
# machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# A program linked against Qt's and the compiler's DLLs finds them on its
# PATH (wine-run --path).
set(lt_wine_path "")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(found ${found} DIRECTORY)
    get_filename_component(found ${found} ABSOLUTE)
    list(APPEND lt_wine_path --path ${found})
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${lt_source_dir}/scripts/wine-run ${CMAKE_BINARY_DIR}/wine
    ${lt_wine_path} --path ${LT_WINDOWS_DEPS}/qt/bin)
