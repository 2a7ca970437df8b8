// Kill-mid-save rounds: plays autoplay runs on kept data folders and sends
// SIGKILL at random moments, or right after a writer's temporary file
// appears. After every kill the files the next start reads must decode (the
// store and the save file), hold no less than the last completed save did
// (coins, records, boosters), and leftovers of killed writers must not pile up.
//
//   veltrax-kill-save --autoplay PATH [--rounds N] [--jobs N] [--seed N] [--keep DIR]
//                     [--garage-driver PATH [--garage-rounds N]]
//
// With a garage driver the same is done to the garage's car saves: after
// every kill the next start must list every car whose file was complete,
// unchanged, and no car seen before may be gone (see garage_rounds.h).
//
// Prints one line per failure and a closing "N passed, N failed" line;
// exits non-zero on any failure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "garage_rounds.h"
#include "run_support.h"
#include "temporary_watch.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using reliability::describe;
using reliability::exitedCleanly;
using reliability::isTemporaryName;
using reliability::Progress;
using reliability::readState;
using reliability::startRun;
using reliability::TemporaryWatch;

namespace {

struct Options {
  std::string autoplay;
  int rounds = 50;
  int jobs = 1;
  unsigned seed = 1;
  fs::path keep;
  std::string garageDriver;  // also kill the garage's car saves
  int garageRounds = -1;     // -1: as many as --rounds
};

std::size_t countTemporaries(const fs::path& folder) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& sub : {folder, folder / "roaming", folder / "local"})
    for (const auto& entry : fs::directory_iterator(sub, error))
      if (isTemporaryName(entry.path().filename().string())) ++count;
  return count;
}

struct Tally {
  int passed = 0;
  int failed = 0;
  int killedInWrite = 0;
  int killedAnywhere = 0;
  int notKilled = 0;
};

