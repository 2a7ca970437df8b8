#include "audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <atomic>
#include <cstdint>

namespace CocosDenshion::audio {

namespace {

constexpr const char* kLoopbackExtension = "ALC_SOFT_loopback";
constexpr const char* kThreadContextExtension = "ALC_EXT_thread_local_context";

// No sound goes through an effect slot, so no voice needs send buffers
// (the library makes them for every voice it may mix otherwise).
constexpr ALCint kNoEffectSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

struct LoopbackFunctions {
  LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  bool complete() const { return openDevice && isFormatSupported && renderSamples; }
};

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

// Each opened device's number, so a thread can tell which context it holds
// (a new context may sit where an old one was).
std::atomic<std::uint64_t> g_devicesOpened{0};

// The device whose context this thread holds as its own (0: none), and
// whether the thread is ending. Plain values: readable until the thread is gone.
thread_local std::uint64_t t_boundDevice = 0;
thread_local bool t_threadEnding = false;

// A thread that ends while holding a context makes OpenAL report a leak at
// exit; this gives it back first (thread-local destructors run before the
// library's own thread clean-up).
struct ReleaseAtThreadEnd {
  PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
  ~ReleaseAtThreadEnd() {
    t_threadEnding = true;
    if (t_boundDevice != 0 && setThreadContext) setThreadContext(nullptr);
    t_boundDevice = 0;
  }
};
thread_local ReleaseAtThreadEnd t_release;

}  // namespace

struct AudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set for a loopback device
  std::uint64_t number = 0;
  PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;  // null without the extension

  ~Handles() {
    if (context) {
      if (setThreadContext && t_boundDevice == number) {
        setThreadContext(nullptr);
        t_boundDevice = 0;
      }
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
    const char* name = request.kind == DeviceRequest::Kind::Named ? request.name.c_str() : nullptr;
    handles->device = alcOpenDevice(name);
    if (!handles->device) {
      error = "no sound device can be opened";
      return nullptr;
    }
    handles->context = alcCreateContext(handles->device, kNoEffectSends);
  }
  if (!handles->context || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
    error = "no sound context can be made";
    return nullptr;
  }
  handles->number = ++g_devicesOpened;
  if (alcIsExtensionPresent(nullptr, kThreadContextExtension) == ALC_TRUE) {
    handles->setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles)));
}

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

AudioDevice::~AudioDevice() = default;

void AudioDevice::bindThisThread() {
  const std::uint64_t number = m_handles->number;
  if (t_boundDevice == number || t_threadEnding || !m_handles->setThreadContext) return;
  t_release.setThreadContext = m_handles->setThreadContext;
  if (m_handles->setThreadContext(m_handles->context) == ALC_TRUE) {
    t_boundDevice = number;
  } else if (t_boundDevice != 0) {
    m_handles->setThreadContext(nullptr);  // back to the process-wide context
    t_boundDevice = 0;
  }
}

void AudioDevice::rebindIfStale() {
  if (t_boundDevice != 0 && t_boundDevice != m_handles->number) bindThisThread();
}

bool AudioDevice::isLoopback() const { return m_handles->renderSamples != nullptr; }

void AudioDevice::render(float* out, int frames) {
  if (m_handles->renderSamples && frames > 0) m_handles->renderSamples(m_handles->device, out, frames);
}

}  // namespace CocosDenshion::audio
