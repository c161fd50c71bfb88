# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu toolchain; tests run
# under qemu-user. The target's C library is the cross sysroot /usr/aarch64-linux-gnu
# (libc6-arm64-cross), not a dpkg-installed arm64 architecture, so nothing of the host's
# package setup changes.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOOLCHAIN_PREFIX aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime linked in: the package then needs only the C library of the target,
# whose version dpkg-shlibdeps cannot look up for a sysroot (see below).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

# qemu loads the target's dynamic loader and libraries from the sysroot. The e2e tests
# start nolvex through the same command (they cannot rely on binfmt_misc).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static -L /usr/${TOOLCHAIN_PREFIX})

# cpack -G DEB: an arm64 package. dpkg-shlibdeps finds no arm64 package owning the
# sysroot's libc, so the dependency is stated; scripts/aarch64.sh checks it against the
# symbol versions the executable asks for.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
