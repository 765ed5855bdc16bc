// The settings screen of the menu as the player uses it: its tabs, each page's buttons and sliders, what the
// profile, the renderer, the listener and the translation table make of them, and when the profile is saved.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizedText.h"
#include "game/core/MessageBox.h"
#include "game/panel/SoundsManagerUI.h"
#include "game/settings/GameplaySettingsManager.h"
#include "game/settings/GraphicsSettingsManager.h"
#include "game/settings/LanguagesSettingsManager.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/SoundsSettingsManager.h"
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Ostrel::settings::GameplaySettingsManager;
using Ostrel::settings::LanguagesSettingsManager;
using Ostrel::settings::SettingsManager;
using Ostrel::settings::SoundsSettingsManager;

// Boots the game with its hub and puts the real settings screen under a container that starts
// switched off. Tests open and close the screen by switching that container, which shows and hides
// the current page just as the menu would. They press buttons by their path in the screen, then
// read the result from the profile, the renderer, the listener or the stored save.
class SettingsTest : public SaveTest {
 protected:
  void SetUp() override {
    Boot(/*withHub=*/true);
    engine::GameObject* canvas = engine::GameObject::Create("MenuCanvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasGroup>();
    container = engine::GameObject::Create("SettingsContainer");
    container->AddComponent<engine::ui::RectTransform>();
    container->transform()->SetParent(canvas->transform(), false);
    // Switched off before the screen is made, so the screen first becomes active in Open(). The
    // test of the opening sound depends on this.
    container->SetActive(false);
    screen = engine::Instantiate("UI/Settings/SettingsScreen", container->transform());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `screen` and
    // `tabs` without checking them.
    ASSERT_NE(screen, nullptr);
    tabs = screen->GetComponent<SettingsManager>();
    ASSERT_NE(tabs, nullptr);
  }
  void Open() {
    // The step after the switch lets the engine run a frame before a test looks at the page.
    container->SetActive(true);
    env->Step();
  }
  void Close() {
    container->SetActive(false);
    env->Step();
  }
  // `name` has to be a child of "Pages"; the result is used without a null check.
  engine::GameObject* Page(const char* name) { return screen->transform()->Find(std::string("Pages/") + name)->gameObject(); }
  // A wrong path is recorded as a failure and gives null, which Press() skips, so the test fails
  // with the path in its message and does not crash.
  engine::ui::Button* ButtonAt(const std::string& path) {
    engine::Transform* t = screen->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
  }
  void Press(const std::string& path) {
    if (engine::ui::Button* b = ButtonAt(path)) b->Press();
  }
  // The indices used below are 0 for language, 1 for gameplay, 2 for graphics and 3 for sound.
  void Tab(int index) { tabs->SelectCategory(index); }
  engine::Color ColorOf(const std::string& path) {
    return screen->transform()->Find(path)->gameObject()->GetComponent<engine::ui::Image>()->color();
  }
  std::string Label(const std::string& path) {
    return screen->transform()->Find(path)->gameObject()->GetComponent<engine::ui::Text>()->text();
  }
  // What a later run reads of the profile, as JSON text.
  std::string StoredProfile() { return OnDisk(PlayerDataManager::kPlayerDataKey); }

  engine::GameObject* container = nullptr;
  engine::GameObject* screen = nullptr;
  SettingsManager* tabs = nullptr;
};

TEST_F(SettingsTest, TheScreenOpensOnTheLanguageTabEveryTime) {
  std::vector<std::pair<GameSounds::Clips, float>> played;
  ASSERT_NE(tabs->soundsManagerUI.get(), nullptr);
  // Hooked up before Open(), because the first sound expected is the one played by opening. The
  // lambda holds `played` by reference, so the counts below grow with every tab change.
  tabs->soundsManagerUI->onPlayed = [&](GameSounds::Clips clip, float volume) { played.emplace_back(clip, volume); };
  Open();
  EXPECT_EQ(tabs->category, SettingsManager::Category::Language);
  EXPECT_TRUE(Page("LanguagePage")->activeSelf());
  for (const char* page : {"GameplayPage", "GraphicsPage", "SoundPage"}) {
    EXPECT_FALSE(Page(page)->activeSelf()) << page;
  }
  ASSERT_EQ(played.size(), 1u) << "the tab sound, also when the screen opens";
  EXPECT_EQ(played[0].first, GameSounds::Clips::TabClick);
  EXPECT_FLOAT_EQ(played[0].second, 0.2f);
  Tab(3);
  EXPECT_EQ(played.size(), 2u);
  EXPECT_TRUE(Page("SoundPage")->activeSelf());
  EXPECT_FALSE(Page("LanguagePage")->activeSelf());
  // In the colour array, entry 1 is for the chosen tab and entry 0 for the others.
  EXPECT_EQ(tabs->categoryButtonsText[3]->color(), tabs->categoryButtonTextColor[1]);
  EXPECT_EQ(tabs->categoryButtonsText[0]->color(), tabs->categoryButtonTextColor[0]);
  // Closed while on the sound tab, so coming back to the language tab proves that opening resets
  // the choice and does not restore it.
  Close();
  Open();
  EXPECT_EQ(tabs->category, SettingsManager::Category::Language);
  EXPECT_TRUE(Page("LanguagePage")->activeSelf());
  EXPECT_FALSE(Page("SoundPage")->activeSelf());
}

// Every gameplay group writes its profile field from the pressed button's index, paints that button, and
// the parts of the game that read the field see it.
TEST_F(SettingsTest, EachGameplayGroupStoresItsValueAndItsReadersSeeIt) {
  Open();
  Tab(1);
  GameManager* hub = GameManager::Instance();
  struct Case {
    const char* row;
    int button;
    std::function<bool()> stored;
    // Left empty in rows where only the profile field is checked; an empty std::function tests
    // false and the reader check is skipped.
    std::function<std::string()> reader;
    const char* readerShows;
  };
  // The rows share one open page, so their order counts: the weight unit goes to pounds and back,
  // the camera off and on, and the length unit is left on feet for the last check. The readers'
  // texts follow from 1 kg = 2.2046 lb, 50 cm / 2.54 = 19.69 inch and 10 m × 3.2808 = 32.8 ft,
  // rounded to the digits asked for.
  const Case cases[] = {
      {"WeightUnit", 1, [&] { return profile->unitWeight == PlayerData::UnitWeight::LB; },
       [&] { return hub->ConvertWeight(1, "F2"); }, "2.20 lb"},
      {"WeightUnit", 0, [&] { return profile->unitWeight == PlayerData::UnitWeight::KG; },
       [&] { return hub->ConvertWeight(1, "F2"); }, "1.00 kg"},
      {"LenghtUnit", 1, [&] { return profile->unitLenght == PlayerData::UnitLenght::INCH; },
       [&] { return hub->ConvertLenghtWithUnitByCm(50, "F1"); }, "19.7 inch"},
      {"LenghtUnit", 2, [&] { return profile->unitLenght == PlayerData::UnitLenght::FT; },
       [&] { return hub->ConvertDistanceWithUnit(10, "F1"); }, "32.8 ft"},
      {"BiteText", 0, [&] { return !profile->biteTextSignalizator; }, {}, ""},
      {"FishPointer", 0, [&] { return !profile->fishPointerDistance; }, {}, ""},
      {"ReelingType", 1, [&] { return profile->reelingControllType == PlayerData::ReelingControllType::PressButtonReel; }, {}, ""},
      {"CastCamera", 0, [&] { return !profile->castFollowCamera; }, {}, ""},
      {"CastCamera", 1, [&] { return profile->castFollowCamera; }, {}, ""},
  };
  auto* page = Page("GameplayPage")->GetComponent<GameplaySettingsManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " button " + std::to_string(c.button));
    std::string row = std::string("Pages/GameplayPage/") + c.row;
    Press(row + "/Button" + std::to_string(c.button));
    EXPECT_TRUE(c.stored());
    if (c.reader) {
      EXPECT_EQ(c.reader(), c.readerShows);
    }
    // Groups can have fewer than three buttons, so the first one missing ends the loop. The
    // pressed button must have colour 1 and its neighbours colour 0, which also shows that the
    // previous choice was repainted.
    for (int b = 0; b < 3; ++b) {
      engine::Transform* t = screen->transform()->Find(row + "/Button" + std::to_string(b));
      if (!t) break;
      EXPECT_EQ(ColorOf(row + "/Button" + std::to_string(b)), page->buttonsColor[b == c.button ? 1 : 0]) << b;
    }
  }
  // An index outside a group is authored wrong and changes nothing.
  page->SetLenghtUnitButton(7);
  // Still feet from the last length row above, so index 7 has neither cleared the unit nor moved
  // it.
  EXPECT_EQ(profile->unitLenght, PlayerData::UnitLenght::FT);
}

