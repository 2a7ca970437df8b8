#pragma once
// Where the game's packaged files and its writable files live.
//
// Packaged resources resolve against one root: `Resources/` beside the
// executable, or $VELTRAX_RESOURCES when set. Writable files go to
// $XDG_DATA_HOME/veltrax/local/ (or ~/.local/share/veltrax/local/).
#include <mutex>
#include <string>
#include <unordered_set>

namespace cocos2d {

class CCFileUtils {
 public:
  static CCFileUtils* sharedFileUtils();
  // Drops the shared instance (tests use it to start over).
  static void purgeFileUtils();

  // Absolute names are kept; a relative name found under the resource root
  // becomes that path; anything else comes back unchanged.
  std::string fullPathForFilename(const char* filename);
  bool isFileExist(const std::string& path);

  // Reads the whole file into a new[] buffer the caller deletes (with a
  // trailing NUL beyond *size for text parsers); null and size 0 on failure.
  // Relative names resolve like fullPathForFilename.
  unsigned char* getFileData(const char* path, const char* mode, unsigned long* size);

  // The resource root, with a trailing '/'.
  std::string getResourceRoot() const;

  // The per-user writable folder, created (mode 0700) on first use, with a
  // trailing '/'; empty when it cannot be determined.
  std::string getWriteablePath();
  std::wstring getWriteablePathW();

  // Whether a failed read should be reported to the player; stored only.
  void setPopupNotify(bool notify) { m_popupNotify = notify; }
  bool isPopupNotify() const { return m_popupNotify; }

 private:
  CCFileUtils() = default;
  bool m_popupNotify = true;
  // The resource root as last worked out, and the variable it came from
  // (loader and audio threads resolve files too).
  mutable std::mutex m_rootMutex;
  mutable bool m_rootKnown = false;
  mutable bool m_rootFromSetting = false;
  mutable std::string m_rootSetting;
  mutable std::string m_root;
  // Packaged files found by fullPathForFilename, as full paths: the package
  // does not change under a running game, and sounds and pictures made
  // during a run would each ask the file system again. Names not found are
  // asked again every time (a file may appear).
  std::mutex m_foundMutex;
  std::unordered_set<std::string> m_found;
};

}  // namespace cocos2d
