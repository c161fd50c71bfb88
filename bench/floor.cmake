# The bare open-read-close loop that bench/compare.sh holds nolvex's tree run against.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_executable(bench_floor bench_floor.cpp)
  nolvex_warnings(bench_floor)
endif()
