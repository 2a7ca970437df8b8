// Packs the readable part library source into the game's "garage/aaa.dat":
// validates it against the physics file, then scrambles it with the game's
// own routine. Any broken rule fails the build with one line per rule.
//   garage_pack <part_library.json> <garage_physics.json> <out aaa.dat> [resource dir]
// Given the built resource folder, every engine sound must be a file there.
#include <json/reader.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "GarageDataValidator.h"
#include "garage/GarageScramble.h"

namespace {

bool readText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool parse(const char* path, const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["strictRoot"] = true;
  std::string errors;
  std::istringstream in(text);
  if (Json::parseFromStream(builder, in, &root, &errors)) return true;
  std::fprintf(stderr, "garage_pack: %s: %s\n", path, errors.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: garage_pack <part_library.json> <garage_physics.json> <out> [resource dir]\n");
    return 2;
  }
  std::string source, physicsText;
  if (!readText(argv[1], source) || !readText(argv[2], physicsText)) {
    std::fprintf(stderr, "garage_pack: cannot read the inputs\n");
    return 1;
  }
  Json::Value library, physics;
  if (!parse(argv[1], source, library) || !parse(argv[2], physicsText, physics)) return 1;
  std::vector<std::string> messages = validateGarageData(library, physics);
  if (argc == 5) {
    const std::vector<std::string> missing = missingGarageSounds(library, argv[4]);
    messages.insert(messages.end(), missing.begin(), missing.end());
  }
  for (const std::string& message : messages) std::fprintf(stderr, "garage_pack: %s\n", message.c_str());
  if (!messages.empty()) return 1;

  scrambleGarageBytes(reinterpret_cast<unsigned char*>(source.data()), source.size());
  const std::string temporary = std::string(argv[3]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(source.data(), static_cast<std::streamsize>(source.size()));
    if (!out) {
      std::fprintf(stderr, "garage_pack: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  return std::rename(temporary.c_str(), argv[3]) == 0 ? 0 : 1;
}
