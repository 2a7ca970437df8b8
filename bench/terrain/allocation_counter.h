#pragma once
// Counts every global operator new in this benchmark binary, so a benchmark
// can show that a loop allocates nothing.
#include <cstdint>

namespace bench_alloc {
std::uint64_t allocations();
}
