/*
 * Finds an absolute home folder, asking the password database only when HOME cannot be used.
 */
#include "UserHome.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform::detail {

std::filesystem::path userHome() {
  const char* home = std::getenv("HOME");
  if (home && std::filesystem::path(home).is_absolute()) return home;

  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no suggestion.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call can return 0 with found still null when the user has no entry.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && std::filesystem::path(found->pw_dir).is_absolute()) {
    return found->pw_dir;
  }
  return "/";
}

}  // namespace platform::detail
