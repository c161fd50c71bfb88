nolvex_add_bench(bench_linecount SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_linecount.cpp LIBS linecount)
