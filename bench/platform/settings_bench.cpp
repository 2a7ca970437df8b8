/*
 * Times repeated lookups of one key and repeated inserts of a changing value, each in local
 * settings filled with fifty entries under a temporary data root.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/DataFolders.h"
#include "platform/LocalSettings.h"

namespace {

// A throw-away data root, so the benchmark never touches real settings.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
    // holds the real folder name afterwards.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    root_.emplace(path_);
  }
  ~BenchRoot() {
    // The data root override ends before its folder is deleted.
    root_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::optional<platform::ScopedDataRoot> root_;
};

void fill(const platform::SettingsContainer& container) {
  for (int i = 0; i < 50; ++i)
    (void)container.insert("key" + std::to_string(i), std::string("provider_") + std::to_string(i));
}

void BM_SettingsCachedRead(benchmark::State& state) {
  // Declared before the settings, so it is in place when they are opened and outlives them.
  BenchRoot root;
  auto settings = platform::localSettings();
  fill(settings);
  for (auto _ : state) benchmark::DoNotOptimize(settings.lookup("key25"));
}
BENCHMARK(BM_SettingsCachedRead);

void BM_SettingsWrite(benchmark::State& state) {
  BenchRoot root;
  auto settings = platform::localSettings();
  fill(settings);
  std::int32_t i = 0;
  for (auto _ : state) {
    auto written = settings.insert("counter", ++i);
    if (!written) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SettingsWrite);

}  // namespace
