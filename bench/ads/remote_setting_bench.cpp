// The game reads remote settings at the point of use, each read activating
// the ad library anew; this measures that round trip through the real
// library beside the program.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/DataFolders.h"
#include "platform/HostConfig.h"
#include "platform/LocalSettings.h"
#include "winrt/AdBridge.h"

namespace {

// A throw-away data root and no network, made once for the process: the
// library's instance lives as long as the process too.
class BenchLibrary {
 public:
  BenchLibrary() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-ads-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    root_.emplace(path_);
    platform::setHostValue("network", std::string("offline"));
    auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
    if (container) {
      platform::CompositeValue settings;
      for (int i = 0; i < 90; ++i) settings.emplace("setting_" + std::to_string(i), std::to_string(i));
      (void)container.value().insert("Settings", settings);
    }
    getAdManager()->Initialize(1);
  }
  ~BenchLibrary() {
    root_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::optional<platform::ScopedDataRoot> root_;
};

BenchLibrary& library() {
  static BenchLibrary single;
  return single;
}

void BM_RemoteSettingIntPresent(benchmark::State& state) {
  library();
  for (auto _ : state) benchmark::DoNotOptimize(adSettingInt("setting_42", 30));
}
BENCHMARK(BM_RemoteSettingIntPresent);

void BM_RemoteSettingIntMissing(benchmark::State& state) {
  library();
  for (auto _ : state) benchmark::DoNotOptimize(adSettingInt("nitro_price", 30));
}
BENCHMARK(BM_RemoteSettingIntMissing);

void BM_RemoteSettingString(benchmark::State& state) {
  library();
  for (auto _ : state) benchmark::DoNotOptimize(adSettingString("setting_7", "{}"));
}
BENCHMARK(BM_RemoteSettingString);

}  // namespace
