#pragma once
// Platform strings: immutable UTF-16 text that may be null. Null and empty
// are different values; the ad library's boundary relies on telling them apart.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Conversions never throw. Invalid sequences (stray continuation bytes,
// overlong forms, encoded surrogates, lone surrogates, cut-off sequences)
// each become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// True when `text` holds no invalid sequence: what the JSON writers give
// back unchanged.
bool isUtf8(std::string_view text);

class PlatformString {
 public:
  // A null string.
  PlatformString() noexcept = default;
  PlatformString(std::nullptr_t) noexcept {}  // NOLINT: null literal reads naturally
  PlatformString(std::u16string text);        // NOLINT: implicit by design
  PlatformString(std::u16string_view text);   // NOLINT
  // Null pointer gives a null string.
  PlatformString(const char16_t* text);       // NOLINT

  static PlatformString fromUtf8(std::string_view utf8);
  static PlatformString null() noexcept { return PlatformString(); }

  bool isNull() const noexcept { return !text_; }
  // True for null and for "" alike; use isNull() to tell them apart.
  bool empty() const noexcept { return !text_ || text_->empty(); }
  std::size_t size() const noexcept { return text_ ? text_->size() : 0; }

  // The text; a null string reads as empty.
  std::u16string_view view() const noexcept {
    return text_ ? std::u16string_view(*text_) : std::u16string_view();
  }
  // UTF-8 copy; a null string gives "".
  std::string toUtf8() const { return utf16ToUtf8(view()); }

  // Null equals only null; otherwise the texts are compared.
  friend bool operator==(const PlatformString& a, const PlatformString& b) noexcept {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.view() == b.view();
  }

 private:
  // Shared and immutable: copies are cheap, as with the reference-counted original.
  std::shared_ptr<const std::u16string> text_;
};

}  // namespace platform
