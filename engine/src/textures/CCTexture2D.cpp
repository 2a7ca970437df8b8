/*
 * Holds one GL texture together with what is needed to make it again: a source file, a kept copy
 * of the pixels, or just its size. A texture with a source file can be parked, which leaves it
 * without a GL name until getName uploads it again. That upload takes a picture decoded ahead,
 * then tries streaming the file in strips, then decodes it whole; a lost context goes the same way
 * for textures that are not parked. Every path ends in upload, which generates the name, so the
 * old name has to be gone first. Coverage and the content version follow the pixels, and a use
 * counter shared by all textures tells which were touched lately.
 */
#include "textures/CCTexture2D.h"

#include <functional>
#include <optional>

#include "base/CCCommon.h"
#include "gl/CCGLContextListeners.h"
#include "gl/ccGLStateCache.h"
#include "support/CCFileUtils.h"
#include "textures/CCImage.h"
#include "textures/PngRgbaDecoder.h"
#include "textures/TextureDecodeAhead.h"

namespace cocos2d {

namespace {

// Each texture stamps itself with this value when it is used, so comparing a stamp with a period
// number tells whether it was touched since then.
unsigned int g_usePeriod = 0;

// Sizes the kept and cleared buffers, so it has to agree with glFormatOf, which tells GL how many
// bytes to read from them. Both fall back to four-byte RGBA. A 10x10 RGB888 picture takes 300
// bytes.
unsigned int bytesPerPixel(CCTexture2DPixelFormat format) {
  switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888: return 4;
    case kCCTexture2DPixelFormat_RGB888: return 3;
    case kCCTexture2DPixelFormat_A8: return 1;
  }
  return 4;
}

GLenum glFormatOf(CCTexture2DPixelFormat format) {
  switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888: return GL_RGBA;
    case kCCTexture2DPixelFormat_RGB888: return GL_RGB;
    case kCCTexture2DPixelFormat_A8: return GL_ALPHA;
  }
  return GL_RGBA;
}

// The common kind of file goes to GL in strips, never whole in memory:
// `allocate` makes the texture's storage once the size is known to match.
bool uploadPngInStrips(const unsigned char* bytes, size_t length, unsigned int pixelsWide, unsigned int pixelsHigh,
                       const std::function<bool()>& allocate, CCTextureCoverage& coverage) {
  detail::PngStripSink sink;
  // A false answer here stops the stream before a row is read, so a picture of the wrong size
  // leaves no storage behind.
  sink.begin = [&](int width, int height) {
    if (static_cast<unsigned int>(width) != pixelsWide || static_cast<unsigned int>(height) != pixelsHigh) return false;
    // Has to come before the first strip, because coverage ignores rows while it has no size.
    coverage.begin(pixelsWide, pixelsHigh);
    return allocate();
  };
  sink.strip = [pixelsWide, &coverage](const unsigned char* rows, int firstRow, int rowCount) {
    // The rows lie in the decoder's own strip buffer, which the next strip overwrites, so they can
    // be premultiplied in place.
    auto* pixels = const_cast<unsigned char*>(rows);
    detail::premultiplyRgba(pixels, static_cast<size_t>(pixelsWide) * 4 * static_cast<size_t>(rowCount));
    // Counted after premultiplying: a coloured texel with alpha 0 has become four zero bytes by
    // now and counts as clear.
    coverage.addRgbaRows(pixels, static_cast<unsigned int>(rowCount));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Writes into the bound texture, so this relies on allocate having left the new one bound.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, static_cast<GLsizei>(pixelsWide), rowCount, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  };
  std::string error;
  // False can also come after some strips were uploaded, so the caller has to know whether
  // allocate ran.
  return detail::streamRgba8Png(bytes, length, sink, error) == detail::PngRgbaResult::Decoded;
}

}  // namespace

// Both callbacks hold this texture's address. The listener is owned by the texture and goes away
// with it.
CCTexture2D::CCTexture2D()
    : m_contextListener(std::make_unique<CCGLContextListener>(
          CCGLRebuildPhase::Textures, [this] { forgetGLName(); }, [this] { reloadAfterContextLoss(); })) {}

CCTexture2D::~CCTexture2D() {
  // A picture decoded ahead for this texture would wait for nobody.
  if (m_bParked && !m_sourceFile.empty()) {
    if (TextureDecodeAhead* ahead = TextureDecodeAhead::existing()) ahead->forget(m_sourceFile);
  }
  releaseGLTexture();
}

