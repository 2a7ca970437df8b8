/*
 * Parses JSON scenarios into scripts per network and per ad unit, and keeps the process-wide
 * controller that hands those scripts out step by step. parseScenario returns a complete Scenario
 * or nothing, so a refused text never replaces part of the one in use. The query methods prefer a
 * unit's script to its network's, and separate counters remember how many fills and outcomes were
 * used. Scripts, counters and the call record share mutex_, which the methods ending in Locked
 * expect to be held, except during construction.
 */
#include "Scenario.h"

#include <json/json.h>

#include <memory>

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "platform/JsonText.h"

namespace korvane::kits {
namespace {

constexpr std::size_t kMaxScenarioBytes = 256 * 1024;
constexpr std::int64_t kMaxDelayMs = 24LL * 3600 * 1000;
constexpr std::size_t kMaxSteps = 10000;

const char* const kNetworks[] = {"microsoft", "smaato", "adduplex", "addeals", "vungle"};

bool knownNetwork(const std::string& name) {
  for (const char* network : kNetworks)
    if (name == network) return true;
  return false;
}

// A missing or null value succeeds and leaves `out` empty, which later selects the default delay.
// Anything else must be a whole number from 0 to 86400000, or the whole scenario is refused.
bool readDelay(const Json::Value& value, const char* what, std::optional<std::int64_t>& out, std::string& why) {
  if (value.isNull()) return true;
  out = platform::jsonInteger(value, 0, kMaxDelayMs);
  if (!out) why = std::string(what) + " must be a whole number of milliseconds from 0 to one day";
  return out.has_value();
}

bool readFill(const Json::Value& value, FillStep& out, std::string& why) {
  if (value.isString()) {
    const std::string text = value.asString();
    if (text == "fill") out = {FillStep::Kind::Fill, 0};
    else if (text == "nofill") out = {FillStep::Kind::NoFill, 0};
    else if (text == "error") out = {FillStep::Kind::Error, 0};
    else {
      why = "unknown fill \"" + text + "\"";
      return false;
    }
    return true;
  }
  // isObject() has to be tested first, because jsoncpp raises an error when isMember() or a string
  // index is used on a number or list. {"error": 7} gives code 7, while the plain string "error"
  // above gives code 0.
  if (value.isObject() && value.isMember("error") && value["error"].isInt()) {
    out = {FillStep::Kind::Error, value["error"].asInt()};
    return true;
  }
  why = "a fill is \"fill\", \"nofill\", \"error\" or {\"error\": code}";
  return false;
}

// Names are compared exactly, including case, and `out` is written only on a match.
bool readOutcome(const Json::Value& value, VideoOutcome& out, std::string& why) {
  static const std::pair<const char*, VideoOutcome> names[] = {
      {"viewer", VideoOutcome::Viewer},       {"complete", VideoOutcome::Complete},
      {"cancel", VideoOutcome::Cancel},       {"reward_then_close", VideoOutcome::RewardThenClose},
      {"show_fails", VideoOutcome::ShowFails}, {"diagnostic4", VideoOutcome::Diagnostic4}};
  if (value.isString())
    for (const auto& [name, outcome] : names)
      if (value.asString() == name) {
        out = outcome;
        return true;
      }
  why = "unknown video outcome";
  return false;
}

// Reads the members that a network and an ad unit have in common, and ignores members it does not
// know. It appends to `out`, so pass a fresh UnitScript and discard it on failure, when it may be
// half filled.
bool readUnit(const Json::Value& value, UnitScript& out, std::string& why) {
  if (!value.isObject()) {
    why = "a network or ad unit must be an object";
    return false;
  }
  if (value.isMember("fill")) {
    const auto& fills = value["fill"];
    if (!fills.isArray() || fills.size() > kMaxSteps) {
      why = "\"fill\" must be a list";
      return false;
    }
    for (const auto& fill : fills) {
      FillStep step;
      if (!readFill(fill, step, why)) return false;
      out.fills.push_back(step);
    }
  }
  if (value.isMember("videos")) {
    const auto& videos = value["videos"];
    if (!videos.isArray() || videos.size() > kMaxSteps) {
      why = "\"videos\" must be a list";
      return false;
    }
    for (const auto& video : videos) {
      VideoOutcome outcome;
      if (!readOutcome(video, outcome, why)) return false;
      out.outcomes.push_back(outcome);
    }
  }
  // Indexing a const Json::Value with an absent name yields null and inserts nothing, so an absent
  // delay reaches readDelay as null and passes.
  return readDelay(value["fill_delay_ms"], "\"fill_delay_ms\"", out.fillDelayMs, why) &&
         readDelay(value["video_ms"], "\"video_ms\"", out.videoLengthMs, why);
}

}  // namespace

std::optional<Scenario> parseScenario(std::string_view text, std::string& why) {
  if (text.size() > kMaxScenarioBytes) {
    why = "the scenario is larger than 256 KiB";
    return std::nullopt;
  }
  std::string errors;
  const std::optional<Json::Value> parsed = platform::parseJson(text, &errors);
  if (!parsed) {
    why = "not JSON: " + errors;
    return std::nullopt;
  }
  const Json::Value& root = *parsed;
  if (!root.isObject() || !root["networks"].isObject()) {
    why = "the scenario needs a \"networks\" object";
    return std::nullopt;
  }
  Scenario scenario;
  const auto& networks = root["networks"];
  for (const auto& name : networks.getMemberNames()) {
    if (!knownNetwork(name)) {
      why = "unknown network \"" + name + "\"";
      return std::nullopt;
    }
    const auto& network = networks[name];
    UnitScript script;
    if (!readUnit(network, script, why)) return std::nullopt;
    scenario.units[name] = std::move(script);
    if (network.isMember("units")) {
      const auto& units = network["units"];
      if (!units.isObject()) {
        why = "\"units\" must be an object";
        return std::nullopt;
      }
      for (const auto& unit : units.getMemberNames()) {
        UnitScript unitScript;
        if (!readUnit(units[unit], unitScript, why)) return std::nullopt;
        // Unit "130" of "smaato" is stored as "smaato/130". The two scripts are not merged: a unit
        // that lists only fills gets the default delays, not those of its network.
        scenario.units[name + "/" + unit] = std::move(unitScript);
      }
    }
    if (name == "vungle" && network.isMember("playable")) {
      const auto& changes = network["playable"];
      if (!changes.isArray() || changes.size() > kMaxSteps) {
        why = "\"playable\" must be a list";
        return std::nullopt;
      }
      std::vector<PlayableChange> list;
      for (const auto& change : changes) {
        std::optional<std::int64_t> after;
        // readDelay accepts a missing "after_ms", so the extra test of `after` is what makes it
        // required here.
        if (!change.isObject() || !change["value"].isBool() ||
            !readDelay(change["after_ms"], "\"after_ms\"", after, why) || !after) {
          // Keeps the more exact message when readDelay has set one. This relies on `why` being
          // empty when parseScenario is called.
          if (why.empty()) why = "a playable change is {\"after_ms\": ms, \"value\": bool}";
          return std::nullopt;
        }
        list.push_back({*after, change["value"].asBool()});
      }
      // An empty list still counts as set, so it means no playable changes at all instead of the
      // default one.
      scenario.vunglePlayable = std::move(list);
    }
  }
  return scenario;
}

// --- the controller -----------------------------------------------------------

ScenarioController& ScenarioController::instance() {
  // Never deleted, so the kits can still reach it while static objects are destroyed at exit.
  static auto* single = new ScenarioController();
  return *single;
}

ScenarioController::ScenarioController() { loadConfiguredLocked(); }

// A missing setting, an unreadable file or a refused scenario leaves scenario_ as it was, which is
// the defaults in both the constructor and reset().
void ScenarioController::loadConfiguredLocked() {
  const auto path = platform::hostString("ad_scenario_file");
  if (!path || path->empty()) return;
  // The read limit is 262145 bytes, one more than parseScenario accepts, so a file of exactly 256
  // KiB is within both limits.
  auto text = platform::readFile(*path, kMaxScenarioBytes + 1);
  if (!text) {
    platform::debugOutput("ad kits: cannot read the scenario file: " + text.error().message());
    return;
  }
  std::string why;
  if (auto scenario = parseScenario(text.value(), why)) scenario_ = std::move(*scenario);
  else platform::debugOutput("ad kits: scenario file refused: " + why);
}

void ScenarioController::load(Scenario scenario) {
  std::lock_guard lock(mutex_);
  scenario_ = std::move(scenario);
  // The counters are keyed by unit name, so one left over would make a new script of the same name
  // start in the middle.
  fillsUsed_.clear();
  outcomesUsed_.clear();
  calls_.clear();
}

void ScenarioController::reset() {
  std::lock_guard lock(mutex_);
  scenario_ = Scenario{};
  fillsUsed_.clear();
  outcomesUsed_.clear();
  calls_.clear();
  loadConfiguredLocked();
}

// `unit` is the full key, such as "smaato" or "smaato/130", and is added if absent. A new unit key
// hides the network's script for that unit. Erasing the counter makes the new list start at its
// first step.
void ScenarioController::setFills(const std::string& unit, std::vector<FillStep> fills) {
  std::lock_guard lock(mutex_);
  scenario_.units[unit].fills = std::move(fills);
  fillsUsed_.erase(unit);
}

// The step counters stay as they are, so a delay can be changed halfway through a list of fills.
void ScenarioController::setFillDelay(const std::string& unit, std::int64_t ms) {
  std::lock_guard lock(mutex_);
  scenario_.units[unit].fillDelayMs = ms;
}

void ScenarioController::setVideoLength(const std::string& unit, std::int64_t ms) {
  std::lock_guard lock(mutex_);
  scenario_.units[unit].videoLengthMs = ms;
}

void ScenarioController::setVideoOutcomes(const std::string& unit, std::vector<VideoOutcome> outcomes) {
  std::lock_guard lock(mutex_);
  scenario_.units[unit].outcomes = std::move(outcomes);
  outcomesUsed_.erase(unit);
}

void ScenarioController::setVunglePlayable(std::vector<PlayableChange> changes) {
  std::lock_guard lock(mutex_);
  scenario_.vunglePlayable = std::move(changes);
}

// The pointer leads into scenario_.units, so use it only while mutex_ is held; load() or reset()
// may destroy the script afterwards.
UnitScript* ScenarioController::findLocked(const std::string& network, const std::string& unit) {
  if (!unit.empty()) {
    const auto found = scenario_.units.find(network + "/" + unit);
    if (found != scenario_.units.end()) return &found->second;
  }
  const auto found = scenario_.units.find(network);
  return found == scenario_.units.end() ? nullptr : &found->second;
}

namespace {

// Finds the key by the script's address, which tells whether findLocked chose the unit's script or
// fell back to the network's.
std::string keyOf(const std::map<std::string, UnitScript>& units, const UnitScript* script) {
  for (const auto& [key, value] : units)
    if (&value == script) return key;
  return {};
}

}  // namespace

FillStep ScenarioController::nextFill(const std::string& network, const std::string& unit) {
  std::lock_guard lock(mutex_);
  UnitScript* script = findLocked(network, unit);
  if (!script) return {};
  // Units that fall back to the network share its counter. With "smaato" set to nofill, fill and
  // no units listed, a request for unit 1 gets the nofill and the next, for unit 2, gets the fill.
  std::size_t& used = fillsUsed_[keyOf(scenario_.units, script)];
  // After the last step the counter stays put and the default FillStep, a fill, is returned: two
  // steps take it from 0 to 2, where it remains.
  if (used >= script->fills.size()) return {};
  return script->fills[used++];
}

std::int64_t ScenarioController::fillDelayMs(const std::string& network, const std::string& unit) {
  std::lock_guard lock(mutex_);
  const UnitScript* script = findLocked(network, unit);
  return script && script->fillDelayMs ? *script->fillDelayMs : kDefaultFillDelayMs;
}

std::int64_t ScenarioController::videoLengthMs(const std::string& network, const std::string& unit) {
  std::lock_guard lock(mutex_);
  const UnitScript* script = findLocked(network, unit);
  return script && script->videoLengthMs ? *script->videoLengthMs : kDefaultVideoLengthMs;
}

VideoOutcome ScenarioController::nextOutcome(const std::string& network, const std::string& unit) {
  std::lock_guard lock(mutex_);
  UnitScript* script = findLocked(network, unit);
  if (!script) return VideoOutcome::Viewer;
  std::size_t& used = outcomesUsed_[keyOf(scenario_.units, script)];
  if (used >= script->outcomes.size()) return VideoOutcome::Viewer;
  return script->outcomes[used++];
}

std::vector<PlayableChange> ScenarioController::vunglePlayable() {
  std::lock_guard lock(mutex_);
  // With nothing set, the answer is a single change to playable after 1000 ms.
  return scenario_.vunglePlayable.value_or(std::vector<PlayableChange>{{kDefaultFillDelayMs, true}});
}

void ScenarioController::record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<std::string> ScenarioController::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Counts entries equal to the whole text; a prefix such as "smaato." matches nothing by itself.
std::size_t ScenarioController::count(std::string_view call) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& made : calls_)
    if (made == call) ++n;
  return n;
}

void ScenarioController::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace korvane::kits
