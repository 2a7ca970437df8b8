#include "platform/Activation.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/DebugOutput.h"

namespace platform {

ActivationFactory::~ActivationFactory() = default;

namespace {

struct LoadedLibrary {
  GetActivationFactoryEntry entry = nullptr;  // null: failed to load, and stays failed
};

struct Registry {
  std::mutex mutex;
  bool defaultsAdded = false;
  std::map<std::string, std::filesystem::path, std::less<>> namespaces;
  std::map<std::string, LoadedLibrary> libraries;  // by path; never unloaded
  std::atomic<int> opens{0};

  // Needs mutex. The shipped components and where they live; the only
  // place their file names appear.
  void addDefaults() {
    if (defaultsAdded) return;
    defaultsAdded = true;
    namespaces.emplace("Korvane.AdSdk", executableFolder() / "libadwick.so");
    namespaces.emplace("Veltrax.BackgroundTasks", executableFolder() / "libadwick.so");
  }

  // Needs mutex.
  GetActivationFactoryEntry load(const std::filesystem::path& path) {
    auto [it, inserted] = libraries.try_emplace(path.string());
    if (!inserted) return it->second.entry;
    // Only absolute paths: dlopen must never search, least of all the cwd.
    if (!path.is_absolute()) {
      debugOutput("activation: component library path is not absolute: " + path.string());
      return nullptr;
    }
    ++opens;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      debugOutput(std::string("activation: cannot load component library: ") + (why ? why : "unknown error"));
      return nullptr;
    }
    void* symbol = ::dlsym(handle, kActivationEntryName);
    if (!symbol) {
      debugOutput("activation: component library " + path.filename().string() + " has no activation entry");
      return nullptr;
    }
    it->second.entry = reinterpret_cast<GetActivationFactoryEntry>(symbol);
    return it->second.entry;
  }
};

Registry& registry() {
  static Registry* instance = new Registry();  // libraries stay loaded for good
  return *instance;
}

[[noreturn]] void notRegistered(std::string_view runtimeClassName) {
  throw PlatformError(ErrorCode::ClassNotRegistered, "class not registered: " + std::string(runtimeClassName));
}

}  // namespace

void registerComponentLibrary(std::string classNamespace, std::filesystem::path library) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.addDefaults();
  r.namespaces.insert_or_assign(std::move(classNamespace), std::move(library));
}

std::filesystem::path executableFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc there is no safe folder; an empty one makes every load fail.
  if (error) return {};
  return program.parent_path();
}

namespace detail {

ActivationFactory* getActivationFactory(std::string_view runtimeClassName) {
  auto& r = registry();
  GetActivationFactoryEntry entry = nullptr;
  {
    std::lock_guard lock(r.mutex);
    r.addDefaults();
    // The longest registered namespace that the name continues with ".Class".
    const std::filesystem::path* library = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [space, path] : r.namespaces) {
      if (runtimeClassName.size() > space.size() + 1 && runtimeClassName.substr(0, space.size()) == space &&
          runtimeClassName[space.size()] == '.' && space.size() > bestLength) {
        library = &path;
        bestLength = space.size();
      }
    }
    if (!library) notRegistered(runtimeClassName);
    entry = r.load(*library);
  }
  if (!entry) notRegistered(runtimeClassName);
  const std::string name(runtimeClassName);
  ActivationFactory* factory = entry(name.c_str());
  if (!factory) notRegistered(runtimeClassName);
  return factory;
}

void throwNoInterface(std::string_view runtimeClassName) {
  throw PlatformError(ErrorCode::NoInterface,
                      "no interface: " + std::string(runtimeClassName) + " does not implement the requested interface");
}

int componentLibraryOpenCount() noexcept { return registry().opens.load(); }

}  // namespace detail
}  // namespace platform
