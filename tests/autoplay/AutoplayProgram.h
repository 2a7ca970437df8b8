#pragma once
// Runs the autoplay program itself, one process per run as a player or CI
// would, in its own folder under the test's fresh home; its summary is the
// one JSON line it prints, its log goes to autoplay.log beside it.
#include <json/value.h>

#include <filesystem>
#include <string>

namespace autoplay_test {

struct ProgramRun {
  int status = -1;  // the exit code, -1 when it did not exit normally
  std::string output;
  Json::Value summary;
  std::filesystem::path folder;
};

// A fresh folder of that name for a run's files.
std::filesystem::path workFolder(const std::string& name);

// `environment` is put before the program as the shell's assignments
// ("VELTRAX_LOG=debug").
ProgramRun runAutoplay(const std::string& arguments, const std::string& folderName,
                       const std::string& environment = "");

// A car file the garage car (vehicle 0) drives in the runs:
// tests/autoplay/garage_cars/<name>.json.
std::filesystem::path garageCarFile(const std::string& name);

// The run's whole log.
std::string runLog(const ProgramRun& run);

// The summary and the last part of the run's log, for a failure message.
std::string logTail(const ProgramRun& run);

}  // namespace autoplay_test
