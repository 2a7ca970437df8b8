// Missing, broken and silent files, and no sound device at all: a log line,
// silence, and every call still valid.
#include <AL/alc.h>
#include <AL/efx.h>

#include <fstream>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

using CocosDenshion::MusicState;

class AudioFailures : public AudioTest {
 protected:
  std::string brokenFile() {
    const std::string path = (folder() / "broken.ogg").string();
    std::ofstream(path, std::ios::binary) << "OggS but not really a sound file";
    return path;
  }
};

TEST_F(AudioFailures, MissingAndBrokenEffectsAreLoggedOnceAndStaySilent) {
  LogLines log;
  const std::string missing = (folder() / "missing.ogg").string();
  const std::string broken = brokenFile();
  for (const std::string& file : {missing, broken}) {
    SCOPED_TRACE(file);
    engine->preloadEffect(file.c_str());
    const unsigned int first = engine->playEffect(file.c_str(), true);
    const unsigned int second = engine->playEffect(file.c_str());
    EXPECT_GT(second, first);
    EXPECT_FALSE(AudioTestSeam::isEffectActive(first));
    engine->setEffectVolume(first, 0.5f);
    engine->stopEffect(first);
    EXPECT_EQ(log.countContaining(file), 1);
  }
  EXPECT_LT(render(0.3).rms(), kSilence);

  // A good sound still plays afterwards.
  const unsigned int good = engine->playEffect(tone("a440.ogg", 440.0, 0.5).c_str(), true);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(good));
  EXPECT_GT(render(0.3).rms(0.1, 0.3), 0.1);
}

TEST_F(AudioFailures, MissingOrBrokenMusicIsLoggedAndSilent) {
  LogLines log;
  engine->playBackgroundMusic(tone("a440.ogg", 440.0, 1.0).c_str(), true);
  const std::string missing = (folder() / "missing-music.ogg").string();
  const std::string broken = brokenFile();
  for (const std::string& file : {missing, broken}) {
    SCOPED_TRACE(file);
    engine->playBackgroundMusic(file.c_str(), true);  // replaces the playing track with nothing
    EXPECT_EQ(log.countContaining(file), 1);
    EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
    engine->resumeBackgroundMusic();
    engine->setBackgroundMusicVolume(1.0f);
    EXPECT_LT(render(0.3).rms(), kSilence);
  }
  engine->playBackgroundMusic(nullptr, true);
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
}

TEST_F(AudioFailures, AFileWithoutSoundIsRefused) {
  LogLines log;
  Tone empty;
  empty.seconds = 0.0;
  const std::string file = tone("empty.ogg", empty);
  const unsigned int id = engine->playEffect(file.c_str(), true);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(id));
  engine->playBackgroundMusic(file.c_str(), true);  // looping nothing must not spin
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
  EXPECT_EQ(log.countContaining(file), 2);  // once as an effect, once as music
}

// No fixture device here: the engine is asked for one that does not exist.
TEST(AudioWithoutDevice, EveryCallIsValidAndTheLossIsLoggedOnce) {
  LogLines log;
  AudioTestSeam::useOutputDevice("no such sound device");
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  EXPECT_FALSE(AudioTestSeam::hasDevice());

  engine->preloadEffect("audio/click.ogg");
  const unsigned int first = engine->playEffect("audio/click.ogg");
  const unsigned int second = engine->playEffect("audio/engine.ogg", true, 0.0f, 1.0f);
  EXPECT_NE(first, 0u);
  EXPECT_GT(second, first);
  engine->setEffectVolume(second, 0.5f);
  engine->setEffectRate(second, 1.5f);
  engine->pauseAllEffects();
  engine->resumeAllEffects();
  engine->stopEffect(second);
  engine->playBackgroundMusic("audio/bgmusic00.ogg", true);
  engine->setBackgroundMusicVolume(0.7f);
  engine->pauseBackgroundMusic();
  engine->resumeBackgroundMusic();
  engine->stopBackgroundMusic(true);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(second));
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
  EXPECT_TRUE(AudioTestSeam::renderLoopback(100).empty());
  SimpleAudioEngine::end();

  EXPECT_EQ(log.countContaining("Sound is off"), 1);
  AudioTestSeam::useDefaultDevice();
}

// ctest runs with OpenAL's null output: the default device opens and plays.
TEST(AudioDefaultDevice, OpensTheNullOutputUnderTest) {
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  EXPECT_TRUE(AudioTestSeam::hasDevice());
  const unsigned int id = engine->playEffect("audio/missing-in-resources.ogg");
  EXPECT_FALSE(AudioTestSeam::isEffectActive(id));
  SimpleAudioEngine::end();
}

// No sound goes through an effect slot: the context is made without sends,
// which the library would otherwise allocate for every voice.
TEST(AudioDefaultDevice, ContextHasNoEffectSends) {
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  engine->playEffect("audio/missing-in-resources.ogg");  // opens the device
  ASSERT_TRUE(AudioTestSeam::hasDevice());
  ALCcontext* context = alcGetCurrentContext();
  ASSERT_NE(context, nullptr);
  ALCint sends = -1;
  alcGetIntegerv(alcGetContextsDevice(context), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
  EXPECT_EQ(sends, 0);
  SimpleAudioEngine::end();
}

}  // namespace
}  // namespace audio_test
