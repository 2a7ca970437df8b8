#pragma once
// Component activation by runtime class name: the game reaches the ad
// library ("Korvane.AdSdk.AdManager", ...) without linking it.
//
// A registration table maps a class-name namespace to a library file. The
// library is opened once (RTLD_NOW | RTLD_LOCAL) on first use and stays
// loaded, since objects it made may outlive any caller. It exports
//   extern "C" platform::ActivationFactory* platformGetActivationFactory(const char* runtimeClassName);
// which returns a new reference to the class's factory, or null for a class
// it does not know. Every activation asks the entry anew; nothing is cached
// but the opened library.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Error.h"

namespace platform {

// Base of every factory a component hands out. Reference-counted: it starts
// with one reference, which the entry point passes to its caller.
class ActivationFactory {
 public:
  ActivationFactory() = default;
  ActivationFactory(const ActivationFactory&) = delete;
  ActivationFactory& operator=(const ActivationFactory&) = delete;

  void addRef() const noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void release() const noexcept {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 protected:
  virtual ~ActivationFactory();

 private:
  mutable std::atomic<long> references_{1};
};

// A counted reference to a factory, seen through one of its interfaces.
template <class I>
class FactoryRef {
 public:
  FactoryRef() = default;
  // Adopts one reference of `owner`.
  FactoryRef(const ActivationFactory* owner, I* view) noexcept : owner_(owner), view_(view) {}
  FactoryRef(const FactoryRef& other) noexcept : owner_(other.owner_), view_(other.view_) {
    if (owner_) owner_->addRef();
  }
  FactoryRef(FactoryRef&& other) noexcept
      : owner_(std::exchange(other.owner_, nullptr)), view_(std::exchange(other.view_, nullptr)) {}
  FactoryRef& operator=(FactoryRef other) noexcept {
    std::swap(owner_, other.owner_);
    std::swap(view_, other.view_);
    return *this;
  }
  ~FactoryRef() {
    if (owner_) owner_->release();
  }

  I* get() const noexcept { return view_; }
  I* operator->() const noexcept { return view_; }
  I& operator*() const noexcept { return *view_; }
  explicit operator bool() const noexcept { return view_ != nullptr; }

 private:
  const ActivationFactory* owner_ = nullptr;
  I* view_ = nullptr;
};

using GetActivationFactoryEntry = ActivationFactory* (*)(const char* runtimeClassName);
inline constexpr const char* kActivationEntryName = "platformGetActivationFactory";

// Maps every class "<classNamespace>.<Name>" to `library`; a later
// registration of the same namespace replaces the earlier one.
void registerComponentLibrary(std::string classNamespace, std::filesystem::path library);

// The folder of the running program (from /proc/self/exe), where shipped
// components live. Never the current directory.
std::filesystem::path executableFolder();

namespace detail {
// A new reference to the factory, or PlatformError "class not registered".
ActivationFactory* getActivationFactory(std::string_view runtimeClassName);
[[noreturn]] void throwNoInterface(std::string_view runtimeClassName);
// How many times a component library was actually opened (tests).
int componentLibraryOpenCount() noexcept;
}  // namespace detail

// The class's factory through interface I. Throws PlatformError:
// ClassNotRegistered (unknown namespace, missing library or entry, class
// unknown to the library) or NoInterface (the factory does not implement I).
template <class I>
FactoryRef<I> activationFactory(std::string_view runtimeClassName) {
  ActivationFactory* factory = detail::getActivationFactory(runtimeClassName);
  if constexpr (std::is_convertible_v<ActivationFactory*, I*>) {
    return FactoryRef<I>(factory, factory);
  } else {
    I* view = dynamic_cast<I*>(factory);
    if (!view) {
      factory->release();
      detail::throwNoInterface(runtimeClassName);
    }
    return FactoryRef<I>(factory, view);
  }
}

}  // namespace platform
