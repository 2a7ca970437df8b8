#pragma once
// Reads a shipped .po catalogue the way the game does ("\n" is the only
// escape), for the tests that hold the catalogues to the game's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace veltrax_test {

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of one quoted .po line from `start` to before its closing quote.
inline std::string poQuoted(const std::string& line, std::size_t start) {
  if (line.size() < start + 1) return {};
  std::string text = line.substr(start, line.size() - start - 1);
  for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
  return text;
}

// msgid to msgstr of every entry but the header; an msgid written twice is
// a test failure.
inline std::map<std::string, std::string> poEntries(const std::filesystem::path& path) {
  std::map<std::string, std::string> entries;
  std::istringstream in(readWholeFile(path));
  std::string line, msgid, msgstr;
  enum { None, Id, Str } state = None;
  auto finish = [&] {
    if (state == Str && !msgid.empty()) {
      EXPECT_EQ(entries.count(msgid), 0u) << path << ": \"" << msgid << "\" twice";
      entries[msgid] = msgstr;
    }
    state = None;
  };
  while (std::getline(in, line)) {
    if (line.starts_with("msgid ")) {
      finish();
      msgid = poQuoted(line, 7);
      msgstr.clear();
      state = Id;
    } else if (line.starts_with("msgstr ")) {
      msgstr = poQuoted(line, 8);
      state = Str;
    } else if (line.starts_with("\"")) {
      (state == Id ? msgid : msgstr) += poQuoted(line, 1);
    } else if (line.empty()) {
      finish();
    }
  }
  finish();
  return entries;
}

}  // namespace veltrax_test
