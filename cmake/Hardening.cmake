# Debian's hardening, as dpkg-buildflags gives it with hardening=+all: a
# stack protector, checked libc calls, relocations read-only and bound at
# start-up, and position-independent executables. Applied to every target, so
# that the tests run what the package ships. None of it touches floating point.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

function(lt_harden target)
    target_compile_options(${target} PRIVATE -fstack-protector-strong -Wformat
                                             -Werror=format-security)
    # The checks need the optimiser, and glibc warns when it is off.
    target_compile_definitions(${target} PRIVATE
        $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endfunction()