// One worker: its own kept folder, its rounds in turn.
void runRounds(const Options& options, int worker, int rounds, Tally& tally) {
  const fs::path folder = options.keep / ("worker-" + std::to_string(worker));
  fs::remove_all(folder);
  const fs::path root = folder / "data" / "veltrax";
  std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(worker));
  auto fail = [&](int round, const std::string& why) {
    std::printf("FAILED worker %d round %d: %s\n", worker, round, why.c_str());
    ++tally.failed;
  };

  // A whole run first: how long it takes and how many writes it makes.
  int writesPerRun = 0;
  Clock::duration runTime{};
  {
    TemporaryWatch watch({root, root / "roaming", root / "local"});
    const auto start = Clock::now();
    const pid_t child = startRun(options.autoplay, folder, random() % 100000 + 1);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) writesPerRun += watch.wait(20);
    runTime = Clock::now() - start;
    if (!exitedCleanly(status)) return fail(0, "a run without kills failed (" + describe(status) + ")");
  }
  Progress last;
  if (auto problem = readState(root, last)) return fail(0, *problem);

  for (int round = 1; round <= rounds; ++round) {
    TemporaryWatch watch({root, root / "roaming", root / "local"});
    const pid_t child = startRun(options.autoplay, folder, random() % 100000 + 1);
    int status = 0;
    if (round % 2 == 1 && writesPerRun > 0) {
      // In the window after the k-th temporary appears.
      const int target = std::uniform_int_distribution<int>(1, writesPerRun)(random);
      int seen = 0;
      while (seen < target && waitpid(child, &status, WNOHANG) == 0) seen += watch.wait(20);
      if (seen >= target) {
        kill(child, SIGKILL);
        ++tally.killedInWrite;
      } else {
        ++tally.notKilled;  // this run wrote less often: aim lower from now on
        writesPerRun = std::max(1, seen);
      }
    } else {
      const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                          std::uniform_real_distribution<double>(0.0, 1.0)(random);
      const auto until = Clock::now() + moment;
      while (Clock::now() < until && waitpid(child, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      kill(child, SIGKILL);
      ++tally.killedAnywhere;
    }
    waitpid(child, &status, 0);

    Progress now;
    if (auto problem = readState(root, now)) {
      fail(round, *problem);
      continue;
    }
    if (auto fell = now.fellBelow(last)) {
      fail(round, *fell);
      continue;
    }
    if (fs::exists(root / "local" / "settings.xml.corrupt") || fs::exists(root / "roaming" / "qzusda.data.bad") ||
        fs::exists(root / "settings.json.corrupt")) {
      fail(round, "a file was found damaged after the kill");
      continue;
    }
    // Each start clears what earlier kills left; only this round's may remain.
    if (const std::size_t left = countTemporaries(root); left > 3) {
      fail(round, std::to_string(left) + " temporaries left behind");
      continue;
    }
    last = now;
    ++tally.passed;
  }

  // A last whole run starts cleanly on what the kills left and clears it.
  const pid_t child = startRun(options.autoplay, folder, random() % 100000 + 1);
  int status = 0;
  waitpid(child, &status, 0);
  Progress final;
  if (!exitedCleanly(status)) return fail(rounds + 1, "the run after the kills failed (" + describe(status) + ")");
  if (auto problem = readState(root, final)) return fail(rounds + 1, *problem);
  if (auto fell = final.fellBelow(last)) return fail(rounds + 1, *fell);
  if (countTemporaries(root) != 0) return fail(rounds + 1, "temporaries survived a whole run");
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--autoplay") options.autoplay = value;
    else if (flag == "--rounds") options.rounds = std::atoi(value);
    else if (flag == "--jobs") options.jobs = std::max(1, std::atoi(value));
    else if (flag == "--seed") options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    else if (flag == "--keep") options.keep = value;
    else if (flag == "--garage-driver") options.garageDriver = value;
    else if (flag == "--garage-rounds") options.garageRounds = std::atoi(value);
    else return false;
  }
  return !options.autoplay.empty() && options.rounds > 0 && argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --autoplay PATH [--rounds N] [--jobs N] [--seed N] [--keep DIR]"
                 " [--garage-driver PATH [--garage-rounds N]]\n",
                 argv[0]);
    return 2;
  }
  bool temporaryKeep = false;
  if (options.keep.empty()) {
    std::string pattern = (fs::temp_directory_path() / "veltrax-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    options.keep = pattern;
    temporaryKeep = true;
  }
  // The store reader below runs in this process; it must never touch the
  // player's own data.
  setenv("XDG_DATA_HOME", (options.keep / "checker").c_str(), 1);

  std::vector<Tally> tallies(static_cast<std::size_t>(options.jobs));
  std::vector<std::thread> workers;
  for (int worker = 0; worker < options.jobs; ++worker) {
    const int rounds = options.rounds / options.jobs + (worker < options.rounds % options.jobs ? 1 : 0);
    workers.emplace_back(runRounds, std::cref(options), worker, rounds, std::ref(tallies[static_cast<std::size_t>(worker)]));
  }
  for (auto& worker : workers) worker.join();
  Tally total;
  for (const Tally& t : tallies) {
    total.passed += t.passed;
    total.failed += t.failed;
    total.killedInWrite += t.killedInWrite;
    total.killedAnywhere += t.killedAnywhere;
    total.notKilled += t.notKilled;
  }
  std::printf("kills: %d inside a write, %d at a random moment; %d runs ended before their kill\n",
              total.killedInWrite, total.killedAnywhere, total.notKilled);
  if (!options.garageDriver.empty()) {
    reliability::GarageRoundOptions garage;
    garage.driver = options.garageDriver;
    garage.folder = options.keep / "garage";
    garage.rounds = options.garageRounds < 0 ? options.rounds : options.garageRounds;
    garage.jobs = options.jobs;
    garage.seed = options.seed;
    const reliability::GarageTally cars = reliability::runGarageRounds(garage);
    std::printf("garage kills: %d inside a write, %d at a random moment; %d runs ended before their kill; "
                "%d cars checked\n",
                cars.killedInWrite, cars.killedAnywhere, cars.notKilled, cars.carsChecked);
    total.passed += cars.passed;
    total.failed += cars.failed;
  }
  std::printf("%d passed, %d failed\n", total.passed, total.failed);
  if (temporaryKeep && total.failed == 0) fs::remove_all(options.keep);
  return total.failed == 0 && total.passed > 0 ? 0 : 1;
}
