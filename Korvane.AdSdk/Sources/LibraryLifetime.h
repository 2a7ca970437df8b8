#pragma once
// Whether the library is closing: the process is exiting or the platform
// has shut its dispatchers and pool down. Background completions look here
// first and change nothing once it is true.
namespace korvane::adsdk {
bool libraryClosing() noexcept;
}
