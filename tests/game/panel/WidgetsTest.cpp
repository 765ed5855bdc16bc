// The keep net's and the fish finder's widgets over their devices, and the interface sounds: the sound
// player plays the table's clip at its volume, and a widget's clip sounds on its own pointer event only.
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"
#include "game/fishing/FishFinder.h"
#include "game/panel/FishFinderInfoUI.h"
#include "game/panel/FishNetInfoUI.h"
#include "game/panel/PlaySoundUI.h"
#include "tests/game/panel/PanelFixture.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

// Builds the widgets under a real game panel and gives them their devices by hand, so each test
// decides what net, finder or player a widget works with.
class WidgetsTest : public PanelLocationTest {
 protected:
  // The first keep net in the player's equipment, or null when there is none, so callers assert
  // before using it.
  std::shared_ptr<PlayerDataManager::PlayerItem> KeepNet() {
    auto nets = records->GetAllPlayerItemsInEquipmentByType(Kind::FishNet);
    return nets.empty() ? nullptr : nets.front();
  }
  static std::shared_ptr<PlayerDataManager::CatchFish> Fish(float weight) {
    auto fish = std::make_shared<PlayerDataManager::CatchFish>();
    fish->weight = weight;
    return fish;
  }
  // A failed EXPECT does not stop the test, hence the null check after it. The result is also null
  // when the object lacks the component, so callers assert on it.
  template <class Widget>
  Widget* Make(const char* name) {
    engine::GameObject* g = engine::Instantiate(name, gamePanel->transform());
    EXPECT_NE(g, nullptr);
    return g ? g->GetComponent<Widget>() : nullptr;
  }
};

TEST_F(WidgetsTest, TheKeepNetsWidgetShowsWhatItHoldsAndLooksAgainAfterAScreenOnTop) {
  auto net = KeepNet();
  ASSERT_NE(net, nullptr);
  net->AddCatchFish(Fish(2.5f));
  net->condition = 0.5f;
  auto* widget = Make<FishNetInfoUI>("UI/Panel/FishNetInfo");
  ASSERT_NE(widget, nullptr);
  // The net, the panel and the net's place in the world are all assigned before the first frame,
  // which is when the texts and bars are checked.
  widget->playerItem = net;
  widget->gamePanel = gamePanel;
  widget->currentFishNet = engine::GameObject::Create("KeepNet")->transform();
  // The widget follows its net on the main camera's picture.
  if (!engine::render::Camera::main()) {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::render::Camera>();
  }
  Frames(1);
  EXPECT_EQ(widget->capacityText->text(), "2.50 kg / 10.00 kg");
  // 2.5 kg of the 10 kg the net holds.
  EXPECT_FLOAT_EQ(widget->progressCapacityImage->fillAmount(), 0.25f);
  EXPECT_EQ(widget->progressCapacityImage->color(), widget->progressColors.back()) << "a net far from full";
  EXPECT_FLOAT_EQ(widget->progressConditionImage->fillAmount(), 0.5f);

  // Fish sold at the market while its screen was on top leave the net; the widget looks again after it.
  GameManager::Instance()->LoadScene("Main Scene");
  // Opening the screen takes a number of frames that is not fixed. The limit of 120 makes a screen
  // that never opens fail the assertion below instead of hanging the test.
  for (int i = 0; i < 120 && !GameManager::Instance()->IsScreenOpen(); ++i) Frames(1);
  ASSERT_TRUE(GameManager::Instance()->IsScreenOpen());
  // Emptied while the screen covers the panel. The widget marks itself with forceRefresh during
  // that time, and once the screen has closed it reads the net again and clears the mark.
  net->CatchFishList.clear();
  Frames(2);
  EXPECT_TRUE(widget->forceRefresh);
  GameManager::Instance()->UnloadAddectiveScene();
  for (int i = 0; i < 120 && GameManager::Instance()->IsScreenOpen(); ++i) Frames(1);
  Frames(2);
  EXPECT_FALSE(widget->forceRefresh);
  EXPECT_EQ(widget->capacityText->text(), "0.00 kg / 10.00 kg");
}

