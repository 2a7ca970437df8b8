// Damaged-file starts: makes a data folder with two whole autoplay runs, then
// for every kind of kept record and every kind of damage starts the game
// once (a whole run, confirmed out) on a copy of the folder in which that one
// record was damaged that way. The start must end cleanly, the files the
// next start reads must decode, and nothing the player had earned (coins,
// gems, unlocks, records, boosters) may be lower than before, in the store
// and in its last good copy alike. Every other file is intact, so a damaged
// store always has its good copy to come back from.
//
//   veltrax-damaged-start --autoplay PATH [--jobs N] [--keep DIR]
//
// Prints one line per case and a closing "N passed, N failed" line; exits
// non-zero on any failure.
#include <sys/wait.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/SaveCodec.h"
#include "run_support.h"
#include "store_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDepth = 1000;
constexpr const char* kGrantedKey = "iap_granted_tx";
constexpr const char* kGrantedRecord = R"(["tx-0001","tx-0002"])";

enum class Damage { Truncated, ZeroFilled, Random, Deep, HugeNumbers, WrongTypes, Missing };

struct DamageName {
  Damage damage;
  const char* name;
};
constexpr DamageName kDamages[] = {
    {Damage::Truncated, "truncated"},   {Damage::ZeroFilled, "zero-filled"},    {Damage::Random, "random"},
    {Damage::Deep, "1000-deep"},        {Damage::HugeNumbers, "huge numbers"}, {Damage::WrongTypes, "wrong types"},
    {Damage::Missing, "missing"},
};

// --- damage by format ----------------------------------------------------------------

std::string replaceAll(const std::string& text, const std::string& pattern, const std::string& with) {
  return std::regex_replace(text, std::regex(pattern), with);
}

std::string repeat(const char* piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Damage that does not care what the bytes mean; nothing for the rest.
std::optional<std::string> damageBytes(Damage damage, const std::string& original, std::mt19937& random) {
  switch (damage) {
    case Damage::Truncated:
      return original.substr(0, original.size() / 2);
    case Damage::ZeroFilled:
      return std::string(original.size(), '\0');
    case Damage::Random: {
      std::string bytes(original.size(), '\0');
      for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
      return bytes;
    }
    default:
      return std::nullopt;
  }
}

// The store's XML: every entry nested deep, every number beyond 32 bits, or
// every type one the store does not know for its value.
std::string damageStoreXml(Damage damage, const std::string& original) {
  if (damage == Damage::Deep) {
    const std::size_t open = original.find('>', original.find("<settings"));
    const std::size_t close = original.rfind("</settings>");
    if (open == std::string::npos || close == std::string::npos) return original;
    return original.substr(0, open + 1) + repeat("<n>", kDepth) + original.substr(open + 1, close - open - 1) +
           repeat("</n>", kDepth) + original.substr(close);
  }
  if (damage == Damage::HugeNumbers)
    return replaceAll(original, R"re(type="int" value="[^"]*")re", R"(type="int" value="99999999999999999999")");
  return replaceAll(replaceAll(original, R"(type="bool")", R"(type="int")"), R"(type="int" value="(-?[0-9]))",
                    R"(type="float" value="$1)");
}

// Every JSON number of `text` (a value after ':', '[' or ',') as `shown` makes it.
std::string replaceNumbers(const std::string& text, const std::function<std::string(const std::string&)>& shown) {
  static const std::regex number(R"(([:\[,]\s*)(-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?))");
  std::string out;
  std::size_t copied = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    out += text.substr(copied, static_cast<std::size_t>(match.position(2)) - copied) + shown(match.str(2));
    copied = static_cast<std::size_t>(match.position(2) + match.length(2));
  }
  return out + text.substr(copied);
}

// JSON text: wrapped in 1000 arrays, every number past what 64 bits hold,
// or every number and flag turned into a text.
std::string damageJson(Damage damage, const std::string& original) {
  if (damage == Damage::Deep) return repeat("[", kDepth) + original + repeat("]", kDepth);
  if (damage == Damage::HugeNumbers)
    return replaceNumbers(original, [](const std::string&) { return std::string("99999999999999999999999"); });
  const std::string quoted = replaceNumbers(original, [](const std::string& n) { return "\"" + n + "\""; });
  return replaceAll(quoted, R"(\btrue\b)", R"("yes")");
}

