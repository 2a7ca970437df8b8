#pragma once
// An insertion-ordered list of pointers that may change while it is walked.
// Entries appended during a walk are reached by that walk; entries removed
// during a walk are blanked at once and dropped when the outermost walk
// ends. Kept in one array: the physics step walks it several times a frame.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class WalkableList {
 public:
  void append(T* item) { entries_.push_back(item); }

  // Removes the first entry equal to item; false when there is none.
  bool remove(T* item) {
    const auto it = std::find(entries_.begin(), entries_.end(), item);
    if (!item || it == entries_.end()) return false;
    if (walks_ > 0) {
      *it = nullptr;
      hasHoles_ = true;
    } else {
      entries_.erase(it);
    }
    return true;
  }

  template <class Fn>
  void forEach(Fn&& fn) {
    WalkGuard guard(*this);
    // By index: an append during the walk may move the array.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (T* item = entries_[i]) fn(item);
    }
  }

  bool contains(const T* item) const {
    return item && std::find(entries_.begin(), entries_.end(), item) != entries_.end();
  }

  std::size_t size() const {
    return entries_.size() - static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), nullptr));
  }
  bool empty() const { return size() == 0; }
  void clear() { entries_.clear(); }

 private:
  struct WalkGuard {
    explicit WalkGuard(WalkableList& list) : list(list) { ++list.walks_; }
    ~WalkGuard() {
      if (--list.walks_ == 0 && list.hasHoles_) {
        std::erase(list.entries_, nullptr);
        list.hasHoles_ = false;
      }
    }
    WalkableList& list;
  };

  std::vector<T*> entries_;
  int walks_ = 0;
  bool hasHoles_ = false;
};