// Also clears the parked flag and the coverage, so a caller that wants either has to set it after
// this call. Repeating the call does nothing more, as the name is then 0.
void CCTexture2D::releaseGLTexture() {
  if (m_uName) ccGLDeleteTexture(m_uName);
  m_uName = 0;
  m_bParked = false;
  // Drawing with no texture gives black, not the picture's clear parts.
  m_coverage.forget();
}

// The number returned is the bound for later queries: once period 5 has begun, a texture last
// stamped 4 counts as unused since 5, and one stamped 5 does not.
unsigned int CCTexture2D::beginUsePeriod() { return ++g_usePeriod; }

unsigned int CCTexture2D::currentUsePeriod() { return g_usePeriod; }

// Stamps the texture without bringing a parked one back, unlike getName.
void CCTexture2D::noteUse() const { m_lastUsePeriod = g_usePeriod; }

// Fetching the name counts as a use. For a parked texture it also decodes and uploads, which
// leaves this texture bound in place of the one before.
GLuint CCTexture2D::getName() const {
  m_lastUsePeriod = g_usePeriod;
  if (m_bParked) {
    // Drawing asks for the pixels again: the file gives them back as they were.
    auto* self = const_cast<CCTexture2D*>(this);
    // The upload does not clear this flag. Left set, each later call would read the file again and
    // generate another name over the last one.
    self->m_bParked = false;
    self->uploadFromSourceFile();
  }
  return m_uName;
}

// Brings a parked texture back only when its picture is already decoded, and answers the bytes
// uploaded, or 0 when nothing was done: 512x256 gives 524288.
size_t CCTexture2D::uploadIfDecodedAhead() {
  if (!m_bParked || m_ePixelFormat != kCCTexture2DPixelFormat_RGBA8888) return 0;
  TextureDecodeAhead* ahead = TextureDecodeAhead::existing();
  if (!ahead || !ahead->isReady(m_sourceFile)) return 0;
  // Called for its effect: it takes the upload path and stamps the texture as used.
  getName();
  return m_bParked || m_uName == 0 ? 0 : static_cast<size_t>(m_uPixelsWide) * m_uPixelsHigh * 4;
}

// Gives up the GL storage but keeps the size, format and parameters, so the texture can still be
// laid out. Without a source file it refuses, even if a pixel copy is kept, because the way back
// from parking reads the file. Parking a parked texture again answers true.
bool CCTexture2D::park() {
  if (m_sourceFile.empty() || m_uPixelsWide == 0 || m_uPixelsHigh == 0) return false;
  if (m_uName) ccGLDeleteTexture(m_uName);
  m_uName = 0;
  m_bParked = true;
  m_coverage.forget();  // worked out again as the file is read back
  return true;
}

// Sets a texture up from its size alone, with no decoding and no GL name. The checks come before
// any field changes, so a refused call leaves the texture as it was.
bool CCTexture2D::initParked(unsigned int pixelsWide, unsigned int pixelsHigh, const std::string& sourceFile) {
  if (sourceFile.empty() || pixelsWide == 0 || pixelsHigh == 0) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // maxSize stays 0 when GL gives no answer, and then no limit is applied.
  if (maxSize > 0 && (pixelsWide > static_cast<unsigned int>(maxSize) ||
                      pixelsHigh > static_cast<unsigned int>(maxSize))) {
    CCLog("CCTexture2D: %ux%u exceeds the largest texture size %d", pixelsWide, pixelsHigh, maxSize);
    return false;
  }
  // Must come before m_bParked is set below, since it clears that flag.
  releaseGLTexture();
  m_uPixelsWide = pixelsWide;
  m_uPixelsHigh = pixelsHigh;
  m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
  m_tContentSize = CCSize(pixelsWide, pixelsHigh);
  // PNG is premultiplied on decoding; JPEG is opaque, where the two agree.
  m_bHasPremultipliedAlpha = true;
  m_texParams = ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
  std::vector<unsigned char>().swap(m_keptPixels);
  m_sourceFile = sourceFile;
  m_bParked = true;
  m_coverage.forget();
  m_lastUsePeriod = g_usePeriod;
  return true;
}

// Keeps a copy of the pixels so they survive a lost context; setSourceFile can drop it later.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
  return initWithPixels(data, pixelFormat, pixelsWide, pixelsHigh, contentSize, true);
}

