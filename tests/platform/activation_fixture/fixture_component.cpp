// A component library as the ad library would be one: it exports the
// activation entry and hands out reference-counted factories.
#include <atomic>
#include <string_view>

#include "fixture_interfaces.h"
#include "platform/Activation.h"

namespace {

std::atomic<int> g_entryCalls{0};
std::atomic<int> g_liveFactories{0};

class Counted : public platform::ActivationFactory {
 public:
  Counted() { ++g_liveFactories; }
  ~Counted() override { --g_liveFactories; }
};

class GreeterFactory final : public Counted, public activation_fixture::IGreeterStatics {
 public:
  std::string greet(const std::string& name) const override { return "hello, " + name; }
};

class OtherFactory final : public Counted, public activation_fixture::IOtherStatics {
 public:
  int answer() const override { return 42; }
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) platform::ActivationFactory* platformGetActivationFactory(
    const char* runtimeClassName) {
  ++g_entryCalls;
  // Answers for any namespace, so a copy planted under another name would
  // be noticed by the tests if it were ever loaded.
  const std::string_view name(runtimeClassName);
  const auto endsWith = [&](std::string_view tail) {
    return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
  };
  if (endsWith(".Greeter")) return new GreeterFactory();
  if (endsWith(".Other")) return new OtherFactory();
  return nullptr;
}

__attribute__((visibility("default"))) int fixtureEntryCalls() { return g_entryCalls.load(); }
__attribute__((visibility("default"))) int fixtureLiveFactories() { return g_liveFactories.load(); }
}
