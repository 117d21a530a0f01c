#pragma once

#include <cstddef>
#include <cstdio>

// Counts heap allocations in the running program (benchmarks only).
namespace bench {

// Global operator new calls, whoever makes them.
std::size_t AllocationCount();

// Whose an allocation is, told by its call stack: `Driver` when any frame of it lies in the GL
// stack or the windowing and sound under it (libGL*, libEGL, libgallium and *_dri, libLLVM,
// libglapi, libepoxy, libdrm, libgbm), SDL, X11/xcb/Wayland or the sound server's clients (the
// game hands none of them a callback, so such a frame means a call into them); `Game` is
// everything else: the program itself (the game, ImGui compiled into it) and the libraries it
// calls for its own work (libstdc++, fmt, spdlog, sqlite, curl, ...), on any thread.
enum class AllocOrigin { Game, Driver };

// While on, every allocation is also counted by its origin: operator new and the C allocator
// (malloc, calloc, realloc, the aligned ones), since the driver and SDL are C and allocate
// with malloc. Telling the game's apart walks its call stack, so it is on only around the
// frames measured; the other benchmarks keep the plain operator new count only.
void CountAllocationOrigins(bool on);
// Allocations of `origin` counted so far.
std::size_t AllocationCount(AllocOrigin origin);

// While on, the call stack of each operator new is kept too (the first 512), to find what
// allocates in frames that should not. A benchmark turns it on around those frames when
// SKARROW_ALLOC_SITES is set, and prints the sites after its run.
bool AllocationSitesAsked();
void KeepAllocationSites(bool on);
std::size_t AllocationSitesKept();
// Drops the stacks kept since `kept` was read (a frame that turned out not to count).
void ForgetAllocationSitesFrom(std::size_t kept);
// The kept stacks, grouped by their first `frames` callers, commonest first. Names need the
// program linked with -rdynamic; a frame without one is printed as object+offset (addr2line).
void PrintAllocationSites(std::FILE* out, int frames = 8);

}  // namespace bench