// Meant to be drawn into: no copy is kept, so after a context loss it comes back cleared, without
// what was drawn.
bool CCTexture2D::initBlank(CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide, unsigned int pixelsHigh) {
  if (pixelsWide == 0 || pixelsHigh == 0) return false;
  // Real zeroes are uploaded because GL leaves the contents undefined when storage is made from
  // null data.
  const std::vector<unsigned char> cleared(
      static_cast<size_t>(pixelsWide) * pixelsHigh * bytesPerPixel(pixelFormat), 0);
  return initWithPixels(cleared.data(), pixelFormat, pixelsWide, pixelsHigh,
                        CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), false);
}

// The data must be tightly packed rows of the given format. Null data makes storage only. A size
// of zero or above the GL limit is refused before any field changes.
bool CCTexture2D::initWithPixels(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                                 unsigned int pixelsHigh, const CCSize& contentSize, bool keepCopy) {
  if (pixelsWide == 0 || pixelsHigh == 0) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0 && (pixelsWide > static_cast<unsigned int>(maxSize) ||
                      pixelsHigh > static_cast<unsigned int>(maxSize))) {
    CCLog("CCTexture2D: %ux%u exceeds the largest texture size %d", pixelsWide, pixelsHigh, maxSize);
    return false;
  }
  m_uPixelsWide = pixelsWide;
  m_uPixelsHigh = pixelsHigh;
  m_ePixelFormat = pixelFormat;
  m_tContentSize = contentSize;
  m_bHasPremultipliedAlpha = false;
  m_texParams = ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  // The new pixels did not come from the old file, so a later reload must not read it. A caller
  // with a matching file names it afterwards through setSourceFile.
  m_sourceFile.clear();
  std::vector<unsigned char>().swap(m_keptPixels);
  m_lastUsePeriod = g_usePeriod;
  if (data && keepCopy) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Reads width times height times pixel size from data: 64x64 in RGB888 is 12288 bytes.
    m_keptPixels.assign(bytes, bytes + static_cast<size_t>(pixelsWide) * pixelsHigh * bytesPerPixel(pixelFormat));
  }
  // Comes before noteCoverage because it forgets the coverage, and before upload because upload
  // overwrites the name.
  releaseGLTexture();
  // A target drawn into later (no kept copy) has no known coverage.
  if (data && keepCopy) noteCoverage(static_cast<const unsigned char*>(data));
  return upload(data);
}

// Works from the current format and size, so those are set first. RGBA is scanned, RGB has no
// alpha and is opaque without a look, and A8 is left unknown.
void CCTexture2D::noteCoverage(const unsigned char* pixels) {
  switch (m_ePixelFormat) {
    case kCCTexture2DPixelFormat_RGBA8888:
      m_coverage.begin(m_uPixelsWide, m_uPixelsHigh);
      m_coverage.addRgbaRows(pixels, m_uPixelsHigh);
      break;
    case kCCTexture2DPixelFormat_RGB888: m_coverage.setOpaque(m_uPixelsWide, m_uPixelsHigh); break;
    case kCCTexture2DPixelFormat_A8: m_coverage.forget(); break;
  }
}

// Moves for filter and wrap changes as well as for new pixels, so whoever compares versions
// notices both.
void CCTexture2D::noteContentChanged() {
  // One counter for all textures: a texture made again at a freed one's
  // address never repeats its version.
  static unsigned int lastVersion = 0;
  m_uContentVersion = ++lastVersion;
}

// Generates a new name without looking at the old one, so m_uName must hold nothing that still
// needs deleting. Null data reserves storage to be filled later. The texture is left bound, which
// the strip upload depends on.
bool CCTexture2D::upload(const void* data) {
  noteContentChanged();
  const GLenum format = glFormatOf(m_ePixelFormat);
  glGenTextures(1, &m_uName);
  ccGLBindTexture2D(m_uName);
  // Rows are tightly packed whatever the width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(m_uPixelsWide),
               static_cast<GLsizei>(m_uPixelsHigh), 0, format, GL_UNSIGNED_BYTE, data);
  // 4 is GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  applyParameters();
  return true;
}

// Acts on whatever texture is bound, so the caller binds this one first.
void CCTexture2D::applyParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(m_texParams.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_texParams.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(m_texParams.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(m_texParams.wrapT));
}

