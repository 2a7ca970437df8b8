#pragma once
// The kits' scripted behaviour. No real ad network exists here: each kit
// asks this controller how a request ends (an ad, no ad, or an error), after
// how long, how a shown video ends, and when the Vungle ad becomes playable.
// Every kit call is recorded, without identifiers, so tests can see what the
// library asked for.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::kits {

struct FillStep {
  enum class Kind { Fill, NoFill, Error };
  Kind kind = Kind::Fill;
  std::int32_t code = 0;  // for Error
  friend bool operator==(const FillStep&, const FillStep&) = default;
};

enum class VideoOutcome {
  Viewer,           // the viewer closes it: before the countdown ends cancelled, after it completed
  Complete,         // plays to its end and closes by itself, completed
  Cancel,           // closes by itself half way, cancelled
  RewardThenClose,  // AdDeals: the reward first, then the close
  ShowFails,        // the show fails at once
  Diagnostic4,      // Vungle: a level-4 diagnostic instead of the ad
};

// One network, or one ad unit of a network.
struct UnitScript {
  std::vector<FillStep> fills;           // used in order; afterwards every request fills
  std::optional<std::int64_t> fillDelayMs;
  std::optional<std::int64_t> videoLengthMs;
  std::vector<VideoOutcome> outcomes;    // used in order; afterwards Viewer
};

struct PlayableChange {
  std::int64_t afterMs = 0;  // after the instance was made
  bool playable = true;
};

struct Scenario {
  // Key: network ("microsoft", "smaato", "adduplex", "addeals", "vungle"),
  // or network + "/" + ad unit.
  std::map<std::string, UnitScript> units;
  std::optional<std::vector<PlayableChange>> vunglePlayable;  // default: playable after 1 s
};

inline constexpr std::int64_t kDefaultFillDelayMs = 1000;
inline constexpr std::int64_t kDefaultVideoLengthMs = 5000;

// The scenario file's JSON; nothing and `why` on anything malformed.
std::optional<Scenario> parseScenario(std::string_view text, std::string& why);

class ScenarioController {
 public:
  static ScenarioController& instance();

  // Replaces the whole scenario (tests). Clears the record, keeps nothing used.
  void load(Scenario scenario);
  // Back to the defaults, then the host configuration's `ad_scenario_file`.
  void reset();

  void setFills(const std::string& unit, std::vector<FillStep> fills);
  void setFillDelay(const std::string& unit, std::int64_t ms);
  void setVideoLength(const std::string& unit, std::int64_t ms);
  void setVideoOutcomes(const std::string& unit, std::vector<VideoOutcome> outcomes);
  void setVunglePlayable(std::vector<PlayableChange> changes);

  // For the kits: the next answer for a request of `network` on `unit`.
  FillStep nextFill(const std::string& network, const std::string& unit);
  std::int64_t fillDelayMs(const std::string& network, const std::string& unit);
  std::int64_t videoLengthMs(const std::string& network, const std::string& unit);
  VideoOutcome nextOutcome(const std::string& network, const std::string& unit);
  std::vector<PlayableChange> vunglePlayable();

  void record(std::string call);
  std::vector<std::string> calls() const;
  std::size_t count(std::string_view call) const;
  void clearCalls();

 private:
  ScenarioController();
  void loadConfiguredLocked();
  UnitScript* findLocked(const std::string& network, const std::string& unit);

  mutable std::mutex mutex_;
  Scenario scenario_;
  std::map<std::string, std::size_t> fillsUsed_, outcomesUsed_;
  std::vector<std::string> calls_;
};

}  // namespace korvane::kits
