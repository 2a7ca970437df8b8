/*
 * Turns class names such as Test.Fixture.Greeter into objects from a component library and checks
 * that failures arrive as typed errors naming the class. The namespace is registered with a
 * library path before each test; activation finds the library through it, asks the library's entry
 * for a factory and hands out the wanted interface, which holds the reference. The tests then look
 * at counters inside the loaded library. The entry and open counts run on for the whole process,
 * so they are compared with a baseline.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "fixture_interfaces.h"
#include "platform/Activation.h"
#include "program_folder.h"
#include "temp_folder.h"

using activation_fixture::IGreeterStatics;
using activation_fixture::IOtherStatics;
using platform::ErrorCode;
using platform::PlatformError;

namespace {

std::string fixturePath() { return test_paths::besideProgram(PLATFORM_ACTIVATION_FIXTURE); }

class ActivationTest : public testing::Test {
 protected:
  void SetUp() override { platform::registerComponentLibrary("Test.Fixture", fixturePath()); }

  // Reads one of the fixture's own counters.
  static int fixtureCounter(const char* name) {
    // RTLD_NOLOAD yields a handle only if the library is already loaded, so reading a counter can
    // never load it. A result of -1 means it is not loaded or lacks the symbol, which is distinct
    // from a true count of 0.
    void* handle = ::dlopen(fixturePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return -1;
    auto counter = reinterpret_cast<FixtureCounterFn>(::dlsym(handle, name));
    const int value = counter ? counter() : -1;
    ::dlclose(handle);  // only drops the reference NOLOAD took
    return value;
  }

  template <class I>
  static PlatformError activationError(const std::string& name) {
    try {
      platform::activationFactory<I>(name);
    } catch (const PlatformError& e) {
      return e;
    }
    // Reached only if activation succeeds. Fail is not a code the cases expect, so an unexpected
    // success shows up as a mismatch.
    return PlatformError(ErrorCode::Fail, "no error raised");
  }
};

}  // namespace

TEST_F(ActivationTest, TheRightInterfaceIsHandedOutAndReleased) {
  {
    auto greeter = platform::activationFactory<IGreeterStatics>("Test.Fixture.Greeter");
    ASSERT_TRUE(greeter);
    EXPECT_EQ(greeter->greet("driver"), "hello, driver");
    // The copy shares the same factory, so the live count stays 1, and it drops to 0 only once
    // both holders leave the scope.
    auto copy = greeter;
    EXPECT_EQ(fixtureCounter(kFixtureLiveFactories), 1);
  }
  EXPECT_EQ(fixtureCounter(kFixtureLiveFactories), 0);
}

TEST_F(ActivationTest, EveryCallAsksTheEntryButTheLibraryIsOpenedOnce) {
  EXPECT_EQ(platform::activationFactory<IOtherStatics>("Test.Fixture.Other")->answer(), 42);
  // Both baselines are taken after a first activation, because the library must be loaded before
  // its counter can be read.
  const int opens = platform::detail::componentLibraryOpenCount();
  const int calls = fixtureCounter(kFixtureEntryCalls);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(platform::activationFactory<IOtherStatics>("Test.Fixture.Other")->answer(), 42);
  EXPECT_EQ(fixtureCounter(kFixtureEntryCalls), calls + 5);
  EXPECT_EQ(platform::detail::componentLibraryOpenCount(), opens);
}

TEST_F(ActivationTest, FailuresNameTheClass) {
  struct Case {
    std::string className;
    ErrorCode code;
  };
  platform::registerComponentLibrary("Test.Missing", "/nonexistent/folder/libnothing.so");
  platform::registerComponentLibrary("Test.NoEntry", test_paths::besideProgram(PLATFORM_LIBRARY_WITHOUT_ENTRY));
  platform::registerComponentLibrary("Test.Relative", "libadwick.so");
  const Case cases[] = {
      {"Test.Fixture.Unknown", ErrorCode::ClassNotRegistered},   // the library does not know it
      {"Unregistered.Space.Class", ErrorCode::ClassNotRegistered},
      {"Test.Fixture", ErrorCode::ClassNotRegistered},           // a namespace is not a class
      {"Test.Missing.Class", ErrorCode::ClassNotRegistered},     // library file missing
      {"Test.NoEntry.Class", ErrorCode::ClassNotRegistered},     // library without the entry
      {"Test.Relative.Class", ErrorCode::ClassNotRegistered},    // never searched for
      {"Test.Fixture.Other", ErrorCode::NoInterface},            // exists, wrong interface
  };
  for (const auto& c : cases) {
    const PlatformError error = activationError<IGreeterStatics>(c.className);
    EXPECT_EQ(error.code(), c.code) << c.className;
    EXPECT_NE(error.message().find(c.className), std::string::npos) << error.message();
  }
  // The wrong-interface case gave its reference back.
  EXPECT_EQ(fixtureCounter(kFixtureLiveFactories), 0);
}

TEST_F(ActivationTest, AFailedLibraryIsNotOpenedAgain) {
  platform::registerComponentLibrary("Test.Missing", "/nonexistent/folder/libnothing.so");
  activationError<IGreeterStatics>("Test.Missing.A");
  // Taken after the first failure, so it does not matter whether that attempt is counted or an
  // earlier test already tried this path.
  const int opens = platform::detail::componentLibraryOpenCount();
  for (int i = 0; i < 3; ++i) activationError<IGreeterStatics>("Test.Missing.A");
  EXPECT_EQ(platform::detail::componentLibraryOpenCount(), opens);
}

TEST(Activation, TheAdLibraryIsLookedForBesideTheProgramNeverInTheCurrentFolder) {
  // On Linux this link points at the running program; canonical resolves it to the real folder.
  EXPECT_EQ(platform::executableFolder(), std::filesystem::canonical("/proc/self/exe").parent_path());
  // A planted library of the right name in the current folder must not be
  // picked up: the fixture would answer for this class if it were.
  platform_test::TempFolder planted;
  std::filesystem::copy_file(fixturePath(), planted / "libadwick.so");
  const auto previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back before the final check and
  // before the temporary folder goes away.
  std::filesystem::current_path(planted.path());
  bool activated = false;
  try {
    activated = static_cast<bool>(platform::activationFactory<IGreeterStatics>("Korvane.AdSdk.Greeter"));
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), ErrorCode::ClassNotRegistered);
  }
  std::filesystem::current_path(previous);
  EXPECT_FALSE(activated);
}
