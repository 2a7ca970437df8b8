// The version text the loading, More and settings screens show.
#include <gtest/gtest.h>

#include <string>

#include "platform/Device.h"
#include "winrt/WindowsTools.h"

namespace {

// Checks that the version text keeps at most the first three dotted numbers of a package version,
// first on fixed strings and then on the running build through the shared instance.
struct VersionCase {
  const char* package;
  const char* shown;
};

class VersionTextTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextTest, KeepsMajorMinorBuild) {
  EXPECT_EQ(WindowsTools::versionText(GetParam().package), GetParam().shown);
}

// A fourth number is dropped, so 10.0.19041.1 shows as 10.0.19041; shorter texts and the empty one
// pass unchanged.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTextTest,
                         testing::Values(VersionCase{"1.25.3.0", "1.25.3"},
                                         VersionCase{"0.1.0.0", "0.1.0"},
                                         VersionCase{"10.0.19041.1", "10.0.19041"},
                                         VersionCase{"2.4.7", "2.4.7"},
                                         VersionCase{"3", "3"},
                                         VersionCase{"", ""}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Compares with the package version at run time, so a version bump needs no edit here.
TEST(WindowsToolsVersion, InstanceShowsTheBuildsVersionWithoutRevision) {
  EXPECT_EQ(WindowsTools::getInstance()->appVersion(),
            WindowsTools::versionText(platform::packageVersion()));
}

}  // namespace
