// The hub's small services: unit texts, rounding, time texts, splashes, and the single hub.
#include <cstdlib>
#include <ctime>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "game/core/WaterSplash.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

// The test framework builds a fresh fixture object per test, so profile, clock and hub changes
// made in one test do not reach the next.
class HubServicesTest : public GameCoreTest {};

TEST_F(HubServicesTest, UnitTextsFollowTheProfilesUnits) {
  using W = PlayerData::UnitWeight;
  using L = PlayerData::UnitLenght;
  enum Op { Weight, Gram, ByMeter, ByCm, Distance };
  // `value` is in kilograms for the two weight operations, in centimetres for ByCm and in metres
  // for ByMeter and Distance. `text` doubles as the trace label.
  struct Case {
    Op op;
    W weight;
    L length;
    float value;
    const char* format;
    const char* text;
  };
  // Ounces pick their own number of decimals and ignore the requested format: 0.001 kg is 0.035 oz
  // and shows as 0.04, 0.1 kg is 3.53 oz and shows as 3.5, 0.5 kg is 17.6 oz and shows as 18, all
  // under "F0". Zero still prints as a plain "0 oz". The last two rows cast a length unit outside
  // the enum, which must give an empty text.
  const Case cases[] = {
      {Weight, W::LB, L::CM, 1.0f, "F2", "2.20 lb"},
      {Weight, W::KG, L::CM, 1.5f, "F1", "1.5 kg"},
      {Gram, W::KG, L::CM, 0.015f, "F0", "15 g"},
      {Gram, W::LB, L::CM, 0.015f, "F2", "0.53 oz"},
      {Gram, W::LB, L::CM, 0.001f, "F0", "0.04 oz"},
      {Gram, W::LB, L::CM, 0.1f, "F0", "3.5 oz"},
      {Gram, W::LB, L::CM, 0.5f, "F0", "18 oz"},
      {Gram, W::LB, L::CM, 0.0f, "F0", "0 oz"},
      {ByCm, W::KG, L::INCH, 50.0f, "F1", "19.7 inch"},
      {ByCm, W::KG, L::FT, 50.0f, "F1", "1.6 ft"},
      {ByCm, W::KG, L::CM, 50.0f, "F0", "50 cm"},
      {ByMeter, W::KG, L::INCH, 2.0f, "F1", "78.7 inch"},
      {ByMeter, W::KG, L::CM, 2.0f, "F1", "2.0 m"},
      {Distance, W::KG, L::FT, 12.5f, "F1", "41.0 ft"},
      {ByMeter, W::KG, static_cast<L>(7), 2.0f, "F1", ""},
      {ByCm, W::KG, static_cast<L>(7), 2.0f, "F1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The conversion calls take no unit argument. The hub reads the units from this shared
    // profile, so they have to be set before the call.
    profile->unitWeight = c.weight;
    profile->unitLenght = c.length;
    std::string text;
    switch (c.op) {
      case Weight: text = hub->ConvertWeight(c.value, c.format); break;
      case Gram: text = hub->ConvertWeightToGram(c.value, c.format); break;
      case ByMeter: text = hub->ConvertLenghtWithUnitByMeter(c.value, c.format); break;
      case ByCm: text = hub->ConvertLenghtWithUnitByCm(c.value, c.format); break;
      case Distance: text = hub->ConvertDistanceWithUnit(c.value, c.format); break;
    }
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(HubServicesTest, RoundingSendsExactHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    int places;
    float rounded;
  };
  // 0.125, 0.375, 2.5 and 3.5 are exact in binary, so these are true ties: 12.5 hundredths goes
  // down to 12, while 37.5 goes up to 38. The last two rows are no ties and round to the nearest
  // value.
  const Case cases[] = {{0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f}, {3.5f, 0, 4.0f},
                        {-0.125f, 2, -0.12f}, {1.234f, 1, 1.2f}, {1.26f, 1, 1.3f}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::RoundToDecimalPlaces(c.value, c.places), c.rounded) << c.value;
  EXPECT_EQ(GameManager::RoundToTwoDecimalPlace({0.125f, 0.375f}), engine::Vector2(0.12f, 0.38f));
  // The percent is a fraction of one, not of a hundred: 0.25 of 80 is 20.
  EXPECT_EQ(GameManager::GetValueFromPercent(0.25f, 80), 20);
  EXPECT_TRUE(GameManager::IntToBool(-3));
  EXPECT_EQ(GameManager::BoolToInt(true), 1);
}

TEST_F(HubServicesTest, TimeTexts) {
  // The unit suffixes come from the translation table, so the expectations check the arithmetic
  // and not the wording: 3725 s is 3600 + 2 * 60 + 5.
  const std::string h = GameManager::GetTranslateText("HOURS_SHORT_H"), m = GameManager::GetTranslateText("MINUTES_SHORT_M"),
                    s = GameManager::GetTranslateText("SECONDS_SHORT_S");
  EXPECT_EQ(GameManager::ConvertSecondsToTime(3725), "1" + h + " 2" + m + " 5" + s);
  EXPECT_EQ(GameManager::ConvertSecondsToTime(90000 + 61), "1" + h + " 1" + m + " 1" + s);  // the day is dropped

  struct Case {
    int seconds;
    std::string text;
  };
  // A negative time means the tournament is over, while 0 to 59 s is still less than a minute.
  // Hours and minutes are padded to two digits, whole days drop out (25 h reads as 01 h), and
  // leftover seconds are cut off, so 86399 s stays at 23 h 59 min.
  const Case cases[] = {
      {-1, GameManager::GetTranslateText("Tournaments/TOURNAMENT_DONE")},
      {0, "<" + m},
      {59, "<" + m},
      {60, "00" + h + " 01" + m},
      {3600, "01" + h + " 00" + m},
      {25 * 3600, "01" + h + " 00" + m},
      {23 * 3600 + 59 * 60 + 59, "23" + h + " 59" + m},
  };
  for (const Case& c : cases) EXPECT_EQ(hub->TournamentGetRemainingTime(c.seconds), c.text) << c.seconds;

  EXPECT_EQ(hub->TournamentGetGoalTextByIndex(1), GameManager::GetTranslateText("Tournaments/MOST_WEIGHT_FISH"));
  EXPECT_EQ(hub->TournamentGetGoalTextByIndex(3), "");
}

TEST_F(HubServicesTest, DatesShowWithoutLeadingZeros) {
  const char* old = std::getenv("TZ");
  // The value is copied before setenv, because changing the environment may invalidate the pointer
  // that getenv returned.
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // 2024-03-07 09:05:30 UTC
  EXPECT_EQ(GameManager::GetDateFromUnixTime(1709802330.0), "7 / 3 / 2024, 9:5");
  // The fraction is cut off, not rounded: 30.9 s gives second 30.
  auto d = GameManager::UnixTimeStampToDateTime(1709802330.9);
  EXPECT_EQ(d.second, 30);
  // The time zone belongs to the whole process, so it is put back for later tests. A variable that
  // was unset is removed again instead of being left empty. The checks above are EXPECTs, which do
  // not return early and skip this.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(HubServicesTest, SplashSizeChoosesTheClipAndVolume) {
  struct Case {
    float scale;
    const char* clip;
    float volume;
  };
  // The limits belong to the larger size: 0.3 is already medium and 0.6 already large. The volume
  // equals the scale but is capped at 1, as the 1.5 row shows.
  const Case cases[] = {{0.25f, "SplashSmall", 0.25f}, {0.3f, "SplashMedium", 0.3f}, {0.59f, "SplashMedium", 0.59f},
                        {0.6f, "SplashLarge", 0.6f}, {1.5f, "SplashLarge", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    WaterSplash* splash = hub->AddSplashOnWater(0, {1, 0, 2}, c.scale);
    ASSERT_NE(splash, nullptr);
    auto* source = splash->audioSource.get();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), c.clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), c.volume);
    EXPECT_EQ(splash->transform()->localScale(), engine::Vector3(c.scale, c.scale, c.scale));
    EXPECT_EQ(splash->transform()->position(), engine::Vector3(1, 0, 2));
    EXPECT_EQ(splash->transform()->parent(), nullptr);
  }
  // An effect index with no splash behind it gives null, so callers must check the result.
  EXPECT_EQ(hub->AddSplashOnWater(3, {}, 0.25f), nullptr);
  // A splash removes itself once its effect is over.
  engine::Ref<WaterSplash> last = hub->AddSplashOnWater(0, {}, 0.25f);
  // 240 frames of 1/60 s make four seconds. The Ref then reads as null once the splash is
  // destroyed, where a raw pointer would dangle.
  env.Frames(4 * 60);
  EXPECT_EQ(last.get(), nullptr);
}

