/*
 * Checks that a car save survives a SIGKILL, by running the garage driver as a child process and
 * reading the files it leaves behind. The rounds are shared out over threads, each with its own
 * folder and tally, so apart from the print lock the workers have nothing in common. A worker
 * first measures one undisturbed run, then uses that to choose each kill. After a kill it reads
 * the car files, lets the driver start once more, reads them again with the slot index, and
 * compares the two. The folder is kept between rounds, so later rounds build on what earlier kills
 * left.
 */
#include "garage_rounds.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temporary_watch.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The garage driver's car files hold one line of JSON with the car's number.
struct CarFile {
  std::string key;
  // The raw text, kept so that "unchanged" means byte for byte rather than equal after parsing.
  std::string line;
  int id = 0;
};

// The size test matters because all_of is true for an empty range: "GARAGE_CAR_12" passes,
// "GARAGE_CAR_" and "GARAGE_CAR_12.x" do not.
bool isCarFileName(const std::string& name) {
  if (name == "DEFAULTCAR" || name == "NEWCAR") return true;
  const std::string prefix = "GARAGE_CAR_";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Json::Value> firstLineJson(const fs::path& file, std::string& line) {
  std::ifstream in(file, std::ios::binary);
  if (!in || !std::getline(in, line)) return std::nullopt;
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream text(line);
  if (!Json::parseFromStream(builder, text, &root, &errors)) return std::nullopt;
  return root;
}

// Every complete car file: one that parses and carries its number.
std::vector<CarFile> carsOnDisk(const fs::path& local) {
  std::vector<CarFile> cars;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(local, error)) {
    const std::string name = entry.path().filename().string();
    if (!isCarFileName(name)) continue;
    CarFile car;
    car.key = name;
    const std::optional<Json::Value> root = firstLineJson(entry.path(), car.line);
    // A torn file is skipped, not reported: only a car whose file was complete is owed to the
    // player. Each level's type is tested before it is indexed, since JsonCpp rejects member
    // lookup on a non-object.
    if (!root || !root->isObject() || !(*root)["chassis"].isObject() || !(*root)["chassis"]["CARID"].isInt()) continue;
    car.id = (*root)["chassis"]["CARID"].asInt();
    cars.push_back(std::move(car));
  }
  return cars;
}

// The keys of the index's filled slots; nothing when there is no index.
std::set<std::string> filledSlots(const fs::path& local) {
  std::set<std::string> keys;
  std::string line;
  const std::optional<Json::Value> root = firstLineJson(local / "garage_car_key_file", line);
  if (!root || !root->isObject() || !(*root)["garage_car"].isArray()) return keys;
  // A slot flagged EMPTYSLOT does not count even if it has a key, so a car behind such a slot is
  // treated as unlisted.
  for (const Json::Value& slot : (*root)["garage_car"])
    if (slot.isObject() && slot["key"].isString() && !(slot["flag"].isString() && slot["flag"].asString() == "EMPTYSLOT"))
      keys.insert(slot["key"].asString());
  return keys;
}

pid_t startDriver(const GarageRoundOptions& options, const fs::path& data, unsigned seed, bool startOnly) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  const std::string dataText = data.string();
  const std::string seedText = std::to_string(seed);
  // Holds bare pointers, so the strings above must live until execv.
  std::vector<const char*> argv = {options.driver.c_str(), "--data-dir", dataText.c_str(), "--seed", seedText.c_str()};
  if (startOnly) argv.push_back("--start-only");
  argv.push_back(nullptr);
  execv(options.driver.c_str(), const_cast<char* const*>(argv.data()));
  // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // parent, and 127 makes the run count as not clean.
  _exit(127);
}

bool exitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::mutex printing;

