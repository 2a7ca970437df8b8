#pragma once
// The pictures the first screen after loading drew last time, kept in the
// data folder. The next start decodes them on worker threads while the
// loading screen waits out its last half second, so that screen's first
// frame only uploads them. The loading screen's own pictures have a record
// of the same form, decoded while the window opens. Only a hint: a
// missing or stale record costs a little time, never a different picture.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace first_screen_pictures {

// At most this many pictures are kept (the vehicle tab draws about 30).
inline constexpr size_t kMostPictures = 96;

// The record's text: a first line naming it, then one picture file a line,
// relative to the resource folder.
std::string encode(const std::vector<std::string>& files);
// Nothing when the text is not such a record (damaged, too long, a name
// that leaves the resource folder).
std::optional<std::vector<std::string>> decode(std::string_view text);

// The recorded pictures, as resource names. A damaged record is kept aside
// and counts as none.
std::vector<std::string> load();
// Records the pictures (full paths inside the resource folder; others are
// left out). Unchanged records are not written again.
void save(const std::vector<std::string>& fullPaths);

}  // namespace first_screen_pictures

// The loading screen's pictures, in a record of its own (another first line,
// another file), with the same rules.
namespace loading_screen_pictures {

std::string encode(const std::vector<std::string>& files);
std::optional<std::vector<std::string>> decode(std::string_view text);
std::vector<std::string> load();
void save(const std::vector<std::string>& fullPaths);

}  // namespace loading_screen_pictures