TEST_F(HubServicesTest, InterfaceSoundsPlayFromTheTableAndIdsOutsideItPlayNothing) {
  auto* g = engine::GameObject::Create("Sounds");
  auto* source = g->AddComponent<engine::audio::AudioSource>();
  const GameSounds& sounds = GameContent::Get().gameSounds;
  // Both bad ids go first, while the source is still silent. After a valid sound, isPlaying could
  // no longer show that they were ignored.
  sounds.PlayOneShot(source, static_cast<GameSounds::Clips>(21), 1);
  sounds.PlayOneShot(source, static_cast<GameSounds::Clips>(-1), 1);
  EXPECT_FALSE(source->isPlaying());
  sounds.PlayOneShot(source, GameSounds::Clips::DamageAccessory, 0.7f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_EQ(source->clip(), nullptr);  // a one-shot is not the source's own clip

  // Unlike a one-shot, Play assigns the clip to the source itself, along with the loop flag and
  // volume.
  sounds.Play(source, GameSounds::Clips::NatureSound, true, 0.3f);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "NatureSound");
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

TEST_F(HubServicesTest, ProfileSettingsReachTheEngine) {
  profile->graphicsQuality = PlayerData::GraphicsQuality::Low;
  profile->masterVolume = 0.25f;
  records->AffectPlayerSettings();
  EXPECT_EQ(env.rendering.renderer->quality(), 0);
  EXPECT_FLOAT_EQ(env.rendering.audio->listenerVolume(), 0.25f);
  // Reset reaches the renderer without another AffectPlayerSettings call here: quality goes from 0
  // to 2, while the listener volume keeps its 0.25.
  profile->Reset();
  EXPECT_EQ(env.rendering.renderer->quality(), 2);
  EXPECT_FLOAT_EQ(env.rendering.audio->listenerVolume(), 0.25f);
}

TEST(HubTranslationTest, TextsComeFromTheCurrentLanguage) {
  // The language is fixed when the engine is built, so this test makes its own instead of using
  // the fixture, whose engine is English.
  GameCoreEngine env(1, "pl");
  engine::Instantiate("Managers/GameManager");
  EXPECT_EQ(GameManager::GetTranslateText("YES"), "Tak");
  EXPECT_EQ(GameContent::Get().FindSpecies("Pike")->GetTranslateName(), "Szczupak");
  // An unknown key comes back unchanged, so a missing translation shows up as its key.
  EXPECT_EQ(GameManager::GetTranslateText("NO_SUCH_KEY"), "NO_SUCH_KEY");
  EXPECT_EQ(GameManager::ConvertSecondsToTime(3725), "1godz. 2min 5s");
}

TEST_F(HubServicesTest, FlagPicturesAndVibration) {
  auto flag = GameManager::GetFlagSprite("PL");
  ASSERT_NE(flag, nullptr);
  // The country code matches in either case: "PL" and "pl" give the same picture.
  EXPECT_EQ(flag, env.services.resources->FlagPicture("pl"));
  auto* device = env.services.device;
  ASSERT_NE(device, nullptr);
  auto& backend = dynamic_cast<engine::HeadlessDeviceBackend&>(device->backend());
  // Vibrations are compared with this starting count, so earlier ones do not matter.
  int before = backend.vibrations;
  env.clock.Advance(1.0);
  hub->VibrateDevice();
  env.Step();
  EXPECT_EQ(backend.vibrations, before + 1);
  // The records keep the screen awake from the start.
  EXPECT_TRUE(device->keepScreenAwake());
  // The wall clock is separate from the engine clock: it still shows the fixture's start time
  // after the one-second advance and the step above.
  EXPECT_EQ(GameManager::CurrentTimestamp(), 1709802330);
}

TEST_F(HubServicesTest, ClearContentAndScrollBackToTheFirstEntry) {
  auto* list = engine::GameObject::Create("List");
  for (int i = 0; i < 3; ++i) engine::GameObject::Create("Row")->transform()->SetParent(list->transform());
  GameManager::ClearContent(list->transform());
  // The rows are counted after a step, which gives deferred destruction time to finish.
  env.Step();
  EXPECT_EQ(list->transform()->childCount(), 0u);

  auto* view = engine::GameObject::Create("View");
  view->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({100, 100});
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  auto* content = engine::GameObject::Create("Content");
  // The content is ten times as wide as the view, leaving 900 units to scroll; without an overflow
  // the normalized position would mean nothing.
  content->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1000, 100});
  content->transform()->SetParent(view->transform(), false);
  scroll->SetContent(content->GetComponent<engine::ui::RectTransform>());
  scroll->SetHorizontalNormalizedPosition(1);
  env.Step();
  // This proves the list really was scrolled away, since otherwise the final check near 0 could
  // pass without the coroutine doing anything.
  ASSERT_GT(scroll->horizontalNormalizedPosition(), 0.5f);
  hub->StartCoroutine(GameManager::HorizontalScrollSetToZero(scroll));
  env.Frames(3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4);
}

TEST_F(HubServicesTest, DetailsTextAndSecondHub) {
  EXPECT_EQ(GameManager::GetTranslateItemDetailsText("WEIGHT", "15 g"),
            GameManager::GetTranslateText("WEIGHT") + ": <color=#FFA800>15 g</color>");
  GameCoreEngine::Make("Managers/GameManager");
  // The duplicate hub is gone after this step, and Instance still returns the first one, so
  // pointers held to it stay valid.
  env.Step();
  EXPECT_EQ(GameManager::Instance(), hub);
  EXPECT_EQ(engine::World::current().FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_TRUE(hub->currentTournament.IsNone());
}

}  // namespace
}  // namespace gamecoretest
