/*
 * Checks the facts reported about the device, the package and the region, first as found by
 * default and then with a ScopedHostValue in place. An override wins over the detected value and
 * lasts until its block ends, so the default is checked before the override is made. The mappings
 * from machine name and locale are plain functions of their argument and are driven from tables.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/Device.h"
#include "platform/HostConfig.h"
#include "temp_folder.h"

namespace platform {
namespace {

using platform_test::ScopedEnv;

TEST(DeviceTest, FamilyDefaultsToDesktopAndFollowsTheOverrideOnEveryCall) {
  EXPECT_EQ(deviceFamily(), "Windows.Desktop");
  {
    ScopedHostValue mobile("device_family", std::string("Windows.Mobile"));
    EXPECT_EQ(deviceFamily(), "Windows.Mobile");
    // Changes the value inside the scope of mobile; leaving that block must still bring back the
    // default, not "Windows.Mobile".
    setHostValue("device_family", std::string("Windows.Xbox"));
    EXPECT_EQ(deviceFamily(), "Windows.Xbox") << "switching while running is seen at once";
  }
  EXPECT_EQ(deviceFamily(), "Windows.Desktop");
}

TEST(DeviceTest, PackageFactsHaveDefaultsAndOverrides) {
  EXPECT_TRUE(std::regex_match(packageVersion(), std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << packageVersion();
  EXPECT_EQ(packageName(), kPackageName);
  EXPECT_EQ(packageFamilyName(), kPackageFamilyName);
  EXPECT_TRUE(packageFamilyName().starts_with(packageName() + "_"));

  ScopedHostValue version("package_version", std::string("2.5.0.0"));
  ScopedHostValue name("package_name", std::string("Test.Package"));
  EXPECT_EQ(packageVersion(), "2.5.0.0");
  EXPECT_EQ(packageName(), "Test.Package");
}

TEST(DeviceTest, MachineNamesMapToArchitectures) {
  const std::pair<const char*, const char*> cases[] = {
      {"x86_64", "X64"}, {"i686", "X86"},     {"i386", "X86"},
      {"aarch64", "Arm64"}, {"armv8l", "Arm64"}, {"riscv64", "riscv64"},
  };
  // Several spellings fold into one architecture, such as i386 and i686 into X86, while a name
  // without a mapping, riscv64, passes through unchanged.
  for (const auto& [machine, expected] : cases) EXPECT_EQ(architectureFromMachine(machine), expected) << machine;

  const std::string here = processorArchitecture();
  EXPECT_FALSE(here.empty());
  ScopedHostValue arch("processor_architecture", std::string("X86"));
  EXPECT_EQ(processorArchitecture(), "X86");
}

TEST(DeviceTest, ProductNameIsNeverEmpty) {
  EXPECT_FALSE(systemProductName().empty());
  ScopedHostValue product("system_product_name", std::string("Test Rig"));
  EXPECT_EQ(systemProductName(), "Test Rig");
}

TEST(DeviceTest, RegionComesFromTheLocaleTerritory) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_AT.UTF-8", "AT"}, {"pt_br", "BR"},   {"sr_RS@latin", "RS"}, {"en", "ZZ"},
      {"C", "ZZ"},           {"C.UTF-8", "ZZ"}, {"", "ZZ"},            {"es_419.UTF-8", "ZZ"},
  };
  // The encoding and modifier are cut off and the territory is upper-cased, so "pt_br" gives BR.
  // No territory, or a numeric one as in es_419, gives ZZ.
  for (const auto& [locale, expected] : cases) EXPECT_EQ(regionFromLocale(locale), expected) << locale;

  // These two take precedence over LANG in POSIX, so a value inherited from the shell would hide
  // the one set here.
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "fr_CA.UTF-8");
  EXPECT_EQ(homeRegion(), "CA");
  ScopedHostValue region("home_region", std::string("NZ"));
  EXPECT_EQ(homeRegion(), "NZ");
}

TEST(DeviceTest, AdvertisingIdIsAlwaysEmpty) { EXPECT_EQ(advertisingId(), ""); }

}  // namespace
}  // namespace platform
