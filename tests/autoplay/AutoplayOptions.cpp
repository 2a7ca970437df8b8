/*
 * Turns command-line text into an Options value and decides which key names, menu names and UTC
 * times are accepted. parseCommandLine walks the arguments and gives most values to a small
 * parser: a script goes through parseScript, parseEvent and virtualKeyByName, a comma-separated
 * list through parseList. The parsers answer false on bad input, and the error text comes from
 * parseEvent for scripts and from parseCommandLine otherwise. Nothing is remembered between calls;
 * results leave through the pointers. effectiveScript is a separate step after parsing, and it
 * settles which keys are in force.
 */
#include "AutoplayOptions.h"
#include "AutoplayTaps.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <utility>

#include "foundation/StartupTables.h"

namespace autoplay {

namespace {

struct NamedKey {
  const char* name;
  int virtualKey;
};

// The names must be in lower case: virtualKeyByName lowers its input before comparing, so an entry
// with a capital letter could not match.
constexpr NamedKey kNamedKeys[] = {
    {"right", kVirtualKeyRight},
    {"left", kVirtualKeyLeft},
    {"up", kVirtualKeyUp},
    {"down", kVirtualKeyDown},
    {"enter", kVirtualKeyEnter},
    {"space", kVirtualKeySpace},
    {"escape", kVirtualKeyEscape},
    {"back", kVirtualKeyBack},
    {"pad-a", kVirtualKeyGamepadA},
    {"pad-menu", kVirtualKeyGamepadMenu},
    {"pad-view", kVirtualKeyGamepadView},
    {"pad-left-trigger", kVirtualKeyGamepadLeftTrigger},
    {"pad-right-trigger", kVirtualKeyGamepadRightTrigger},
    {"pad-left-shoulder", kVirtualKeyGamepadLeftShoulder},
    {"pad-right-shoulder", kVirtualKeyGamepadRightShoulder},
};

// Empty text gives no parts, and a separator at the very end adds no empty part, but one in the
// middle does: "1,2," gives two parts and "1,,2" gives three.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The whole text must be the number, so "12x", " 12" and "+12" fail, as does a value too large for
// int. A false return may still have changed *value ("12x" leaves 12 there), so use it only after
// true.
bool parseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

bool parseDouble(const std::string& text, double* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  // from_chars also reads "inf" and "nan"; without isfinite, infinity would pass range checks such
  // as >= 0.0.
  return ec == std::errc() && ptr == end && std::isfinite(*value);
}

// Stops at the first bad field, so *event may be half filled on a false return. "120f:enter:down"
// sets byFrame and frame 120; "1.5:enter:down" and "1.5s:enter:down" both set 1.5 seconds.
bool parseEvent(const std::string& text, KeyEvent* event, std::string* error) {
  const std::vector<std::string> fields = split(text, ':');
  if (fields.size() != 3) {
    *error = "key event \"" + text + "\" is not TIME:KEY:down|up";
    return false;
  }
  std::string when = fields[0];
  if (!when.empty() && when.back() == 'f') {
    event->byFrame = true;
    // The suffix has to go because parseInt accepts digits to the end only; a bare "f" becomes
    // empty text and fails there.
    when.pop_back();
    if (!parseInt(when, &event->frame) || event->frame < 0) {
      *error = "bad frame number in \"" + text + "\"";
      return false;
    }
  } else {
    if (!when.empty() && when.back() == 's') when.pop_back();
    if (!parseDouble(when, &event->seconds) || event->seconds < 0.0) {
      *error = "bad time in \"" + text + "\"";
      return false;
    }
  }
  event->virtualKey = virtualKeyByName(fields[1]);
  if (event->virtualKey < 0) {
    *error = "unknown key \"" + fields[1] + "\"";
    return false;
  }
  if (fields[2] != "down" && fields[2] != "up") {
    *error = "key event \"" + text + "\" must end in down or up";
    return false;
  }
  event->down = fields[2] == "down";
  return true;
}

// Appends to *values, so a list option given twice adds to its first list, where parseScript would
// replace it. On a false return the entries before the bad one stay in *values.
template <typename T, typename Parse>
bool parseList(const std::string& text, std::vector<T>* values, Parse parse) {
  for (const std::string& part : split(text, ',')) {
    // Each entry starts from its type's defaults, and a field that parse leaves alone keeps them:
    // a result tap without "@T" stays at 1.5 seconds.
    T value{};
    if (!parse(part, &value)) return false;
    values->push_back(value);
  }
  return !values->empty();
}

}  // namespace

// The table is tried first, in any letter case, then a decimal number from 0 to 255: "Enter" is
// found by name, "39" gives 39, while "256" and "12x" give -1.
int virtualKeyByName(const std::string& name) {
  std::string lower = name;
  // The lambda takes unsigned char because tolower is undefined for a negative char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const NamedKey& key : kNamedKeys)
    if (lower == key.name) return key.virtualKey;
  int number = -1;
  if (parseInt(lower, &number) && number >= 0 && number < 256) return number;
  return -1;
}

// The list is built aside and handed over only when every event has parsed, so a false return
// leaves *script as it was. Events keep their written order and are not sorted by time. Empty
// parts are skipped, so empty text succeeds with an empty script.
bool parseScript(const std::string& text, std::vector<KeyEvent>* script, std::string* error) {
  std::vector<KeyEvent> parsed;
  for (const std::string& part : split(text, ',')) {
    if (part.empty()) continue;
    KeyEvent event;
    if (!parseEvent(part, &event, error)) return false;
    parsed.push_back(event);
  }
  *script = std::move(parsed);
  return true;
}

// scriptGiven decides, not whether the script is empty: "--script" with empty text means no keys
// at all. Code that fills in Options directly must set scriptGiven along with script, or under
// Pilot::script its keys give way to the held gas. The levelling driver gets the script as it
// stands, without the default gas.
std::vector<KeyEvent> effectiveScript(const Options& options) {
  if (options.scriptGiven || options.pilot == Pilot::level) return options.script;
  KeyEvent gas;
  gas.virtualKey = kVirtualKeyRight;
  gas.down = true;
  return {gas};
}

// The text length must fit the number of fields read, which forces leading zeros: "2026-3-05"
// yields three fields but has nine characters, so it fails. Parts of the time left out count as
// zero. *milliseconds is written only on success.
bool parseUtcTime(const std::string& text, std::int64_t* milliseconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Catches a character after the seconds: it raises the field count to seven, which fits none of
  // the accepted shapes.
  char tail = 0;
  const int fields =
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail);
  const bool shapeOk = (fields == 3 && text.size() == 10) || (fields == 5 && text.size() == 16) ||
                       (fields == 6 && text.size() == 19);
  // The lower limits on the time are needed because %2d accepts a sign: "T-1:30" reads as hour -1
  // and still has the right length.
  if (!shapeOk || year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59 || hour < 0 || minute < 0 || second < 0)
    return false;
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC whatever the machine's time zone, and normalises the struct in
  // place, which the next check relies on: 31 April comes back with tm_mday 1.
  const std::time_t seconds = timegm(&utc);
  if (utc.tm_mday != day) return false;  // 31 April and the like roll over
  *milliseconds = static_cast<std::int64_t>(seconds) * 1000;
  return true;
}

