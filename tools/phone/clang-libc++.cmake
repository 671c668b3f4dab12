# The phone's compiler and C++ runtime on this machine: clang with libc++ and the lld linker.
# Code that only builds against GCC or libstdc++ (a header that libstdc++ pulls in by accident, a
# GCC extension) fails in this build first.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-stdlib=libc++ -fuse-ld=lld")
endforeach()
