// util/Brix.WorkerCaps.h: the most threads each parallel part of a run uses, whatever the
// CPU count, with the measurements that chose them. Every cap of the program is here.
#pragma once

namespace Brix {

// Files counted at once, ahead of the printer. Each worker has a descriptor table and
// credentials of its own (Platform::UseOwnFileContext), so opening and closing do not
// contend on the process's; what is left is the kernel's per-file work. 200 000 small
// files (15 CPUs, AMD EPYC): 8 workers 0.34-0.35 s, 12 workers 0.28-0.29 s, 15 workers
// 0.29 s; with the shared table 8 workers were best. With credentials of their own and 32
// files a claim, 12 and 15 workers both 104-107 ms, but to a pipe 124 ms against 134 ms
// (the reader needs a CPU too), and by language 40 ms against 49 ms (the printer does).
inline constexpr unsigned MaxWorkers = 12;

// When the page cache misses, a worker sleeps in the kernel for each open and read, and
// what counts is how many are in flight: once opens and reads are seen waiting on the disk
// the printer starts IoWorkerStep more workers at a time, up to MaxIoWorkers. 200 000 small files after dropping the caches
// (15 CPUs, a virtual disk): 12 workers 4.2 s, 32 workers 3.4 s, 64 workers 2.8 s, 128
// workers 2.9 s; warm, 12 and 64 workers both 0.16-0.17 s. On 9 400 real sources, cold,
// all 52 at the first wait took 0.29-0.42 s (rg 0.51-0.78 s), 13 at a time 0.31-0.50 s.
inline constexpr unsigned MaxIoWorkers = 64;
inline constexpr unsigned IoWorkerStep = MaxIoWorkers - MaxWorkers;

// Threads reading one big file: 8, 11 and 15 threads all took 41 ms for 1 GiB (about
// 26 GB/s, the memory bus), 6 took 45 ms, 4 took 64 ms.
inline constexpr unsigned MaxCountThreads = 8;

// Directories listed at once. As many as count: with a descriptor table per thread, 12
// listing threads walk the 9 300 directories of a 200 000-file tree in 44 ms, 8 in 51 ms;
// with credentials of their own too, 15 threads 36 ms, 12 threads 38 ms.
inline constexpr unsigned MaxWalkWorkers = 15;

}  // namespace Brix
