#pragma once
// Interfaces of the small component library the activation tests load.
#include <string>

namespace activation_fixture {

// Implemented by the factory of every class named "<namespace>.Greeter".
class IGreeterStatics {
 public:
  virtual ~IGreeterStatics() = default;
  virtual std::string greet(const std::string& name) const = 0;
};

// Implemented by the factory of "<namespace>.Other" only.
class IOtherStatics {
 public:
  virtual ~IOtherStatics() = default;
  virtual int answer() const = 0;
};

}  // namespace activation_fixture

// Diagnostics the library exports so tests can see inside it.
extern "C" {
using FixtureCounterFn = int (*)();
}
inline constexpr const char* kFixtureEntryCalls = "fixtureEntryCalls";        // entry point calls
inline constexpr const char* kFixtureLiveFactories = "fixtureLiveFactories";  // factories not yet released