// The granted-transactions record: a short array of ids, so its own forms.
std::string damageRecord(Damage damage, const std::string& original) {
  if (damage == Damage::HugeNumbers) return "[9223372036854775808,1e999,-99999999999999999999]";
  if (damage == Damage::WrongTypes) return R"({"tx-0001":true,"tx-0002":[1]})";
  return damageJson(damage, original);
}

// --- the kinds of kept records ---------------------------------------------------------

// What a damage makes of one record's bytes: nothing when the record goes.
using Damager = std::function<std::optional<std::string>(Damage, const std::string&, std::mt19937&)>;

struct Kind {
  const char* name;
  fs::path file;  // below the data root ("data/veltrax")
  Damager damage;
  // Set for a record kept as one value inside the store.
  const char* storeKey = nullptr;
};

std::optional<std::string> damageText(Damage damage, const std::string& original, std::mt19937& random,
                                      const std::function<std::string(Damage, const std::string&)>& byMeaning) {
  if (damage == Damage::Missing) return std::nullopt;
  if (auto bytes = damageBytes(damage, original, random)) return bytes;
  return byMeaning(damage, original);
}

std::optional<std::string> damageSaveFile(Damage damage, const std::string& packed, std::mt19937& random) {
  if (damage == Damage::Missing) return std::nullopt;
  if (auto bytes = damageBytes(damage, packed, random)) return bytes;
  // The document damaged, then packed again: the codec takes it.
  auto plain = platform::defaultSaveCodec().decode(packed, platform::kSaveDecodeCap);
  if (!plain.ok()) return packed;
  auto repacked = platform::defaultSaveCodec().encode(damageJson(damage, plain.value()));
  return repacked.ok() ? repacked.value() : packed;
}

std::vector<Kind> kinds() {
  const auto text = [](std::function<std::string(Damage, const std::string&)> byMeaning) -> Damager {
    return [byMeaning](Damage damage, const std::string& original, std::mt19937& random) {
      return damageText(damage, original, random, byMeaning);
    };
  };
  return {
      {"store", "local/settings.xml", text(damageStoreXml)},
      {"store's good copy", "local/settings.xml.good", text(damageStoreXml)},
      {"save file", "roaming/qzusda.data", damageSaveFile},
      {"local settings", "settings.json", text(damageJson)},
      {"granted transactions", "local/settings.xml", text(damageRecord), kGrantedKey},
  };
}

// --- the folder ----------------------------------------------------------------------

std::optional<std::string> readBytes(const fs::path& file) {
  auto bytes = platform::readFile(file, platform::kSaveDecodeCap);
  if (!bytes.ok()) return std::nullopt;
  return bytes.value();
}

bool writeBytes(const fs::path& file, const std::string& bytes) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// Sets (or, with nothing, removes) one string value in a store file.
bool setStoreValue(const fs::path& file, const char* key, const std::optional<std::string>& value) {
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) return false;
  pugi::xml_node root = document.child("settings");
  pugi::xml_node entry = root.find_child_by_attribute("entry", "key", key);
  if (!value) {
    if (entry) root.remove_child(entry);
  } else {
    if (!entry) {
      entry = root.append_child("entry");
      entry.append_attribute("key") = key;
      entry.append_attribute("type") = "string";
      entry.append_attribute("value");
    }
    entry.attribute("value") = value->c_str();
  }
  return document.save_file(file.c_str(), "  ");
}

// Damages one record in a copy of the folder.
std::optional<std::string> applyDamage(const Kind& kind, Damage damage, const fs::path& root, std::mt19937& random) {
  const fs::path file = root / kind.file;
  if (kind.storeKey) {
    const auto damaged = kind.damage(damage, kGrantedRecord, random);
    if (!setStoreValue(file, kind.storeKey, damaged)) return "cannot damage the record in " + file.string();
    return std::nullopt;
  }
  const auto original = readBytes(file);
  if (!original) return "nothing to damage at " + file.string();
  const auto damaged = kind.damage(damage, *original, random);
  if (!damaged) {
    fs::remove(file);
  } else if (!writeBytes(file, *damaged)) {
    return "cannot write " + file.string();
  }
  return std::nullopt;
}

