/*
 * Opens an OpenAL device with one context and makes that context current for the process. open()
 * takes either a loopback device, whose mix is pulled by render(), or a real output chosen by name
 * or by default. Device and context live in Handles from the first successful step, so each early
 * return in open() releases what was made so far. The loopback entry points are extension
 * functions and are looked up at run time.
 */
#include "audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

namespace CocosDenshion::audio {

namespace {

constexpr const char* kLoopbackExtension = "ALC_SOFT_loopback";

// No sound goes through an effect slot, so no voice needs send buffers
// (the library makes them for every voice it may mix otherwise).
constexpr ALCint kNoEffectSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

struct LoopbackFunctions {
  LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  bool complete() const { return openDevice && isFormatSupported && renderSamples; }
};

// Leaves all three pointers null when the extension is absent, so complete() is the one test
// callers need before using them.
LoopbackFunctions loopbackFunctions() {
  LoopbackFunctions functions;
  if (alcIsExtensionPresent(nullptr, kLoopbackExtension) != ALC_TRUE) return functions;
  functions.openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  functions.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  functions.renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  return functions;
}

}  // namespace

// Teardown order matters: a context must not be current when it is destroyed, and a device can be
// closed only after its contexts are gone. Either pointer may still be null when open() gave up
// halfway.
struct AudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set for a loopback device

  ~Handles() {
    if (context) {
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

bool loopbackAvailable() { return loopbackFunctions().complete(); }

std::unique_ptr<AudioDevice> AudioDevice::open(const DeviceRequest& request, std::string& error) {
  auto handles = std::make_unique<Handles>();
  if (request.kind == DeviceRequest::Kind::Loopback) {
    const LoopbackFunctions loopback = loopbackFunctions();
    if (!loopback.complete()) {
      error = "OpenAL has no loopback device";
      return nullptr;
    }
    handles->device = loopback.openDevice(nullptr);
    if (!handles->device) {
      error = "the loopback device cannot be opened";
      return nullptr;
    }
    // The rate comes from the request, so it is checked before a context is asked for with it.
    if (!loopback.isFormatSupported(handles->device, request.loopbackRate, ALC_STEREO_SOFT,
                                    ALC_FLOAT_SOFT)) {
      error = "the loopback device cannot mix stereo floats at this rate";
      return nullptr;
    }
    // Linear output so tests measure levels as they are: no limiter, no HRTF.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            request.loopbackRate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,  0,
                                 0};
    handles->context = alcCreateContext(handles->device, attributes);
    handles->renderSamples = loopback.renderSamples;
  } else {
    // A null name asks OpenAL for its default device.
    const char* name = request.kind == DeviceRequest::Kind::Named ? request.name.c_str() : nullptr;
    handles->device = alcOpenDevice(name);
    if (!handles->device) {
      error = "no sound device can be opened";
      return nullptr;
    }
    handles->context = alcCreateContext(handles->device, kNoEffectSends);
  }
  // Sources and buffers are created in the current context, so this has to succeed before the
  // bank, voices or music player are built.
  if (!handles->context || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
    error = "no sound context can be made";
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles)));
}

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

// Defined here because Handles is an incomplete type in the header and unique_ptr needs the full
// type to delete it.
AudioDevice::~AudioDevice() = default;

bool AudioDevice::isLoopback() const { return m_handles->renderSamples != nullptr; }

// Does nothing on a real output or for a frame count of zero or less. The caller's buffer must
// hold two floats per frame: 1024 frames need 2048 floats.
void AudioDevice::render(float* out, int frames) {
  if (m_handles->renderSamples && frames > 0) m_handles->renderSamples(m_handles->device, out, frames);
}

}  // namespace CocosDenshion::audio
