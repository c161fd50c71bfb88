nolvex_add_bench(bench_mask SOURCES bench_mask.cpp LIBS filesearch)