TEST_F(WidgetsTest, TheFishFindersWidgetShowsItsConditionAndPutsItAwayOnlyInItsLessonStep) {
  FillFloatSet(0);
  gamePanel->SelectPlayerSet(0);
  auto item = std::make_shared<PlayerDataManager::PlayerItem>();
  item->condition = 0.2f;
  auto* widget = Make<FishFinderInfoUI>("UI/Panel/FishFinderInfo");
  ASSERT_NE(widget, nullptr);
  widget->playerItem = item;
  widget->gamePanel = gamePanel;
  widget->currentFishFinder = engine::GameObject::Create("Finder")->AddComponent<FishFinder>();
  Frames(1);
  EXPECT_FLOAT_EQ(widget->progressConditionImage->fillAmount(), 0.2f) << "from the start";
  // A low condition takes the first colour, whereas the keep net's nearly empty capacity bar takes
  // the last.
  EXPECT_EQ(widget->progressConditionImage->color(), widget->progressColors.front());

  PanelTutorial* tutorial = StartTutorial(36);
  // The sound of an item dropped into the equipment stands for the finder being put away. At step
  // 4 UnUse must do nothing; at step 5 of the same lesson it goes through.
  tutorial->step = 4;
  widget->UnUse();
  EXPECT_EQ(Played(GameSounds::Clips::DropItemToEquipment), 0);
  tutorial->step = 5;
  widget->UnUse();
  EXPECT_EQ(Played(GameSounds::Clips::DropItemToEquipment), 1);
}

TEST_F(WidgetsTest, TheSoundPlayerAndAWidgetsOwnClip) {
  SoundsManagerUI* player = gamePanel->soundsManagerUI.get();
  player->PlayOneShot(GameSounds::Clips::GetStar, 0.3f);
  // The volume passed with the clip ends up on the audio source itself.
  EXPECT_FLOAT_EQ(player->audioSource->volume(), 0.3f);
  EXPECT_TRUE(player->audioSource->isPlaying());

  engine::GameObject* g = engine::GameObject::Create("StepButton");
  auto* click = g->AddComponent<PlaySoundUI>();
  click->soundsManagerUI = player;
  click->playMode = PlaySoundUI::PlayMode::OnPoinerDown;
  click->clip = GameSounds::Clips::ReelSpeedChange;
  click->volume = 0.4f;
  engine::ui::PointerEventData e;
  // The clip is tied to the pointer going down, so a release and the start of a drag must both
  // stay silent. They come first, while the count is still 0.
  click->OnPointerUp(e);
  click->OnBeginDrag(e);
  EXPECT_EQ(Played(GameSounds::Clips::ReelSpeedChange), 0);
  click->OnPointerDown(e);
  ASSERT_EQ(Played(GameSounds::Clips::ReelSpeedChange), 1);
  // The recorded entry's second value is its volume, which must be the widget's own 0.4.
  EXPECT_FLOAT_EQ(sounds.back().second, 0.4f);
}

}  // namespace
}  // namespace paneltest

namespace paneltest {
namespace {

// The location as authored: the reel button's steps, on the angler's touch controls, play through the sound
// player of the game panel that comes later in the scene.
TEST_F(PanelTest, TheLocationsReelStepsPlayThroughTheGamePanelsSoundPlayer) {
  ASSERT_TRUE(Engine().scenes().LoadScene("HomeLocationScene").IsValid());
  Frames(2);
  auto* panel = Engine().world().FindObjectOfType<GamePanel>();
  ASSERT_NE(panel, nullptr);
  std::vector<std::pair<GameSounds::Clips, float>> played;
  // The recorder is attached to this panel's player only, so a step that played through another
  // player would leave the count short.
  panel->soundsManagerUI->onPlayed = [&](GameSounds::Clips clip, float volume) { played.push_back({clip, volume}); };
  auto steps = Engine().world().FindObjectsOfType<PlaySoundUI>(true);
  // With no steps found, the comparison of counts below would hold as 0 against 0 and prove
  // nothing.
  ASSERT_FALSE(steps.empty());
  engine::ui::PointerEventData e;
  for (PlaySoundUI* step : steps) step->OnPointerDown(e);
  EXPECT_EQ(played.size(), steps.size());
  for (auto& [clip, volume] : played) EXPECT_EQ(clip, GameSounds::Clips::ReelSpeedChange);
}

}  // namespace
}  // namespace paneltest