void runWorker(const GarageRoundOptions& options, int worker, int rounds, GarageTally& tally) {
  const fs::path data = options.folder / ("worker-" + std::to_string(worker));
  std::error_code ignored;
  fs::remove_all(data, ignored);
  const fs::path local = data / "veltrax" / "local";
  fs::create_directories(local, ignored);
  // The multiplier keeps neighbouring seeds apart: seed 1 gives workers 104729, 104730 and so on,
  // seed 2 starts at 209458.
  std::mt19937 random(options.seed * 104729u + static_cast<unsigned>(worker));
  auto fail = [&](int round, const std::string& why) {
    std::lock_guard lock(printing);
    std::printf("FAILED garage worker %d round %d: %s\n", worker, round, why.c_str());
    ++tally.failed;
  };

  // A whole run first: how long it takes and how many writes it makes.
  int writesPerRun = 0;
  Clock::duration runTime{};
  {
    TemporaryWatch watch({local});
    const auto start = Clock::now();
    const pid_t child = startDriver(options, data, random() % 100000 + 1, false);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) writesPerRun += watch.wait(5);
    // Picks up writes made between the last wait and the child's exit.
    writesPerRun += watch.wait(0);
    runTime = Clock::now() - start;
    if (!exitedCleanly(status)) return fail(0, "a run without kills failed");
  }

  // Grows from round to round and never shrinks, so a lost car fails every later round that gets
  // as far as the comparison.
  std::set<int> known;
  for (const CarFile& car : carsOnDisk(local)) known.insert(car.id);
  for (int round = 1; round <= rounds; ++round) {
    TemporaryWatch watch({local});
    const pid_t child = startDriver(options, data, random() % 100000 + 1, false);
    int status = 0;
    if (round % 2 == 1 && writesPerRun > 0) {
      const int target = std::uniform_int_distribution<int>(1, writesPerRun)(random);
      int seen = 0;
      while (seen < target && waitpid(child, &status, WNOHANG) == 0) seen += watch.wait(5);
      if (seen >= target) {
        // The loop tests the count before calling waitpid, so on reaching the target the child is
        // still unreaped and the pid is still its own.
        kill(child, SIGKILL);
        ++tally.killedInWrite;
      } else {
        ++tally.notKilled;
      }
    } else {
      // A random share of the measured time: with a run of 800 ms and a draw of 0.25, the kill
      // comes after about 200 ms.
      const auto until = Clock::now() + std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                                            std::uniform_real_distribution<double>(0.0, 1.0)(random);
      while (Clock::now() < until && waitpid(child, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      kill(child, SIGKILL);
      ++tally.killedAnywhere;
    }
    // The child must be gone before the folder is read, or it could still be changing files.
    waitpid(child, &status, 0);

    // What the kill left, then what the next start makes of it.
    const std::vector<CarFile> left = carsOnDisk(local);
    int started = 0;
    waitpid(startDriver(options, data, 1, true), &started, 0);
    if (!exitedCleanly(started)) {
      fail(round, "the start after the kill failed");
      continue;
    }
    const std::vector<CarFile> after = carsOnDisk(local);
    const std::set<std::string> listed = filledSlots(local);
    std::optional<std::string> problem;
    for (const CarFile& car : left) {
      // The key may differ: car 7 left in NEWCAR is kept if the start moved it, same line, to a
      // listed GARAGE_CAR_3. Still sitting in NEWCAR is not enough.
      const bool kept = std::any_of(after.begin(), after.end(), [&](const CarFile& now) {
        return now.id == car.id && now.line == car.line && listed.count(now.key) != 0 && now.key != "NEWCAR";
      });
      if (!kept && !problem) problem = "car " + std::to_string(car.id) + " in " + car.key + " is not listed unchanged";
    }
    // Only presence is asked here, because an edit in a later round may rightly change the line.
    for (int id : known) {
      const bool present = std::any_of(after.begin(), after.end(), [&](const CarFile& now) { return now.id == id; });
      if (!present && !problem) problem = "car " + std::to_string(id) + " was lost";
    }
    tally.carsChecked += static_cast<int>(left.size());
    for (const CarFile& car : after) known.insert(car.id);
    if (problem) {
      fail(round, *problem);
      continue;
    }
    ++tally.passed;
  }
}

}  // namespace

GarageTally runGarageRounds(const GarageRoundOptions& options) {
  // Sized before any thread starts, so the references handed to the workers stay valid.
  std::vector<GarageTally> tallies(static_cast<std::size_t>(std::max(1, options.jobs)));
  std::vector<std::thread> workers;
  for (int worker = 0; worker < static_cast<int>(tallies.size()); ++worker) {
    const int jobs = static_cast<int>(tallies.size());
    // The remainder goes to the first workers: 50 rounds over 4 jobs become 13, 13, 12 and 12.
    const int rounds = options.rounds / jobs + (worker < options.rounds % jobs ? 1 : 0);
    workers.emplace_back(runWorker, std::cref(options), worker, rounds,
                         std::ref(tallies[static_cast<std::size_t>(worker)]));
  }
  for (auto& worker : workers) worker.join();
  GarageTally total;
  for (const GarageTally& t : tallies) {
    total.passed += t.passed;
    total.failed += t.failed;
    total.killedInWrite += t.killedInWrite;
    total.killedAnywhere += t.killedAnywhere;
    total.notKilled += t.notKilled;
    total.carsChecked += t.carsChecked;
  }
  return total;
}

}  // namespace reliability
