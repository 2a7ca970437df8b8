#pragma once
// Shared by the fuzz targets: the private home every target runs in and the
// input as text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The folder HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into.
const std::filesystem::path& home();

std::string text(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
