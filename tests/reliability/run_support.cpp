/*
 * Starts an autoplay run as a child process, puts its wait status into words, and flattens the
 * files on disk into one map of numbers. Store values go in under "store." and save file values
 * under "file.", so both sources share one Progress without clashing. A later reading is checked
 * against an earlier one with fellBelow, which treats a vanished key as zero.
 */
#include "run_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/value.h>

#include <cstring>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/SaveCodec.h"
#include "store_reader.h"

namespace fs = std::filesystem;

namespace reliability {
namespace {

// The save file as the next start reads it: decoded, a JSON object; its
// records, boosters and unlocks as progress.
std::optional<std::string> readSaveFile(const fs::path& file, Progress& progress) {
  std::error_code error;
  // A missing save file is no problem here and adds no keys; the loss shows only in fellBelow,
  // where an earlier "file.nitro" of 3 falls to 0.
  if (!fs::exists(file, error)) return std::nullopt;
  auto packed = platform::readFile(file, platform::kSaveDecodeCap);
  if (!packed.ok()) return "save file unreadable: " + packed.error().message();
  auto plain = platform::defaultSaveCodec().decode(packed.value(), platform::kSaveDecodeCap);
  if (!plain.ok()) return "save file does not decode: " + plain.error().message();
  auto document = platform::parseJson(plain.value());
  if (!document || !document->isObject()) return std::string("save file holds no document");
  progress.values["file.nitro"] = (*document)["nitro"].isInt() ? (*document)["nitro"].asInt() : 0;
  const Json::Value& stages = (*document)["stages"];
  if (stages.isObject())
    for (const auto& id : stages.getMemberNames())
      if (stages[id]["highscore_best"].isInt()) progress.values["file.best." + id] = stages[id]["highscore_best"].asInt();
  const Json::Value& cars = (*document)["cars"];
  if (cars.isObject()) progress.values["file.cars"] = static_cast<long long>(cars.size());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Progress::fellBelow(const Progress& before) const {
  for (const auto& [key, value] : before.values) {
    auto it = values.find(key);
    const long long now = it == values.end() ? 0 : it->second;
    if (now < value) return key + " fell from " + std::to_string(value) + " to " + std::to_string(now);
  }
  return std::nullopt;
}

std::optional<std::string> readState(const fs::path& root, Progress& progress) {
  // A store problem returns before the save file is read, so progress may then be only partly
  // filled.
  if (auto problem = readStore(root / "local" / "settings.xml", progress.values)) return problem;
  return readSaveFile(root / "roaming" / "qzusda.data", progress);
}

pid_t startRun(const std::string& autoplay, const fs::path& folder, unsigned seed) {
  const pid_t child = fork();
  // The parent leaves here with the child's pid, or -1 when fork failed; rule out -1 before kill
  // or waitpid, which take it as many processes.
  if (child != 0) return child;
  // Quiet: the run's own output is not what is checked here.
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  // Both strings must live until execv, since argv only points into their buffers.
  const std::string data = folder.string();
  const std::string seedText = std::to_string(seed);
  const char* argv[] = {autoplay.c_str(), "--draw",      "never",      "--confirm-exit", "--seed",
                        seedText.c_str(), "--data-dir", data.c_str(), nullptr};
  execv(autoplay.c_str(), const_cast<char* const*>(argv));
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // parent, and 127 makes exitedCleanly false.
  _exit(127);
}

bool exitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace reliability