TEST_F(SettingsTest, TheGraphicsQualityReachesTheRendererAtOnce) {
  auto* renderer = engine::render::Renderer::Get();
  ASSERT_NE(renderer, nullptr);
  // Set before the page is shown, so the marked button can be compared with a known level.
  renderer->SetQuality(1);
  Open();
  Tab(2);
  auto* page = Page("GraphicsPage")->GetComponent<Ostrel::settings::GraphicsSettingsManager>();
  // The page shows the renderer's own level, whatever the profile says.
  EXPECT_EQ(ColorOf("Pages/GraphicsPage/Quality1"), page->buttonsColor[1]);
  EXPECT_EQ(ColorOf("Pages/GraphicsPage/Quality2"), page->buttonsColor[0]);
  // Starting from level 1, each of these is a real change. No frame runs between the press and the
  // checks, so the renderer must be set within the press itself.
  for (int level : {0, 3, 2}) {
    Press("Pages/GraphicsPage/Quality" + std::to_string(level));
    EXPECT_EQ(renderer->quality(), level);
    // The cast relies on the enum values being the same numbers as the renderer's levels and the
    // button names.
    EXPECT_EQ(profile->graphicsQuality, static_cast<PlayerData::GraphicsQuality>(level));
    EXPECT_EQ(ColorOf("Pages/GraphicsPage/Quality" + std::to_string(level)), page->buttonsColor[1]);
  }
}