// Each name here needs a branch in Session::showMenu, which returns false when it has made no
// scene. The comparison is exact, letter case included.
bool isMenuScreenName(const std::string& name) {
  for (const char* known : {"stage", "vehicle", "upgrade", "upgrade-offer", "about", "controls-pro", "controls-pocket",
                            "settings", "language", "more", "more-pro", "achievements", "garage"})
    if (name == known) return true;
  return false;
}

// The defaults quoted here are plain text that repeats the initialisers in Options (18000 frames
// is 60 * 60 * 5 there), so the two must be changed together.
const char* usageText() {
  return "usage: veltrax-autoplay [options]\n"
         "  --stage N              stage index (default 1, CountrySide)\n"
         "  --car N                vehicle index (default 1, the Jeep)\n"
         "  --pilot script|level   who drives: the key script (default) or the levelling\n"
         "                         driver: gas on the ground, in the air gas or brake\n"
         "                         until the car matches the ground's slope\n"
         "  --frame-time SECONDS   fixed time per frame (default 1/60)\n"
         "  --size WxH             headless surface in pixels (default 800x480)\n"
         "  --draw always|never|shots  which frames are drawn (default always)\n"
         "  --seed N               seed of the random sequences (default 1)\n"
         "  --clock DATE[THH:MM[:SS]]  wall time at start-up, UTC (default 2026-01-01);\n"
         "                         the daily challenge (--stage 0) plays that day's slot\n"
         "  --data-dir DIR         data folder (default: a fresh temporary one)\n"
         "  --ad-library           start the ad library offline at boot, as the host does\n"
         "                         at launch: remote settings stored in the data folder\n"
         "                         (e.g. halloween_mode) then apply\n"
         "  --host-config FILE     host configuration for the run (e.g. placeholder ad\n"
         "                         identifiers: house ads shown and played)\n"
         "  --garage-car FILE      a garage car file, installed in the data folder and\n"
         "                         selected, so --car 0 drives it (test cars live in\n"
         "                         tests/autoplay/garage_cars; e.g. --car 0 --garage-car\n"
         "                         tests/autoplay/garage_cars/workshop_built.json); read as\n"
         "                         the game reads its car files: a file that holds no car,\n"
         "                         or one --car 0 cannot assemble, fails the run (status 1)\n"
"  --language CODE        the system's language, two letters (default en; e.g. de,\n"
         "                         ja): a fresh install starts in its translation\n"
         "  --preset KEY=N         store integer N under the user-default KEY before the\n"
         "                         run (repeatable; e.g. vtx1-nitro=3 for three boosters)\n"
         "  --script EVENTS        key events TIME:KEY:down|up, comma-separated; TIME in\n"
         "                         seconds (\"20s\", \"1.5\") or frames (\"120f\") from the run's\n"
         "                         start; KEY right left up down enter space escape back\n"
         "                         pad-a pad-menu pad-view pad-left-trigger\n"
         "                         pad-right-trigger or a virtual-key number\n"
         "                         (default \"0s:right:down\": gas held all run)\n"
         "  --after-result SECONDS end this long after the result opens\n"
         "                         (default: when the continue prompt shows)\n"
         "  --confirm-exit         then confirm and leave through the exit procedure\n"
         "  --menu-frames N        after the exit, draw N frames of the menu it returns\n"
         "                         to (pictures by --shot-frames) before ending\n"
         "  --stop-at SECONDS      end at this simulated time\n"
         "  --frame-cap N          fail at this many frames (default 18000)\n"
         "  --menu SCREEN          show a menu screen instead of a run, with --stage and\n"
         "                         --car selected: stage, vehicle, upgrade (the TUNE\n"
         "                         tab; presets such as jeep_engine=5 set levels,\n"
         "                         coins=N the coins), upgrade-offer (with a free\n"
         "                         upgrade offered), about, controls-pro, controls-pocket,\n"
         "                         settings (the pop-up over the VEHICLE tab), language\n"
         "                         (its language dialog), more (the MORE screen; more-pro\n"
         "                         with a MOGA PRO controller connected),\n"
         "                         achievements (the ACHIEVEMENTS screen), garage (the\n"
         "                         garage, reached from the VEHICLE tab's garage item);\n"
         "                         ends at --stop-at (default 3 s); --script keys and\n"
         "                         --shot-frames apply\n"
         "  --shots-dir DIR        where pictures go (default autoplay-shots)\n"
         "  --shot-frames F,F,...  pictures of these frames\n"
         "  --result-shots T,T,... pictures this long after the result opened\n"
         "  --result-tap NAME[@T],...  tap the result screen's NAME button (share, or\n"
         "                         double: the video offer's accept) T seconds after\n"
         "                         the result opened (default 1.5); shares go the\n"
         "                         desktop's way: the picture into the run's home\n"
         "                         (DATA-DIR/Pictures/Veltrax), the notice shown, and\n"
         "                         share.jpg copied beside the pictures\n"
         "  --check-damage         draw every drawn frame only where it changed, then\n"
         "                         whole, and fail at the first frame whose two\n"
         "                         pictures differ\n"
         "  --check-still-copies   draw every drawn frame again with no quad drawn from\n"
         "                         a still copy, and fail at the first frame whose two\n"
         "                         pictures differ\n"
         "  --watch-videos         close a full-screen video ad once its close button\n"
         "                         shows (watched to the end)\n"
;
}

