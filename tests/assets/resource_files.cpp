/*
 * Finds the built resources and reads them for the asset tests. Paths start from resourceDir(),
 * and the readers report failure through an empty optional, leaving each test to decide how to
 * fail. PNG files are judged by their header alone, without decoding pixels, while .fnt text is
 * split into tagged lines of key and value strings that become numbers only when asked for.
 */
#include "resource_files.h"
#include "program_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace asset_test {

std::filesystem::path resourceDir() {
  // ctest sets VELTRAX_RESOURCES; the build's own folder serves when it does not.
  const char* dir = std::getenv("VELTRAX_RESOURCES");
  // A variable that is set but empty counts as unset.
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(test_paths::besideProgram(VELTRAX_BUILT_RESOURCES));
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::optional<PngInfo> readPngInfo(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Covers the 8-byte signature, the chunk's 4-byte length and 4-byte type, and the 13 bytes of
  // IHDR data. A shorter file fails the read.
  unsigned char head[29] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return std::nullopt;
  if (std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") return std::nullopt;
  // PNG stores integers with the high byte first: 00 00 02 00 gives 2 * 256 = 512. Widening each
  // byte before the shift keeps a high byte of 0x80 or more from overflowing a signed int.
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
           uint32_t(head[at + 3]);
  };
  return PngInfo{be32(16), be32(20), head[24], head[25]};
}

// Gives -1 for an absent key, but 0 for a value that does not start with a number.
int FntLine::number(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? -1 : std::atoi(it->second.c_str());
}

// Turns `char id=65 x=3` into the tag "char" with the values id "65" and x "3".
std::vector<FntLine> parseFnt(const std::string& text) {
  std::vector<FntLine> lines;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    FntLine line;
    size_t pos = 0;
    auto skipBlanks = [&] {
      while (pos < raw.size() && (raw[pos] == ' ' || raw[pos] == '\r')) ++pos;
    };
    skipBlanks();
    while (pos < raw.size() && raw[pos] != ' ') line.tag += raw[pos++];
    for (skipBlanks(); pos < raw.size(); skipBlanks()) {
      std::string key;
      while (pos < raw.size() && raw[pos] != '=' && raw[pos] != ' ') key += raw[pos++];
      std::string value;
      if (pos < raw.size() && raw[pos] == '=') {
        ++pos;
        // Quoted values may hold spaces, and the quotes are dropped. Without a closing quote the
        // value runs to the end of the line.
        if (pos < raw.size() && raw[pos] == '"') {
          ++pos;
          while (pos < raw.size() && raw[pos] != '"') value += raw[pos++];
          ++pos;
        } else {
          while (pos < raw.size() && raw[pos] != ' ') value += raw[pos++];
        }
      }
      // A key without "=" is stored with an empty value, and a repeated key keeps its last one.
      line.values[key] = value;
    }
    if (!line.tag.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::filesystem::path> filesWithExtension(const std::string& extension) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields an empty list instead of an
  // exception here.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resourceDir(), ec))
    if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
  return found;
}

}  // namespace asset_test