TEST_F(SettingsTest, TheFloatScaleAndTheVolumesShowSwitchedOffAtTheirNaturalValue) {
  const std::string off = GameManager::GetTranslateText("SETTINGS_SWITCH_0");
  // Makes sure the key has a translation. If the lookup gave back the key itself, the label checks
  // below would pass on untranslated text.
  ASSERT_NE(off, "SETTINGS_SWITCH_0");
  Open();
  Tab(1);
  auto* page = Page("GameplayPage")->GetComponent<GameplaySettingsManager>();
  // A scale of 1 leaves the float at its own size and so reads as switched off; other values show
  // as plain whole numbers.
  for (auto [scale, shown] : {std::pair<float, std::string>{1, off}, {2, "2"}, {12, "12"}}) {
    page->FloatScalingSlider->SetValue(scale);
    EXPECT_EQ(profile->scallingFloatObject, scale);
    EXPECT_EQ(Label("Pages/GameplayPage/FloatScale/Value"), shown);
  }
  Tab(3);
  auto* sound = Page("SoundPage")->GetComponent<SoundsSettingsManager>();
  auto* audio = engine::audio::AudioSystem::Get();
  // The sliders run in per cent while the profile and the listener hold fractions: 70 on the
  // slider is 0.7 at the listener, and 0.25 in the profile is 25 on the slider.
  sound->MasterVolumeSlider->SetValue(0);
  EXPECT_EQ(profile->masterVolume, 0);
  EXPECT_EQ(audio->listenerVolume(), 0) << "silenced at once";
  EXPECT_EQ(Label("Pages/SoundPage/Master/Value"), off);
  sound->MasterVolumeSlider->SetValue(70);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.7f);
  EXPECT_EQ(Label("Pages/SoundPage/Master/Value"), "70");
  sound->MusicVolumeSlider->SetValue(0);
  EXPECT_EQ(profile->musicVolume, 0);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.7f) << "the music volume is the music's alone";
  // Shown again, the sliders read the profile.
  profile->musicVolume = 0.25f;
  // Leaving the tab and coming back shows the page again, and that is when it reads the profile.
  // Leaving also saves the profile, but must not write the slider's old 0 over the 0.25.
  Tab(0);
  Tab(3);
  EXPECT_EQ(sound->MusicVolumeSlider->value(), 25);
  EXPECT_EQ(Label("Pages/SoundPage/Music/Value"), "25");
}

