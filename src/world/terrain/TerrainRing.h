#pragma once
// The terrain's point records: a circular buffer sized once, read oldest
// first. Dropping the oldest record only moves the start, so streaming never
// shifts or reallocates anything.
#include <cassert>
#include <cstddef>
#include <vector>

class b2Fixture;

struct TerrainPoint {
  float x = 0;
  float y = 0;
  b2Fixture* fixture = nullptr;  // the segment that ends here, if any
};

class TerrainRing {
 public:
  explicit TerrainRing(std::size_t capacity) : slots_(capacity > 0 ? capacity : 1) {}

  std::size_t capacity() const { return slots_.size(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == slots_.size(); }

  // i = 0 is the oldest record.
  const TerrainPoint& operator[](std::size_t i) const { return slots_[(start_ + i) % slots_.size()]; }
  const TerrainPoint& oldest() const { return (*this)[0]; }
  const TerrainPoint& newest() const { return (*this)[size_ - 1]; }

  // The caller drops the oldest first when full.
  void push(const TerrainPoint& point) {
    assert(!full());
    slots_[(start_ + size_) % slots_.size()] = point;
    ++size_;
  }
  void popOldest() {
    assert(!empty());
    start_ = (start_ + 1) % slots_.size();
    --size_;
  }

 private:
  std::vector<TerrainPoint> slots_;
  std::size_t start_ = 0;
  std::size_t size_ = 0;
};
