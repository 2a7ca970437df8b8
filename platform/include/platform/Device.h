#pragma once
// Facts about the device and the package. Each has a host-configuration
// override (see HostConfig.h); overrides are read on every call.
#include <string>
#include <string_view>

namespace platform {

// "Windows.Desktop" unless "device_family" says otherwise. Read on every
// call, so a test can switch family while running.
std::string deviceFamily();

// The build's four-part version, "major.minor.build.revision".
std::string packageVersion();

inline constexpr std::string_view kPackageName = "Korvane.Veltrax";
inline constexpr std::string_view kPackageFamilyName = "Korvane.Veltrax_6k0rv4n3v7x2e";
std::string packageName();        // kPackageName unless overridden
std::string packageFamilyName();  // kPackageFamilyName unless overridden

// "X64", "X86" or "Arm64" from uname; other machines give their uname name.
std::string processorArchitecture();
// Maps a uname machine name ("x86_64", "i686", "aarch64", ...) to the names above.
std::string architectureFromMachine(std::string_view machine);

// The DMI product name when readable, else "Linux".
std::string systemProductName();

// Two-letter region of the locale's territory, else "ZZ".
std::string homeRegion();
// The territory of a locale name such as "de_AT.UTF-8@euro", else "ZZ".
std::string regionFromLocale(std::string_view locale);

// Always "": no identifier leaves the machine.
std::string advertisingId();

}  // namespace platform
