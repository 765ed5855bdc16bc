/*
 * Checks sound from the AudioSource component through AudioSystem down to the voice backend, and
 * the clips that come from recipes and WAV bytes. The fixture hands AudioSystem a null backend,
 * which makes it use the headless one, so a sound ends when stepped engine time passes its length
 * and no test has to wait. Sources start voices on that backend, and its voice count shows whether
 * they are really gone. The last two tests ask for OpenAL instead; its settings come from
 * environment variables read once per process, so what runs first decides what the other can
 * check.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "../core/TestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using namespace engine;
using namespace engine::audio;

namespace {

// At the default rate one sample is one millisecond, so 0.5 s gives 500 zero samples.
std::shared_ptr<AudioClip> Silence(float seconds, int rate = 1000) {
  return std::make_shared<AudioClip>("test", rate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * rate)));
}

class AudioTest : public ::testing::Test {
 protected:
  // The order of these members matters: the engine has to exist before the service is added to it,
  // and the service before the source that plays through it.
  enginetest::TestEngine eng{""};
  AudioSystem* audio = eng->AddService(std::make_unique<AudioSystem>(nullptr, std::string(FISHING_DATA_DIR) + "/sounds"));
  AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioTest, PlayingEndsAtTheClipLengthOnTheEngineClock) {
  struct Case {
    const char* what;
    float length, pitch;
    bool loop;
    int playingFrames;  // frames of 0.1 s after the one that started it
  };
  // A clip lasts its length divided by its pitch. At 0.5 s it still plays after frames 1 to 4 and
  // is over at the fifth; at pitch 2 it lasts 0.25 s, so only the frames at 0.1 and 0.2 s count.
  // The loop fills all 20 frames.
  const Case cases[] = {
      {"plain", 0.5f, 1.0f, false, 4},
      {"double pitch halves it", 0.5f, 2.0f, false, 2},
      {"loop never ends", 0.5f, 1.0f, true, 20},
  };
  for (const Case& c : cases) {
    source->SetClip(Silence(c.length));
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    eng.Step(0.1);
    source->Play();
    int frames = 0;
    for (int i = 0; i < 20; ++i) {
      eng.Step(0.1);
      if (source->isPlaying()) ++frames;
    }
    EXPECT_EQ(frames, c.playingFrames) << c.what;
    // The looping case is still playing at this point and would not end by itself.
    source->Stop();
  }
}

TEST_F(AudioTest, OneShotPlaysOnTopAndEndsOnItsOwn) {
  source->SetClip(Silence(2.0f));
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Silence(0.3f), 0.5f);
  EXPECT_EQ(audio->backend().voiceCount(), 2u);
  // Two steps reach 0.4 s, past the one-shot's 0.3 s but well inside the clip's 2 s.
  eng.Step(0.2);
  eng.Step(0.2);
  // The one-shot ended; the looping clip was never interrupted.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio->backend().voiceCount(), 1u);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4);

  // Alone, a one-shot makes the source count as playing until it ends.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(Silence(0.3f));
  EXPECT_TRUE(source->isPlaying());
  eng.Step(0.35);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, StopAndDisableSilenceEverything) {
  source->SetClip(Silence(5.0f));
  source->Play();
  source->PlayOneShot(Silence(5.0f));
  // Both sounds last 5 s and no time has passed, so a voice count of 0 can only come from Stop(),
  // which takes the one-shot down along with the clip.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->backend().voiceCount(), 0u);

  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ListenerVolumeAndSwitch) {
  // The cast holds because the fixture passed no backend of its own.
  auto& headless = static_cast<HeadlessAudioBackend&>(audio->backend());
  audio->SetListenerVolume(0.4f);
  EXPECT_FLOAT_EQ(headless.listenerGain(), 0.4f);
  // The switch sends gain 0 to the backend but leaves the chosen volume alone, so 0.4 comes back
  // below without being set again.
  audio->SetListenerEnabled(false);
  EXPECT_FLOAT_EQ(headless.listenerGain(), 0.0f);
  // Sounds still keep time while nobody hears them.
  VoiceId v = audio->PlayClipAtPoint(Silence(0.2f), {1, 0, 1});
  EXPECT_TRUE(headless.IsPlaying(v));
  eng.Step(0.25);
  EXPECT_FALSE(headless.IsPlaying(v));
  audio->SetListenerEnabled(true);
  EXPECT_FLOAT_EQ(headless.listenerGain(), 0.4f);
}

// Of several listeners the one on the earliest made active object counts; while it is switched off the
// listener stays where it was.
TEST(AudioListenerTest, TheListenerFollowsTheFirstActiveListenerObject) {
  struct Case {
    const char* name;
    std::function<void(GameObject& first, GameObject& second)> change;
    Vector3 heard;  // where the listener is after the change; the first stands at x 1, the second at x 2
  };
  // A first listener that is merely switched off does not hand over to the second: the position
  // stays at the origin, neither x 1 nor x 2. The second takes over only once the first object is
  // inactive or gone, or has lost its listener component.
  const Case cases[] = {
      {"both there", [](GameObject&, GameObject&) {}, {1, 0, 0}},
      {"the first switched off", [](GameObject& first, GameObject&) { first.GetComponent<AudioListener>()->SetEnabled(false); },
       {0, 0, 0}},
      {"the first object inactive", [](GameObject& first, GameObject&) { first.SetActive(false); }, {2, 0, 0}},
      {"the first destroyed", [](GameObject& first, GameObject&) { DestroyImmediate(&first); }, {2, 0, 0}},
      {"the first's component destroyed",
       [](GameObject& first, GameObject&) { DestroyImmediate(first.GetComponent<AudioListener>()); }, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine, so the listener starts at the origin again and no object of an
    // earlier case can count as the first.
    enginetest::TestEngine local{""};
    auto* sound = local->AddService(std::make_unique<AudioSystem>(nullptr, ""));
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    second->transform()->SetPosition({2, 0, 0});
    // Made in the other order on purpose: the objects' order counts, not the listeners'.
    second->AddComponent<AudioListener>();
    first->AddComponent<AudioListener>();
    c.change(*first, *second);
    // A Ref to the destroyed object tests false, which keeps the move away from it. Moving after
    // the change means x 1 can be heard only if the step follows the object.
    if (Ref<GameObject>(first)) first->transform()->SetPosition({1, 0, 0});
    local.Step();
    EXPECT_EQ(sound->listenerPosition(), c.heard);
  }
}

TEST_F(AudioTest, ClipsByNameFromTheLibrary) {
  const char* interfaceSounds[] = {
      "DropItemToEquipment", "DropItemToSet", "SelectFishingSet", "ButtonClick", "ClickItemEquipment", "Click",
      "RemoveItem", "NatureSound", "TabClick", "BuyItem", "ReelSpeedChange", "WarningStrenght", "ItemFixed",
      "ItemDamage", "LineBroke", "DamageAccessory", "GetStar", "BonusStar", "FishGoAway", "FishPutToNet",
      "FishNetDrop"};
  for (const char* n : interfaceSounds) EXPECT_TRUE(audio->HasClip(n)) << n;
  // This covers the whole library, so a newly added sound is held to the same limits: a peak above
  // 3000 out of 32767 and a length between 0.02 and 10 s.
  for (const std::string& n : audio->clipNames()) {
    auto clip = audio->GetClip(n);
    ASSERT_TRUE(clip) << n;
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << n << " is nearly silent";
    EXPECT_GT(clip->length(), 0.02f) << n;
    EXPECT_LT(clip->length(), 10.0f) << n;
  }
  EXPECT_EQ(audio->GetClip("Click"), audio->GetClip("Click"));  // made once
  // Joined to the sounds folder this path would lead straight back into it, so the null shows that
  // a name with path steps is not looked up.
  EXPECT_EQ(audio->GetClip("../sounds/Click"), nullptr);
  EXPECT_EQ(audio->GetClip("NoSuchSound"), nullptr);
}

TEST_F(AudioTest, SourceFromTemplateFieldsFindsItsClipByName) {
  auto* g = GameObject::Create("Ambient");
  auto* s = g->AddComponent<AudioSource>();
  auto json = ParseJson(R"({"clip": "Rain", "loop": true, "volume": 0.5})");
  JsonReadVisitor r(*json);
  s->Visit(r);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  ASSERT_TRUE(s->clip());
  EXPECT_EQ(s->clip()->name(), "Rain");
  // Library clips are shorter than 10 s, as the test above demands, so after 30 s only the loop
  // flag read from the JSON can keep this one playing.
  eng.Step(30.0);
  EXPECT_TRUE(s->isPlaying());
}

TEST(SoundRecipe, SynthesisIsRepeatableAndLoopsAreShortenedByTheBlend) {
  SoundRecipe r;
  r.duration = 1.0f;
  r.sampleRate = 8000;
  SoundLayer noise;
  noise.wave = "noise";
  noise.length = 1.0f;
  r.layers.push_back(noise);
  auto a = Synthesize(r, "a");
  auto b = Synthesize(r, "b");
  // Even a noise layer gives the same samples twice, and the clip's name has no influence on them.
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_EQ(a->frames(), 8000u);
  r.loop = true;
  auto looped = Synthesize(r, "c");
  EXPECT_LT(looped->frames(), 8000u);
  SoundRecipe empty;
  // An untouched recipe means half a second at 22050 samples per second: 11025 samples, though it
  // has no layers.
  EXPECT_EQ(Synthesize(empty, "e")->samples().size(), static_cast<size_t>(0.5f * 22050));
  // Absurd numbers in a recipe still make a clip of the recipe's length, and quickly.
  SoundRecipe wild;
  // A million seconds come out as 30. At the rate asked for here, even those 30 s would need about
  // 32 billion samples.
  wild.duration = 1e6f;
  wild.sampleRate = 1 << 30;
  SoundLayer l;
  l.repeat = 1 << 30;
  l.grainsPerSecond = 1e9f;
  l.length = 1e6f;
  wild.layers.assign(1000, l);
  auto clip = Synthesize(wild, "w");
  EXPECT_FLOAT_EQ(clip->length(), 30.0f);
}

// Builds a WAV file in memory with its numbers in little-endian order. The RIFF tag, size, WAVE
// tag and the format chunk take 36 bytes, and the data chunk starts right after them; the cut-off
// cases below rely on these offsets.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // The braces matter: in parentheses two chars would be taken as a count and a fill character.
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                    u16(static_cast<uint16_t>(channels * bits / 8)) + u16(bits);
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST(WavFile, ReadsWhatItSupportsAndRefusesTheRest) {
  std::string error;
  std::string pcm16 = {char(0x00), char(0x40), char(0x00), char(0xC0)};  // 16384, -16384
  auto clip = AudioClip::ParseWav(Wav(1, 1, 8000, 16, pcm16), "x", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{16384, -16384}));
  EXPECT_EQ(clip->sampleRate(), 8000);

  // One stereo frame of 8-bit samples. These are unsigned with silence at 128, so the first must
  // read as 0.
  auto eight = AudioClip::ParseWav(Wav(1, 2, 22050, 8, std::string{char(128), char(255)}), "y", error);
  ASSERT_TRUE(eight) << error;
  EXPECT_EQ(eight->channels(), 2);
  EXPECT_EQ(eight->samples()[0], 0);

  struct Bad {
    const char* what;
    std::string bytes;
  };
  // The 24-bit and six-channel data are whole frames, two of 3 bytes and one of 12, so it is the
  // format that gets refused. Cutting at 36 ends the file after the format chunk, cutting at 20
  // ends it before that chunk's contents.
  const Bad bad[] = {
      {"not RIFF", "hello world, this is text"},
      {"empty", ""},
      {"24-bit", Wav(1, 1, 8000, 24, "abcdef")},
      {"six channels", Wav(1, 6, 8000, 16, "abcdefghijkl")},
      {"no data chunk", Wav(1, 1, 8000, 16, "").substr(0, 36)},
      {"cut short", Wav(1, 1, 8000, 16, "").substr(0, 20)},
  };
  for (const Bad& b : bad) {
    // Cleared each time, so that a message from the previous case cannot pass for this one's.
    error.clear();
    EXPECT_EQ(AudioClip::ParseWav(b.bytes, "z", error), nullptr) << b.what;
    EXPECT_FALSE(error.empty()) << b.what;
  }
  EXPECT_EQ(AudioClip::LoadWav("/no/such/file.wav", error), nullptr);
}

}  // namespace

namespace {

// The OpenAL backend on OpenAL Soft's silent output: what it reports right after each call, without
// waiting on the wall clock.
TEST(OpenAlBackend, PlaysStopsAndLoopsOnTheNullDevice) {
  // Has to come before the backend is made. It stays set afterwards, so the fallback test skips
  // itself if it runs later in the same process.
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto backend = MakeOpenAlBackend();
  if (!backend) GTEST_SKIP() << "OpenAL Soft gave no null device here";
  auto clip = std::make_shared<AudioClip>("tone", 22050, 1, std::vector<int16_t>(22050, 1000));
  VoiceParams p;
  p.loop = true;
  VoiceId loop = backend->Play(clip, p);
  ASSERT_NE(loop, 0u);
  EXPECT_TRUE(backend->IsPlaying(loop));
  p.positioned = true;
  p.position = {3, 0, 4};
  p.loop = false;
  VoiceId once = backend->Play(clip, p);
  EXPECT_EQ(backend->voiceCount(), 2u);
  backend->SetListener({0, 1, 0}, Quaternion::identity(), 0.5f);
  backend->Stop(loop);
  EXPECT_FALSE(backend->IsPlaying(loop));
  EXPECT_EQ(backend->voiceCount(), 1u);
  backend->Stop(once);
  backend->Tick();
  EXPECT_EQ(backend->voiceCount(), 0u);
  // Id 0 stands for no voice, which is what a null clip gives.
  EXPECT_EQ(backend->Play(nullptr, p), 0u);
}

// A machine without a sound card, as ALSA sees one: a configuration without a default device, which ALSA
// complains about on the console. The probe writes nothing there, the game says so once, and the sounds
// play on the headless backend.
TEST(OpenAlBackend, NoSoundDeviceFallsBackToHeadlessQuietlyWithOneLogLine) {
  // OpenAL Soft and ALSA read their settings once per process.
  if (std::getenv("ALSOFT_DRIVERS")) GTEST_SKIP() << "OpenAL Soft's drivers were chosen earlier in this process";
  platformtest::TempDir dir;
  platformtest::WriteFile(dir / "asound.conf", "# no cards, no default device\n");
  setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  // A warning is expected in the log and yet nothing on stderr, so the log must keep off the
  // console here.
  engine::Log::SetQuiet(true);
  platformtest::LogLines log;
  // Text buffered earlier goes out to the real console before the descriptor is switched.
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  // Redirecting the descriptor itself also catches libraries that write to it without going
  // through stderr's buffer.
  dup2(fileno(console), STDERR_FILENO);
  auto backend = MakeOpenAlBackend();
  // Flushed before the descriptor is restored; otherwise buffered text would slip past the capture
  // onto the console.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  // The duplicated descriptor shares its file position with this stream, so the position stands at
  // the end of whatever was written.
  std::rewind(console);
  std::string written;
  for (int c; (c = std::fgetc(console)) != EOF;) written += static_cast<char>(c);
  std::fclose(console);

  EXPECT_EQ(backend, nullptr);
  EXPECT_EQ(written, "") << "the sound libraries' probe reached the console";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, "warning");
  EXPECT_NE(log.lines[0].second.find("no sound device"), std::string::npos) << log.lines[0].second;
  AudioSystem audio(std::move(backend), "");
  EXPECT_EQ(audio.backend().name(), "headless");
}

}  // namespace
