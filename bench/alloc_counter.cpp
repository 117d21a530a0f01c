#include "alloc_counter.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// Call stacks kept while asked for, in fixed storage (keeping one must not allocate).
struct Site {
  void* pcs[32];
  int depth;
};
constexpr std::size_t kSites = 512;
Site g_Sites[kSites];
std::atomic<std::size_t> g_SitesKept{0};
std::atomic<bool> g_KeepSites{false};
thread_local bool t_Keeping = false;

void KeepSite() {
  if (t_Keeping) return;
  t_Keeping = true;
  const std::size_t at = g_SitesKept.fetch_add(1);
  if (at < kSites) g_Sites[at].depth = backtrace(g_Sites[at].pcs, 32);
  t_Keeping = false;
}

inline void Counted(const void* from) {
  if (g_ByOrigin.load(std::memory_order_relaxed)) Tell(from);
}

void* New(std::size_t n, const void* from) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_KeepSites.load(std::memory_order_relaxed)) KeepSite();
  Counted(from);
  return __libc_malloc(n ? n : 1);
}

// A demangled name without its parameters and with its template arguments folded
// ("std::vector<…>::_M_realloc_insert"): the stacks are read for where, not which overload.
std::string ShortName(const char* name) {
  std::string shown;
  int depth = 0;
  for (const char* c = name; *c; ++c) {
    if (depth == 0 && *c == '(' && !shown.ends_with("operator")) break;
    if (*c == '<' && (depth > 0 || !shown.ends_with("operator"))) {
      if (depth++ == 0) shown += "<…>";
    } else if (*c == '>' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      shown += *c;
    }
  }
  return shown;
}

}  // namespace

namespace bench {
std::size_t AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }
void CountAllocationOrigins(bool on) { g_ByOrigin.store(on); }
std::size_t AllocationCount(AllocOrigin origin) {
  return (origin == AllocOrigin::Driver ? g_Driver : g_Game).load(std::memory_order_relaxed);
}

bool AllocationSitesAsked() {
  const char* asked = std::getenv("SKARROW_ALLOC_SITES");
  return asked && *asked && std::strcmp(asked, "0") != 0;
}
void KeepAllocationSites(bool on) { g_KeepSites.store(on); }
std::size_t AllocationSitesKept() { return g_SitesKept.load(); }
void ForgetAllocationSitesFrom(std::size_t kept) { g_SitesKept.store(kept); }

void PrintAllocationSites(std::FILE* out, int frames) {
  const bool keeping = g_KeepSites.exchange(false);
  const std::size_t kept = g_SitesKept.load();
  const std::size_t n = std::min(kept, kSites);
  // A stack starts in this file (KeepSite and New, unless inlined, then operator new): its
  // callers begin after operator new.
  std::vector<int> start(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < std::min(g_Sites[i].depth, 4); ++k) {
      Dl_info info{};
      if (dladdr(g_Sites[i].pcs[k], &info) && info.dli_sname &&
          (std::strncmp(info.dli_sname, "_Znw", 4) == 0 || std::strncmp(info.dli_sname, "_Zna", 4) == 0))
        start[i] = k + 1;
    }
  auto callers = [&](std::size_t i) {
    const Site& s = g_Sites[i];
    return std::make_pair(s.pcs + start[i], s.pcs + std::min(s.depth, start[i] + frames));
  };
  std::vector<std::pair<std::size_t, std::size_t>> groups;  // (count, first site)
  for (std::size_t i = 0; i < n; ++i) {
    const auto mine = callers(i);
    auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      const auto theirs = callers(g.second);
      return std::equal(mine.first, mine.second, theirs.first, theirs.second);
    });
    if (same == groups.end())
      groups.emplace_back(1, i);
    else
      ++same->first;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(out, "allocation sites: %zu allocations%s\n", kept,
               kept > kSites ? " (the first 512 kept)" : "");
  for (const auto& [count, first] : groups) {
    std::fprintf(out, "%5zu x", count);
    const auto [b, e] = callers(first);
    for (void* const* pc = b; pc != e; ++pc) {
      Dl_info info{};
      const void* at = static_cast<const char*>(*pc) - 1;
      std::fputs(pc == b ? " " : "\n          <- ", out);
      if (dladdr(at, &info) && info.dli_sname) {
        int status = 0;
        char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        const char* shown = status == 0 && name ? name : info.dli_sname;
        std::fputs(ShortName(shown).c_str(), out);
        std::free(name);
      } else {
        const char* object = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
        std::fprintf(out, "%s+0x%zx", object ? object + 1 : "?",
                     static_cast<std::size_t>(static_cast<const char*>(at) -
                                              static_cast<const char*>(info.dli_fbase)));
      }
    }
    std::fputc('\n', out);
  }
  g_KeepSites.store(keeping);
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
