/*
 * Decodes pictures into RGBA pixels in memory and encodes such pixels as PNG or JPEG.
 * initWithImageFile() loads the bytes and passes them to initWithImageData(), which takes raw
 * pixels as they are and sends the rest to the codec. Pixels in m_data are kept with premultiplied
 * alpha, so PNG colour is multiplied on the way in and divided again by encodePng() on the way
 * out. The static encoders work on a caller's pixels, while saveToFile() feeds them m_data.
 */
#include "textures/CCImage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "base/CCCommon.h"
#include "support/AtomicFile.h"
#include "support/CCFileUtils.h"
#include "textures/ImageCodec.h"

namespace cocos2d {

namespace {

bool looksLikePng(const unsigned char* bytes, size_t length) {
  static const unsigned char kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return length >= 8 && std::memcmp(bytes, kMagic, 8) == 0;
}


// Returns the extension in lower case with its dot, so "Shot.PNG" gives ".png". A dot inside a
// folder name does not count: "shots.v2/picture" gives an empty string.
std::string lowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

namespace detail {

// Scales colour by alpha in place, rounding to the nearest value: 200 at alpha 128 becomes (25600
// + 127) / 255 = 100. Opaque pixels would not change and are passed over. Running it twice on the
// same pixels would darken them.
void premultiplyRgba(unsigned char* rgba, size_t bytes) {
  for (size_t i = 0; i + 3 < bytes; i += 4) {
    const unsigned int a = rgba[i + 3];
    if (a == 255) continue;
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * a + 127) / 255);
  }
}

}  // namespace detail

bool CCImage::initWithImageFile(const char* path, EImageFormat format) {
  const std::string name = path ? path : "";
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> bytes(
      CCFileUtils::sharedFileUtils()->getFileData(name.c_str(), "rb", &size));
  // The file layer has already logged the path it could not read.
  if (!bytes) return false;
  if (!initWithImageData(bytes.get(), static_cast<int>(size), format)) {
    CCLog("CCImage: cannot decode image \"%s\"", name.c_str());
    return false;
  }
  return true;
}

bool CCImage::initWithImageData(const void* data, int dataLen, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
  // The old picture goes first, so a failed call leaves the image empty and saveToFile() refuses
  // it.
  m_data.clear();
  m_width = m_height = 0;
  if (!data || dataLen <= 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (format == kFmtRawData) {
    // Width and height are kept as unsigned short, hence the 0xffff limit. Raw data must hold at
    // least four bytes per pixel, 16 for a 2x2 picture; surplus bytes are ignored.
    if (bitsPerComponent != 8 || width <= 0 || height <= 0 || width > 0xffff || height > 0xffff ||
        static_cast<long>(dataLen) < static_cast<long>(width) * height * 4) {
      return false;
    }
    m_data.assign(bytes, bytes + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_hasAlpha = true;
    // Raw pixels are not converted, so the caller has to supply premultiplied colour.
    m_premultiplied = true;
    return true;
  }
  detail::DecodedImage decoded;
  std::string error;
  if (!detail::decodeImage(bytes, static_cast<size_t>(dataLen), decoded, error)) return false;
  if (decoded.width > 0xffff || decoded.height > 0xffff) return false;
  m_data = std::move(decoded.rgba);
  m_width = static_cast<unsigned short>(decoded.width);
  m_height = static_cast<unsigned short>(decoded.height);
  m_hasAlpha = decoded.hasAlpha;
  if (looksLikePng(bytes, static_cast<size_t>(dataLen))) detail::premultiplyRgba(m_data.data(), m_data.size());
  // JPEG is opaque: straight and premultiplied colour are the same.
  m_premultiplied = true;
  return true;
}

bool CCImage::encodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out) {
  if (!rgba || width <= 0 || height <= 0) return false;
  std::vector<unsigned char> straight(rgba, rgba + static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < straight.size(); i += 4) {
    const unsigned int a = straight[i + 3];
    // At alpha 0 the colour cannot be recovered and the division below would be by zero; at 255
    // there is nothing to undo.
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Undoes the multiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
      // so a round trip can be off by one or so. The cap handles colour above its alpha: 200 at
      // alpha 100 would give 510.
      straight[i + c] = static_cast<unsigned char>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
  }
  return detail::encodePng(straight.data(), width, height, out);
}

// JPEG has no alpha, so the fourth byte of each pixel is dropped. The premultiplied colour is
// kept, which makes transparent areas look as if laid over black.
bool CCImage::encodeJpeg(const unsigned char* rgba, int width, int height, int quality,
                         std::vector<unsigned char>& out) {
  if (!rgba || width <= 0 || height <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t p = 0, n = static_cast<size_t>(width) * height; p < n; ++p) {
    std::memcpy(&rgb[p * 3], &rgba[p * 4], 3);
  }
  return detail::encodeJpeg(rgb.data(), width, height, std::clamp(quality, 1, 100), out);
}

bool CCImage::saveToFile(const char* path, bool /*isToRGB*/) {
  if (!path || m_data.empty()) return false;
  // The extension alone selects the encoder, and the path is used as given, without the writable
  // folder in front.
  const std::string ext = lowerExtension(path);
  std::vector<unsigned char> encoded;
  bool ok = false;
  if (ext == ".png") {
    ok = encodePng(m_data.data(), m_width, m_height, encoded);
  } else if (ext == ".jpg" || ext == ".jpeg") {
    ok = encodeJpeg(m_data.data(), m_width, m_height, 90, encoded);
  } else {
    CCLog("CCImage: unsupported image type for \"%s\"", path);
    return false;
  }
  std::string error;
  if (!ok || !detail::writeFileAtomically(path, encoded.data(), encoded.size(), error)) {
    CCLog("CCImage: cannot save \"%s\": %s", path, ok ? error.c_str() : "encoding failed");
    return false;
  }
  return true;
}

}  // namespace cocos2d
