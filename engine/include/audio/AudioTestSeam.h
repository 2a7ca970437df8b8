#pragma once
// What tests need from the audio engine: a record of every call the game made,
// a choice of output device (including a loopback device whose mix the test
// renders on demand) and a look at the engine's state.
#include <string>
#include <vector>

namespace CocosDenshion {

enum class AudioCallKind {
  PreloadEffect,
  PlayEffect,
  StopEffect,
  SetEffectVolume,
  SetEffectRate,
  PauseAllEffects,
  ResumeAllEffects,
  PlayBackgroundMusic,
  StopBackgroundMusic,
  PauseBackgroundMusic,
  ResumeBackgroundMusic,
  SetBackgroundMusicVolume,
  End,
};

// One call with its arguments as the caller passed them (before clamping).
struct AudioCall {
  AudioCallKind kind = AudioCallKind::End;
  std::string file;          // preload, play effect, play music
  bool loop = false;         // play effect, play music
  bool releaseData = false;  // stop music
  float volume = 0.0f;       // play effect, effect volume, music volume
  float rate = 0.0f;         // play effect's pitch, effect rate
  unsigned int id = 0;       // returned by play effect; the argument of stop, volume and rate
};

enum class MusicState { Stopped, Playing, Paused };

// What an effect's OpenAL source was last given, read back from OpenAL.
struct EffectSourceValues {
  bool held = false;  // false: no voice holds the id
  float gain = 0.0f;
  float pitch = 0.0f;
};

class AudioTestSeam {
 public:
  // Recording is off until started and outlives SimpleAudioEngine::end().
  // Starting begins a fresh log: calls from an earlier test never count.
  static void startRecording();
  static void stopRecording();
  static std::vector<AudioCall> recordedCalls();
  static void clearRecordedCalls();

  // The device the next engine opens. Each of these ends the current engine.
  // Loopback returns false (and changes nothing) when OpenAL lacks it.
  static bool useLoopbackDevice(int sampleRate = 44100);
  // A named output device; a name no backend knows means "no device".
  static void useOutputDevice(const std::string& name);
  static void useDefaultDevice();

  // Mixes the next `frames` frames on the loopback device: interleaved stereo
  // floats. Music is fed between slices as its thread would. Empty without loopback.
  static constexpr int kLoopbackChannels = 2;
  static std::vector<float> renderLoopback(int frames);

  static bool hasDevice();
  static bool isEffectActive(unsigned int id);
  static int activeEffectCount();
  static EffectSourceValues effectSourceValues(unsigned int id);
  static MusicState musicState();
  // Buffers refilled by the music stream since the engine started.
  static unsigned long musicRefills();
  // Stops feeding the music stream (to provoke an underrun) or feeds it again.
  static void setMusicFeeding(bool enabled);
  // Preloaded effects the preloading worker has decoded since the engine started.
  static int effectsDecodedByPreloader();
};

}  // namespace CocosDenshion
