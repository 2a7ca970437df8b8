#pragma once
// The OpenAL device and its context, made current for the whole process.
#include <memory>
#include <string>

namespace CocosDenshion::audio {

struct DeviceRequest {
  enum class Kind { Default, Named, Loopback };
  Kind kind = Kind::Default;
  std::string name;         // Named
  int loopbackRate = 44100;  // Loopback
};

bool loopbackAvailable();

class AudioDevice {
 public:
  // Null with a reason when no device or context could be made.
  static std::unique_ptr<AudioDevice> open(const DeviceRequest& request, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool isLoopback() const;
  // Loopback only: mixes `frames` stereo float frames into out.
  void render(float* out, int frames);

 private:
  struct Handles;
  explicit AudioDevice(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> m_handles;
};

}  // namespace CocosDenshion::audio