// The gameplay, graphics and sound pages save the profile when they are hidden, by a tab or by the screen
// closing; the language page saves nothing.
TEST_F(SettingsTest, APageSavesTheProfileWhenItIsHidden) {
  Open();
  Tab(1);
  Press("Pages/GameplayPage/WeightUnit/Button1");
  // The change is already in the profile in memory; this looks at the stored copy, which must not
  // have it before the page is hidden.
  EXPECT_EQ(StoredProfile().find("\"unitWeight\":1"), std::string::npos) << "not yet: the page is still open";
  Tab(3);
  EXPECT_NE(StoredProfile().find("\"unitWeight\":1"), std::string::npos);
  // 10 on the slider is 0.1 in the profile. The search matches the beginning of the number, so it
  // also finds a float written with more digits, such as 0.100000001.
  Page("SoundPage")->GetComponent<SoundsSettingsManager>()->MusicVolumeSlider->SetValue(10);
  EXPECT_EQ(StoredProfile().find("\"musicVolume\":0.1"), std::string::npos);
  Close();
  EXPECT_NE(StoredProfile().find("\"musicVolume\":0.1"), std::string::npos) << "closing from the sound tab saves again";
  // The language page saves nothing.
  Open();
  // Changed only after the screen has opened on the language tab. The other pages must stay closed
  // from here on, since hiding one of them would save the whole profile, name included.
  profile->playerName = "NotSaved";
  Tab(0);
  Close();
  EXPECT_EQ(StoredProfile().find("NotSaved"), std::string::npos);
}

TEST_F(SettingsTest, ALanguageChosenSwitchesTheTextsOnScreenAndIsMarked) {
  auto* table = env->services.localization;
  Open();
  auto* page = Page("LanguagePage")->GetComponent<LanguagesSettingsManager>();
  // Icons and languages are matched by index alone, so a differing count would leave a language
  // without its icon.
  ASSERT_EQ(table->languages().size(), page->languageIcons.size()) << "one icon per language, in the table's order";
  EXPECT_EQ(page->currentSelectedLanguage, 0);
  int polish = -1;
  // Looked up by code, so the test does not depend on which of the two languages comes first in
  // the table.
  for (size_t i = 0; i < table->languages().size(); ++i)
    if (table->languages()[i].code == "pl") polish = static_cast<int>(i);
  ASSERT_GE(polish, 0);
  // The button objects have fixed names but stand for a language by position. If "pl" were at
  // index 0, the first button, named English, would be the one that selects it.
  Press(std::string("Pages/LanguagePage/") + (polish == 1 ? "Polski" : "English"));
  EXPECT_EQ(table->currentCode(), "pl");
  EXPECT_EQ(Label("Tabs/SoundTab/Label"), "Dźwięk") << "a label already on screen reads in the new language";
  EXPECT_EQ(page->currentSelectedLanguage, polish);
  auto& icon = page->languageIcons[static_cast<size_t>(polish)];
  // There is one border for the whole page; it marks the choice by being moved under the chosen
  // flag.
  EXPECT_EQ(page->currentBorderFlag->transform()->parent(), icon.flagImage->transform());
  EXPECT_EQ(icon.languageNameText->color(), page->languageNameColors[1]);
  // 1 − polish is the other index, which works because the table is taken to have two languages.
  EXPECT_EQ(page->languageIcons[static_cast<size_t>(1 - polish)].languageNameText->color(), page->languageNameColors[0]);
  page->SelectLanguage(9);
  EXPECT_EQ(table->currentCode(), "pl") << "an index outside the table changes nothing";
  // The table remembers the choice on its own; the profile is not saved for it.
  EXPECT_EQ(StoredProfile(), "<missing>");
}

TEST_F(SettingsTest, RestoreGameAsksFirstAndStartsOverOnYes) {
  // These two values serve as markers: they must survive a No and be gone after a Yes.
  profile->playerSilverCoins = 500;
  profile->lastPlayingSceneName = "PolandRiverScene";
  GameManager* hub = GameManager::Instance();
  // A canvas for the question.
  Open();
  Tab(1);
  Press("Pages/GameplayPage/RestoreGameButton");
  ASSERT_NE(hub->currentMessageBox.get(), nullptr);
  EXPECT_EQ(hub->currentMessageBox->text(), GameManager::GetTranslateText("Help/RESTORE_GAME_QUESTION"));
  hub->currentMessageBox->NoButtonOption();
  // Gives the declined box time to go before the question is asked a second time.
  env->Frames(2);
  EXPECT_EQ(profile->playerSilverCoins, 500) << "declining keeps everything";
  Press("Pages/GameplayPage/RestoreGameButton");
  ASSERT_NE(hub->currentMessageBox.get(), nullptr);
  hub->currentMessageBox->YesButtonOption();
  env->Frames(3);
  // Fetched again, because starting over may replace the profile object the fixture points to.
  profile = PlayerDataManager::instance()->GetPlayerData();
  EXPECT_EQ(profile->playerSilverCoins, 0);
  EXPECT_EQ(profile->lastPlayingSceneName, "");
  EXPECT_EQ(env->engine->scenes().GetActiveScene().name(), std::string(PlayerDataManager::kStartScene));
}

}  // namespace
}  // namespace gamecoretest
