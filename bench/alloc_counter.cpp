#include "alloc_counter.hpp"

#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator under the names it exports for programs that put their own in front.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::size_t> g_Allocations{0};
std::atomic<bool> g_ByOrigin{false};
std::atomic<std::size_t> g_Game{0};
std::atomic<std::size_t> g_Driver{0};
// Set while an allocation is being told apart, so nothing the telling does is counted.
thread_local bool t_Telling = false;

// Whether a loaded object is the GL stack, SDL or the windowing and sound under them.
enum class Kind : unsigned char { Unknown, Driver, Other };

Kind KindOfObject(const char* path) {
  if (!path || !*path) return Kind::Other;  // the program itself
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  static const char* const kDriver[] = {"libGL",     "libEGL",   "libgallium", "_dri.so",      "libLLVM",
                                        "libglapi",  "libepoxy", "libdrm",     "libgbm",       "libSDL2",
                                        "libX",      "libxcb",   "libwayland", "libxshmfence", "libpulse",
                                        "libasound", "libdbus",  "libvulkan",  "libelf",       "libsensors"};
  for (const char* part : kDriver)
    if (std::strstr(base, part)) return Kind::Driver;
  return Kind::Other;
}

// Objects already told apart, by link map (open addressing; an entry is never removed, and a
// map that lost the race to a slot is looked up by name again).
constexpr std::size_t kSlots = 512;
std::atomic<const void*> g_Maps[kSlots];
std::atomic<Kind> g_Kinds[kSlots];

Kind KindAt(const void* pc) {
  dl_find_object found;
  if (_dl_find_object(const_cast<void*>(pc), &found) != 0) return Kind::Other;  // generated code
  const void* map = found.dlfo_link_map;
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(map) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
    const void* seen = g_Maps[slot].load(std::memory_order_acquire);
    if (seen == map) {
      const Kind kind = g_Kinds[slot].load(std::memory_order_acquire);
      if (kind != Kind::Unknown) return kind;
      break;
    }
    if (seen == nullptr) {
      const Kind kind = KindOfObject(found.dlfo_link_map->l_name);
      if (g_Maps[slot].compare_exchange_strong(seen, map))
        g_Kinds[slot].store(kind, std::memory_order_release);
      return kind;
    }
  }
  return KindOfObject(found.dlfo_link_map->l_name);
}

// Walks the stack out from the allocating call: any frame in the driver beyond `from` makes
// it the driver's. (The game never hands the driver a callback, so a driver frame on the
// stack means the allocation happened inside a call into it, even when the frame that asked
// is a libstdc++ template the program itself holds a copy of, as LLVM's strings do.)
struct Walk {
  const void* from;
  bool passed = false;
  int depth = 0;
  bool driver = false;
};

_Unwind_Reason_Code Step(_Unwind_Context* context, void* arg) {
  Walk& walk = *static_cast<Walk*>(arg);
  const auto ip = reinterpret_cast<const void*>(_Unwind_GetIP(context));
  if (++walk.depth > 128) return _URC_END_OF_STACK;
  if (!walk.passed) {
    walk.passed = ip == walk.from;
    return _URC_NO_REASON;
  }
  if (KindAt(static_cast<const char*>(ip) - 1) != Kind::Driver) return _URC_NO_REASON;
  walk.driver = true;
  return _URC_END_OF_STACK;
}

// `from` is the return address into the code that called the allocator. Most of the
// driver's allocations are its own malloc calls, told apart without a walk.
__attribute__((noinline)) void Tell(const void* from) {
  if (t_Telling) return;
  t_Telling = true;
  bool driver = KindAt(static_cast<const char*>(from) - 1) == Kind::Driver;
  if (!driver) {
    Walk walk{from};
    _Unwind_Backtrace(Step, &walk);
    driver = walk.driver;
  }
  (driver ? g_Driver : g_Game).fetch_add(1, std::memory_order_relaxed);
  t_Telling = false;
}

inline void Counted(const void* from) {
  if (g_ByOrigin.load(std::memory_order_relaxed)) Tell(from);
}

void* New(std::size_t n, const void* from) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  Counted(from);
  return __libc_malloc(n ? n : 1);
}

}  // namespace

namespace bench {
std::size_t AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }
void CountAllocationOrigins(bool on) { g_ByOrigin.store(on); }
std::size_t AllocationCount(AllocOrigin origin) {
  return (origin == AllocOrigin::Driver ? g_Driver : g_Game).load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t n) {
  if (void* p = New(n, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = New(n, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return New(n, __builtin_return_address(0));
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return New(n, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The C allocator, counted by origin only (the plain count stays operator new's); free stays
// glibc's, whose heap these all come from.
extern "C" {
void* malloc(std::size_t size) {
  Counted(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Counted(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Counted(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Counted(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Counted(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Counted(__builtin_return_address(0));
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