// Tries the cheapest source first and falls through to the next on failure. The picture must have
// the size recorded earlier, because the layout already rests on it; one of another size is not
// used.
bool CCTexture2D::uploadFromSourceFile() {
  if (m_ePixelFormat == kCCTexture2DPixelFormat_RGBA8888) {
    if (TextureDecodeAhead* ahead = TextureDecodeAhead::existing()) {
      std::optional<TextureDecodeAhead::Picture> picture = ahead->take(m_sourceFile);
      if (picture && picture->width == m_uPixelsWide && picture->height == m_uPixelsHigh) {
        // Coverage worked out along with the decoding is taken over, which avoids scanning the
        // pixels again here.
        if (picture->coverage.known()) {
          m_coverage = std::move(picture->coverage);
        } else {
          noteCoverage(picture->rgba.data());
        }
        return upload(picture->rgba.data());
      }
    }
  }
  unsigned long size = 0;
  // The file layer logs a file it cannot read.
  std::unique_ptr<unsigned char[]> bytes(
      CCFileUtils::sharedFileUtils()->getFileData(m_sourceFile.c_str(), "rb", &size));
  if (bytes) {
    // The strip upload answers false both before and after storage was made; this tells the two
    // apart.
    bool allocated = false;
    if (m_ePixelFormat == kCCTexture2DPixelFormat_RGBA8888 &&
        uploadPngInStrips(bytes.get(), size, m_uPixelsWide, m_uPixelsHigh,
                          [this, &allocated] { return allocated = upload(nullptr); }, m_coverage)) {
      return true;
    }
    // Rows noted before a failure describe a picture that is about to be replaced.
    m_coverage.forget();
    if (allocated) {
      // Damaged half way: the whole-picture decoding below gives its verdict.
      ccGLDeleteTexture(m_uName);
      m_uName = 0;
    }
    CCImage image;
    if (!image.initWithImageData(bytes.get(), static_cast<int>(size))) {
      CCLog("CCImage: cannot decode image \"%s\"", m_sourceFile.c_str());
    } else if (image.getWidth() == m_uPixelsWide && image.getHeight() == m_uPixelsHigh) {
      noteCoverage(image.getData());
      return upload(image.getData());
    }
  }
  CCLog("CCTexture2D: cannot read \"%s\" again; it stays blank", m_sourceFile.c_str());
  return upload(nullptr);
}

bool CCTexture2D::initWithImage(CCImage* image) {
  if (!image || !image->getData()) return false;
  if (!initWithData(image->getData(), kCCTexture2DPixelFormat_RGBA8888, image->getWidth(),
                    image->getHeight(), CCSize(image->getWidth(), image->getHeight()))) {
    return false;
  }
  // Set last, because initWithData resets the flag to false.
  m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
  return true;
}

// Uploads nothing. The file should hold this same picture at the same size, as it becomes the
// source after parking or a context loss. An empty path leaves the kept copy alone.
void CCTexture2D::setSourceFile(const std::string& path) {
  m_sourceFile = path;
  // The file can give the pixels back; no need to hold a copy.
  if (!path.empty()) std::vector<unsigned char>().swap(m_keptPixels);
}

bool CCTexture2D::reloadAfterContextLoss() {
  // The name went with the lost context. It is dropped without deleting, since that number may
  // belong to another texture in the new one.
  m_uName = 0;
  if (m_uPixelsWide == 0 || m_uPixelsHigh == 0) return false;
  // A parked texture comes back when it is next drawn, not before.
  if (m_bParked) return true;
  if (!m_sourceFile.empty()) return uploadFromSourceFile();
  // Without kept pixels (an uninitialised target) it comes back cleared.
  if (m_keptPixels.empty()) {
    const std::vector<unsigned char> cleared(
        static_cast<size_t>(m_uPixelsWide) * m_uPixelsHigh * bytesPerPixel(m_ePixelFormat), 0);
    return upload(cleared.data());
  }
  return upload(m_keptPixels.data());
}

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
  if (!texParams) return;
  noteContentChanged();
  // A parked texture takes them when it comes back.
  if (m_bParked) m_texParams = *texParams;
  // With neither a name nor parking the parameters are dropped; both ways of setting up a texture
  // start from the defaults anyway.
  if (!m_uName) return;
  // Remembered so that applyParameters can set them again on the next upload.
  m_texParams = *texParams;
  ccGLBindTexture2D(m_uName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

// Follows the same steps as setTexParameters but leaves the wrap modes as they are.
void CCTexture2D::setFilters(GLint filter) {
  noteContentChanged();
  if (m_bParked) m_texParams.minFilter = m_texParams.magFilter = static_cast<GLuint>(filter);
  if (!m_uName) return;
  m_texParams.minFilter = m_texParams.magFilter = static_cast<GLuint>(filter);
  ccGLBindTexture2D(m_uName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void CCTexture2D::setAntiAliasTexParameters() { setFilters(GL_LINEAR); }

void CCTexture2D::setAliasTexParameters() { setFilters(GL_NEAREST); }

}  // namespace cocos2d
