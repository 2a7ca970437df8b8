/*
 * Turns an error code into a short phrase for messages; the phrases are string literals, so the
 * pointer stays valid and must not be freed.
 */
#include "platform/Error.h"

namespace platform {

const char* describe(ErrorCode code) noexcept {
  switch (code) {
    case ErrorCode::Fail: return "failure";
    case ErrorCode::InvalidArgument: return "invalid argument";
    case ErrorCode::ClassNotRegistered: return "class not registered";
    case ErrorCode::NoInterface: return "no such interface";
    case ErrorCode::WrongThread: return "wrong thread";
    case ErrorCode::NotFound: return "not found";
    case ErrorCode::TooLarge: return "too large";
    case ErrorCode::InvalidData: return "invalid data";
    case ErrorCode::Io: return "I/O error";
    case ErrorCode::Timeout: return "timed out";
    case ErrorCode::Canceled: return "canceled";
  }
  // Reached when the value matches no case above, such as an integer cast to ErrorCode.
  return "unknown error";
}

}  // namespace platform
