#pragma once
// Small readers for the packaged resources the asset tests inspect.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace asset_test {

// The built Resources folder (VELTRAX_RESOURCES, set by ctest).
std::filesystem::path resourceDir();

std::optional<std::string> readFile(const std::filesystem::path& path);

struct PngInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;  // 6 = RGBA
};
// Reads the header of a PNG file; nothing when it is not a PNG.
std::optional<PngInfo> readPngInfo(const std::filesystem::path& path);

// One line of a text BMFont file: its tag and key=value pairs (quotes removed).
struct FntLine {
  std::string tag;
  std::map<std::string, std::string> values;
  int number(const std::string& key) const;
};
std::vector<FntLine> parseFnt(const std::string& text);

// Every regular file under the resource folder with the given extension.
std::vector<std::filesystem::path> filesWithExtension(const std::string& extension);

}  // namespace asset_test
