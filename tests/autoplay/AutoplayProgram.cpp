/*
 * Runs the autoplay program through the shell in a work folder and gathers what it leaves behind.
 * runAutoplay keeps standard output both as text and as parsed JSON, and sends standard error to
 * autoplay.log in that folder. runLog and logTail read that file when called, so the folder must
 * still exist then.
 */
#include "AutoplayProgram.h"
#include "program_folder.h"

#include <sys/wait.h>

#include <json/reader.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "test_home.h"

namespace autoplay_test {

namespace fs = std::filesystem;

fs::path workFolder(const std::string& name) {
  fs::path base = veltrax_test::freshHome();
  if (base.empty()) base = fs::temp_directory_path();
  const fs::path folder = base / name;
  fs::create_directories(folder);
  return folder;
}

ProgramRun runAutoplay(const std::string& arguments, const std::string& folderName, const std::string& environment) {
  ProgramRun run;
  run.folder = workFolder(folderName);
  // The arguments and environment go in unquoted, so each can hold several words; the folder and
  // program paths stand in single quotes and must contain none.
  const std::string command = "cd '" + run.folder.string() + "' && " + environment + " '" +
                              test_paths::besideProgram(VELTRAX_AUTOPLAY_PROGRAM) + "' " + arguments +
                              " 2>autoplay.log";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only after a normal exit; any other end is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(run.output);
  Json::parseFromStream(builder, stream, &run.summary, &errors);
  return run;
}

fs::path garageCarFile(const std::string& name) {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  const fs::path root = tests ? fs::path(tests) : fs::path(__FILE__).parent_path().parent_path();
  return root / "autoplay" / "garage_cars" / (name + ".json");
}

std::string runLog(const ProgramRun& run) {
  std::ifstream in(run.folder / "autoplay.log", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string logTail(const ProgramRun& run) {
  const std::string log = runLog(run);
  return "\nsummary: " + run.output + "\nlog tail:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

}  // namespace autoplay_test