// The store, its last good copy and the save file, as progress.
std::optional<std::string> readEverything(const fs::path& root, reliability::Progress& progress) {
  if (auto problem = reliability::readState(root, progress)) return problem;
  std::map<std::string, long long> copy;
  if (auto problem = reliability::readStore(root / "local" / "settings.xml.good", copy)) return problem;
  for (const auto& [key, value] : copy) progress.values["good." + key] = value;
  return std::nullopt;
}

std::optional<std::string> runOnce(const std::string& autoplay, const fs::path& folder, unsigned seed) {
  const pid_t child = reliability::startRun(autoplay, folder, seed);
  int status = 0;
  waitpid(child, &status, 0);
  if (!reliability::exitedCleanly(status)) return "the start failed (" + reliability::describe(status) + ")";
  return std::nullopt;
}

struct Options {
  std::string autoplay;
  int jobs = 1;
  fs::path keep;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--autoplay") options.autoplay = value;
    else if (flag == "--jobs") options.jobs = std::max(1, std::atoi(value));
    else if (flag == "--keep") options.keep = value;
    else return false;
  }
  return !options.autoplay.empty() && argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s --autoplay PATH [--jobs N] [--keep DIR]\n", argv[0]);
    return 2;
  }
  bool temporaryKeep = false;
  if (options.keep.empty()) {
    std::string pattern = (fs::temp_directory_path() / "veltrax-damaged-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    options.keep = pattern;
    temporaryKeep = true;
  }
  // The readers below run in this process; they must never touch the
  // player's own data.
  setenv("XDG_DATA_HOME", (options.keep / "checker").c_str(), 1);

  // The folder every case starts from: two whole runs, and a granted record
  // in the store and its copy.
  const fs::path base = options.keep / "base";
  fs::remove_all(base);
  const fs::path baseRoot = base / "data" / "veltrax";
  for (unsigned run = 1; run <= 2; ++run) {
    if (auto problem = runOnce(options.autoplay, base, run)) {
      std::printf("FAILED setting up: %s\n", problem->c_str());
      return 1;
    }
  }
  for (const char* store : {"local/settings.xml", "local/settings.xml.good"}) {
    if (!setStoreValue(baseRoot / store, kGrantedKey, std::string(kGrantedRecord))) {
      std::printf("FAILED setting up: cannot add the granted record to %s\n", store);
      return 1;
    }
  }
  reliability::Progress before;
  if (auto problem = readEverything(baseRoot, before)) {
    std::printf("FAILED setting up: %s\n", problem->c_str());
    return 1;
  }

  struct Case {
    Kind kind;
    DamageName damage;
  };
  std::vector<Case> cases;
  for (const Kind& kind : kinds())
    for (const DamageName& damage : kDamages) cases.push_back({kind, damage});

  std::atomic<std::size_t> next{0};
  std::atomic<int> passed{0}, failed{0};
  std::mutex output;
  const auto work = [&] {
    for (std::size_t index = next++; index < cases.size(); index = next++) {
      const Case& c = cases[index];
      const fs::path folder = options.keep / ("case-" + std::to_string(index));
      fs::remove_all(folder);
      fs::copy(base, folder, fs::copy_options::recursive);
      const fs::path root = folder / "data" / "veltrax";
      std::mt19937 random(static_cast<unsigned>(index) + 1);
      std::optional<std::string> problem = applyDamage(c.kind, c.damage.damage, root, random);
      if (!problem) problem = runOnce(options.autoplay, folder, static_cast<unsigned>(index) + 100);
      reliability::Progress after;
      if (!problem) problem = readEverything(root, after);
      if (!problem) problem = after.fellBelow(before);
      std::lock_guard lock(output);
      if (problem) {
        std::printf("FAILED %s, %s: %s\n", c.kind.name, c.damage.name, problem->c_str());
        ++failed;
      } else {
        std::printf("ok     %s, %s\n", c.kind.name, c.damage.name);
        ++passed;
        fs::remove_all(folder);
      }
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < options.jobs; ++i) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();

  std::printf("%d passed, %d failed\n", passed.load(), failed.load());
  if (temporaryKeep && failed == 0) fs::remove_all(options.keep);
  return failed == 0 && passed > 0 ? 0 : 1;
}
