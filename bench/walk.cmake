nolvex_add_bench(bench_walk SOURCES bench_walk.cpp LIBS filesearch)