// argv must start after the program's name, since element 0 is already read as an option. Options
// are applied as they are read: a later one overrides an earlier one, while presets and lists add
// up. Many branches store the value before ok is checked, so after a false return *options may
// hold a bad value and must not be used.
bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error, bool* help) {
  *help = false;
  for (int i = 0; i < argc; ++i) {
    const std::string flag = argv[i];
    // Help ends the parsing at once with true, leaving later arguments unchecked, so the caller
    // has to look at *help before starting a run.
    if (flag == "--help" || flag == "-h") {
      *help = true;
      return true;
    }
    // Options without a value come before the test for a following argument; after it, they would
    // fail when given last.
    if (flag == "--confirm-exit") {
      options->confirmExit = true;
      continue;
    }
    if (flag == "--ad-library") {
      options->adLibrary = true;
      continue;
    }
    if (flag == "--watch-videos") {
      options->watchVideos = true;
      continue;
    }
    if (flag == "--check-damage") {
      options->checkDamage = true;
      continue;
    }
    if (flag == "--check-still-copies") {
      options->checkStillCopies = true;
      continue;
    }
    // rfind at position 0 is a starts-with test: a final "--stage" is reported as lacking a value,
    // a final "foo" as unexpected.
    if (i + 1 >= argc) {
      *error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unexpected argument " + flag;
      return false;
    }
    const std::string value = argv[++i];
    bool ok = true;
    double number = 0.0;
    if (flag == "--menu") {
      ok = isMenuScreenName(value);
      options->menu = value;
    } else if (flag == "--stage") {
      ok = parseInt(value, &options->stageIndex) && options->stageIndex >= 0;
    } else if (flag == "--car") {
      ok = parseInt(value, &options->carIndex) && options->carIndex >= 0;
    } else if (flag == "--pilot") {
      ok = value == "script" || value == "level";
      options->pilot = value == "level" ? Pilot::level : Pilot::script;
    } else if (flag == "--frame-time") {
      ok = parseDouble(value, &options->frameTime) && options->frameTime > 0.0 && options->frameTime <= 1.0;
    } else if (flag == "--size") {
      // "800x480" splits at index 3 into 800 and 480. A second "x" fails, because parseInt does
      // not accept "480x2".
      const auto x = value.find('x');
      ok = x != std::string::npos && parseInt(value.substr(0, x), &options->width) &&
           parseInt(value.substr(x + 1), &options->height) && options->width >= 16 && options->height >= 16 &&
           options->width <= 8192 && options->height <= 8192;
    } else if (flag == "--draw") {
      if (value == "always") {
        options->draw = DrawMode::always;
      } else if (value == "never") {
        options->draw = DrawMode::never;
      } else if (value == "shots") {
        options->draw = DrawMode::screenshotsOnly;
      } else {
        ok = false;
      }
    } else if (flag == "--seed") {
      int seed = 0;
      ok = parseInt(value, &seed) && seed >= 0;
      options->seed = static_cast<unsigned>(seed);
    } else if (flag == "--clock") {
      ok = parseUtcTime(value, &options->clockMs);
    } else if (flag == "--data-dir") {
      options->dataDir = value;
      ok = !value.empty();
    } else if (flag == "--host-config") {
      options->hostConfigFile = value;
      ok = !value.empty();
    } else if (flag == "--garage-car") {
      options->garageCarFile = value;
      ok = !value.empty();
    } else if (flag == "--language") {
      ok = value.size() == 2 && std::islower(static_cast<unsigned char>(value[0])) &&
           std::islower(static_cast<unsigned char>(value[1]));
      options->language = value;
    } else if (flag == "--preset") {
      // The first "=" divides key from number and may not be at index 0, so a stored key is never
      // empty: "coins=500" stores "coins" with 500. Pairs keep their order, so when
      // Session::showMenu writes them, the last one for a key wins.
      const auto equals = value.find('=');
      int number = 0;
      ok = equals != std::string::npos && equals > 0 && parseInt(value.substr(equals + 1), &number);
      if (ok) options->presetInts.emplace_back(value.substr(0, equals), number);
    } else if (flag == "--script") {
      options->scriptGiven = true;
      // Returns directly because parseScript has already described the bad event in *error; the
      // general message below would overwrite it.
      if (!parseScript(value, &options->script, error)) return false;
    } else if (flag == "--after-result") {
      ok = parseDouble(value, &number) && number >= 0.0;
      // Assigning sets the optional, which is how a given 0 differs from an option left out.
      options->afterResult = number;
    } else if (flag == "--menu-frames") {
      ok = parseInt(value, &options->menuFramesAfterExit) && options->menuFramesAfterExit >= 0;
    } else if (flag == "--stop-at") {
      ok = parseDouble(value, &number) && number >= 0.0;
      options->stopAt = number;
    } else if (flag == "--frame-cap") {
      ok = parseInt(value, &options->frameCap) && options->frameCap > 0;
    } else if (flag == "--shots-dir") {
      options->screenshotDir = value;
      ok = !value.empty();
    } else if (flag == "--shot-frames") {
      ok = parseList<int>(value, &options->screenshotFrames,
                          [](const std::string& part, int* frame) { return parseInt(part, frame) && *frame >= 0; });
    } else if (flag == "--result-shots") {
      ok = parseList<double>(value, &options->resultScreenshotTimes, [](const std::string& part, double* t) {
        return parseDouble(part, t) && *t >= 0.0;
      });
    } else if (flag == "--result-tap") {
      ok = parseList<Options::ResultTap>(value, &options->resultTaps, [](const std::string& part, Options::ResultTap* tap) {
        const auto at = part.find('@');
        tap->target = part.substr(0, at);
        if (!isResultTapTarget(tap->target)) return false;
        return at == std::string::npos || (parseDouble(part.substr(at + 1), &tap->seconds) && tap->seconds >= 0.0);
      });
      // Sorting after each use keeps the whole list in time order even when the option is
      // repeated; taps with equal times stay in the order typed.
      std::stable_sort(options->resultTaps.begin(), options->resultTaps.end(),
                       [](const Options::ResultTap& a, const Options::ResultTap& b) { return a.seconds < b.seconds; });
    } else {
      *error = "unknown option " + flag;
      return false;
    }
    if (!ok) {
      *error = "bad value \"" + value + "\" for " + flag;
      return false;
    }
  }
  return true;
}

}  // namespace autoplay
