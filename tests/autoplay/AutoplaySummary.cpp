/*
 * Builds the JSON line that reports a run, written straight into a string stream with literal keys
 * and no JSON library. Because the braces and commas are typed by hand, a new field must bring its
 * own separator. Text values pass through quoted() and doubles through fixed(), so equal summaries
 * give equal bytes.
 */
#include "AutoplaySummary.h"

#include <cstdio>
#include <sstream>

namespace autoplay {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The escape takes six characters plus the terminating zero, so eight bytes are enough.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      // Bytes from 0x80 up, as in UTF-8 text, pass unchanged. Without the unsigned cast above, a
      // signed char would make them negative and they would be escaped as control characters.
      out += c;
    }
  }
  return out + "\"";
}

// Slots keep their order, so 3, 0, 2 gives [3,0,2]; an empty vector gives [].
std::string numberList(const std::vector<int>& numbers) {
  std::string text = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
  return text + "]";
}

// Four decimals in every case: 1.5 prints as 1.5000.
std::string fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

std::string Summary::toJson() const {
  std::ostringstream out;
  out << "{\"car\":" << car << ",\"frames\":" << frames << ",\"simulated_seconds\":" << fixed(simulatedSeconds)
      << ",\"distance\":" << distance << ",\"coins\":" << coins << ",\"gems\":" << gems
      << ",\"tricks\":{\"flips\":" << flips << ",\"back_flips\":" << backFlips << ",\"neck_flips\":" << neckFlips
      << ",\"air_times\":" << airTimes << "}"
      << ",\"boosters\":" << boosters
      << ",\"run_end\":" << quoted(runEnd) << ",\"end_reason\":" << quoted(endReason)
      << ",\"result_frame\":" << resultFrame << ",\"runs_started\":" << runsStarted
      << ",\"saves\":{\"settings\":" << settingsWrites << ",\"save_file\":" << saveFileWrites << "}"
      << ",\"left_run\":" << (leftRun ? "true" : "false") << ",\"live_run_layers\":" << liveRunLayers
      << ",\"cape\":{\"count\":" << capes << ",\"finite\":" << (capeFinite ? "true" : "false")
      << ",\"trail\":" << fixed(capeTrail) << "}"
      << ",\"trees\":{\"met\":" << treesMet << ",\"broken\":" << treesBroken << "}"
      << ",\"lowrider\":{\"launches\":" << lowriderLaunches << ",\"hop_cm\":" << lowriderHop
      << ",\"jump_cm\":" << lowriderJump << "}"
      << ",\"stage_look\":" << stageLook << ",\"garage_car\":{\"tires\":" << numberList(garageTires)
      << ",\"engines\":" << numberList(garageEngines) << "}"
      << ",\"screenshots\":[";
  for (std::size_t i = 0; i < screenshots.size(); ++i) {
    const Screenshot& shot = screenshots[i];
    if (i) out << ",";
    out << "{\"file\":" << quoted(shot.file) << ",\"frame\":" << shot.frame << ",\"car\":[" << shot.carX << ","
        << shot.carY << "]}";
  }
  out << "],\"videos_watched\":" << videosWatched << ",\"shares\":[";
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (i) out << ",";
    out << "{\"title\":" << quoted(shares[i].title) << ",\"picture\":" << quoted(shares[i].picture) << "}";
  }
  out << "]";
  // The error key appears only when there is an error, so a reader must treat it as optional.
  if (!error.empty()) out << ",\"error\":" << quoted(error);
  out << "}";
  return out.str();
}

}  // namespace autoplay
