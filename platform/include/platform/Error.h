#pragma once
// Errors raised or returned by platform calls: a 32-bit HRESULT-style code
// and a message. Callers that catch one write "WinRT Exception: " + message.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// The codes keep the values the original services used, so logs and
// comparisons look the same to anyone who knows them.
enum class ErrorCode : std::uint32_t {
  Fail = 0x80004005u,                // generic failure
  InvalidArgument = 0x80070057u,     // bad parameter
  ClassNotRegistered = 0x80040154u,  // activation: unknown class or library
  NoInterface = 0x80004002u,         // activation: interface not implemented
  WrongThread = 0x8001010Eu,         // called from a thread that does not own the object
  NotFound = 0x80070002u,            // file or item does not exist
  TooLarge = 0x800700DFu,            // input or output above the allowed size
  InvalidData = 0x8007000Du,         // corrupt or foreign content
  Io = 0x8007001Eu,                  // the system reported a read or write failure
  Timeout = 0x800705B4u,             // an operation ran out of time
  Canceled = 0x800704C7u,            // the operation was canceled
};

// A short name of the code, e.g. "not found", for messages.
const char* describe(ErrorCode code) noexcept;

class PlatformError : public std::exception {
 public:
  PlatformError(ErrorCode code, std::string message)
      : code_(code), message_(std::move(message)) {}

  ErrorCode code() const noexcept { return code_; }
  // The raw 32-bit value, as signed HRESULTs are usually printed and compared.
  std::int32_t hresult() const noexcept { return static_cast<std::int32_t>(code_); }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  ErrorCode code_;
  std::string message_;
};

// Either a value or the error that prevented it. Calls that can fail for
// ordinary reasons (a missing file, a damaged save) return one of these
// instead of throwing, so the caller has to look.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(PlatformError error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // The value; throws the error when there is none.
  T& value() & {
    if (!ok()) throw std::get<1>(state_);
    return std::get<0>(state_);
  }
  const T& value() const& {
    if (!ok()) throw std::get<1>(state_);
    return std::get<0>(state_);
  }
  T&& value() && {
    if (!ok()) throw std::get<1>(state_);
    return std::get<0>(std::move(state_));
  }
  T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

  // The error; only meaningful when !ok().
  const PlatformError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, PlatformError> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(PlatformError error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const noexcept { return !error_.has_value(); }
  explicit operator bool() const noexcept { return ok(); }
  void value() const {
    if (error_) throw *error_;
  }
  const PlatformError& error() const { return *error_; }

 private:
  std::optional<PlatformError> error_;
};

}  // namespace platform
