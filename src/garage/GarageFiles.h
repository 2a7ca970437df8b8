#pragma once
// The garage's own files (car files, the slot index, the workbench's scratch
// car) by bare name in the writable path. Only a few names are accepted (see
// isGarageFileName), so a key edited in the index or the saved selection can
// never reach a file outside the garage. Writes are atomic; nothing here
// throws, and every failure is logged with its cause.
#include <cstdint>
#include <string>

inline constexpr const char* kGarageIndexFile = "garage_car_key_file";
inline constexpr const char* kNewCarKey = "NEWCAR";
inline constexpr const char* kDefaultCarKey = "DEFAULTCAR";
inline constexpr const char* kCarKeyPrefix = "GARAGE_CAR_";
// Reads stop here: no garage file comes near it.
inline constexpr std::size_t kGarageFileCap = 1024 * 1024;

// "DEFAULTCAR", "NEWCAR" or "GARAGE_CAR_" with 1 to 9 digits.
bool isCarKey(const std::string& name);
// A car key, optionally followed by ".png" or ".bad", or the index file.
bool isGarageFileName(const std::string& name);

// The writable path followed by `name`.
std::string makeWritablePath(const std::string& name);
// Bytes in the file at `path`; 0 when it does not exist.
std::uintmax_t getFileSize(const std::string& path);

// Replaces the file atomically with `text`. A car file already there that
// holds no car is moved aside first, never overwritten. False on failure.
bool writeFile(const std::string& name, const std::string& text);
// Writes the car file `name`. A car already in that file is replaced only
// when it is `ownText`, the text this writer last read from or wrote to the
// name (null: none); another car is never written over. False, with a log
// line, when refused or failed.
bool writeCarFile(const std::string& name, const std::string& text, const std::string* ownText);
// The file's first line without its line feed; empty when the file is
// missing, empty, unreadable or larger than kGarageFileCap.
std::string readFile(const std::string& name);
// `text` = readFile(name); true when it is not empty.
bool readCarFile(const std::string& name, std::string& text);
// Renames "NEWCAR" to `name`; an existing `name` is never replaced.
void renameNewCarFile(const std::string& name);
// Deletes the file; a missing one is no failure.
void removeFile(const std::string& name);

// Whether the file exists in the writable path.
bool garageFileExists(const std::string& name);
// Moves a damaged file out of the way as "<name>.bad" and logs it.
bool moveDamagedFileAside(const std::string& name);
// Whether the car file `name` exists and holds a car.
bool holdsCar(const std::string& name);
// Moves the car file `name` aside when it exists and holds no car.
// True when the file is absent, a car, or was moved aside.
bool keepDamagedCarFile(const std::string& name);
