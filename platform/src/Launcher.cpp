/*
 * Opens web addresses through xdg-open or merely records them, as launcherMode decides. launchUri
 * puts each address through isLaunchableUri, then either adds it to a list behind a mutex and
 * answers at once, or runs xdg-open on a separate thread and answers with its success. No shell
 * takes part, so characters such as '&' or ';' in an address have no special effect here.
 */
#include "platform/Launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "platform/WorkItem.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::size_t kMaxUriBytes = 2048;

std::mutex g_recordMutex;
std::vector<std::string> g_recorded;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved and reserved characters plus '%' (RFC 3986); notably no space,
// quote, '<', '>', '\\', '^', '`', '{', '|', '}', control or non-ASCII byte.
bool isUriCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the zero that ends the list, hence the extra test for a NUL byte.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// `prefix` must be in lower case, as only `text` is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Runs xdg-open with the address as its single argument and waits for it.
bool runXdgOpen(const std::string& uri) {
  std::string program = "xdg-open";
  // posix_spawnp wants non-const pointers but does not change the strings, so the cast does no
  // harm.
  char* argv[] = {program.data(), const_cast<char*>(uri.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    debugOutput(std::string("launcher: cannot run xdg-open: ") + std::strerror(spawned));
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated. Waiting also reaps the child, so no
  // zombie is left.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      debugOutput(std::string("launcher: lost track of xdg-open: ") + std::strerror(errno));
      return false;
    }
  }
  // Death by a signal counts as failure, like any exit code but 0.
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) debugOutput("launcher: xdg-open reported a failure");
  return ok;
}

}  // namespace

bool isLaunchableUri(std::string_view uri) noexcept {
  if (uri.empty() || uri.size() > kMaxUriBytes) return false;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (!isUriCharacter(uri[i])) return false;
    // `%4` at the end and `%zz` are both refused.
    if (uri[i] == '%' && (i + 2 >= uri.size() || !isHex(uri[i + 1]) || !isHex(uri[i + 2]))) return false;
  }
  std::string_view rest;
  if (startsWithNoCase(uri, "http://")) {
    rest = uri.substr(7);
  } else if (startsWithNoCase(uri, "https://")) {
    rest = uri.substr(8);
  } else {
    return false;
  }
  // There must be a host: the authority without user info and port is not empty.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // The last '@' ends the user info, so `user@` alone leaves no host.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.find(']') > 1;  // IPv6 literal
  // `:80` has a port but nothing before the colon and is refused.
  return !authority.substr(0, authority.find(':')).empty();
}

Async<bool> launchUri(std::string_view uri) {
  if (!isLaunchableUri(uri)) {
    debugOutput("launcher: refused an address that is not a plain absolute http or https address");
    return Async<bool>::fromValue(false);
  }
  if (launcherMode() == LauncherMode::Record) {
    {
      std::lock_guard lock(g_recordMutex);
      g_recorded.emplace_back(uri);
    }
    return Async<bool>::fromValue(recordingLauncherAnswer());
  }
  // The thread gets its own copy of the address, since the caller's view may be gone before
  // xdg-open runs.
  AsyncSource<bool> result;
  // Its own thread: xdg-open may take a while to hand over to the browser.
  runWorkItem([result, target = std::string(uri)] { result.complete(runXdgOpen(target)); }, true);
  return result.async();
}

std::vector<std::string> recordedLaunches() {
  std::lock_guard lock(g_recordMutex);
  return g_recorded;
}

void clearRecordedLaunches() {
  std::lock_guard lock(g_recordMutex);
  g_recorded.clear();
}

}  // namespace platform
