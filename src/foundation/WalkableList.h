#pragma once
// An insertion-ordered list of pointers that may change while it is walked.
// Entries appended during a walk are reached by that walk; entries removed
// during a walk are blanked at once and unlinked when the outermost walk
// ends, so no walk ever steps onto a freed link.
#include <cstddef>
#include <list>

template <class T>
class WalkableList {
 public:
  void append(T* item) { entries_.push_back(item); }

  // Removes the first entry equal to item; false when there is none.
  bool remove(T* item) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (*it != item) continue;
      if (walks_ > 0) {
        *it = nullptr;
        hasHoles_ = true;
      } else {
        entries_.erase(it);
      }
      return true;
    }
    return false;
  }

  template <class Fn>
  void forEach(Fn&& fn) {
    WalkGuard guard(*this);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (T* item = *it) fn(item);
    }
  }

  bool contains(const T* item) const {
    for (const T* entry : entries_)
      if (entry && entry == item) return true;
    return false;
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const T* entry : entries_)
      if (entry) ++n;
    return n;
  }
  bool empty() const { return size() == 0; }
  void clear() { entries_.clear(); }

 private:
  struct WalkGuard {
    explicit WalkGuard(WalkableList& list) : list(list) { ++list.walks_; }
    ~WalkGuard() {
      if (--list.walks_ == 0 && list.hasHoles_) {
        list.entries_.remove(nullptr);
        list.hasHoles_ = false;
      }
    }
    WalkableList& list;
  };

  std::list<T*> entries_;
  int walks_ = 0;
  bool hasHoles_ = false;
};
