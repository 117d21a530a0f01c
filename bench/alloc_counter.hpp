#pragma once

#include <cstddef>

// Counts global operator new calls in the running program (benchmarks only).
namespace bench {
std::size_t AllocationCount();
}
