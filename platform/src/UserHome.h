#pragma once
#include <filesystem>

namespace platform::detail {

// $HOME when set and absolute, else the password database's entry for the
// user, else "/" (a daemon with no home still gets a usable path).
std::filesystem::path userHome();

}  // namespace platform::detail
