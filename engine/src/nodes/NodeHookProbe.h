#pragma once
// Tells whether a node's class overrides one of CCNode's virtual hooks, by
// comparing the hook's vtable slot with a plain CCNode's. Frame walks use it
// to skip subtrees where no class would do anything but forward the call.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nodes/CCNode.h"

namespace cocos2d::node_hooks {

// The vtable a live object points at (its first word on the Itanium ABI).
inline void* const* vtableOf(const CCNode& node) {
  void* const* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(&node), sizeof table);
  return table;
}

inline void* const* plainNodeVtable() {
  static void* const* const table = [] {
    CCNode probe;
    return vtableOf(probe);
  }();
  return table;
}

// True when `node`'s class has its own `hook`. Where the member-pointer
// layout is not the Itanium one, every class counts as overriding: walks
// then visit every node, as they would without the probe.
template <typename Hook>
bool overrides(const CCNode& node, Hook hook) {
#if defined(__GXX_ABI_VERSION) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__))
  struct MemberPointer {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(Hook) == sizeof(MemberPointer));
  MemberPointer layout{};
  std::memcpy(&layout, &hook, sizeof layout);
#if defined(__aarch64__) || defined(__arm__)
  // ARM keeps the "virtual" flag in the adjustment's low bit.
  if ((layout.adj & 1) == 0) return true;
  const std::uintptr_t offset = layout.ptr;
#else
  if ((layout.ptr & 1) == 0) return true;
  const std::uintptr_t offset = layout.ptr - 1;
#endif
  const std::size_t slot = offset / sizeof(void*);
  return vtableOf(node)[slot] != plainNodeVtable()[slot];
#else
  (void)node;
  (void)hook;
  return true;
#endif
}

}  // namespace cocos2d::node_hooks
