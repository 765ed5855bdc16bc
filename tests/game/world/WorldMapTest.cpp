// The world map as the menu opens it: the countries by licence, the country card with its locations and
// task rows, the licence bought on the card, travel to a location, the path lines and the pinch.
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/MapManager.h"
#include "game/shop/BuyButton.h"
#include "game/world/CountryInsideManager.h"
#include "game/world/CountryLocationManager.h"
#include "game/world/CountryPathLine.h"
#include "game/world/FishingWorldMapManager.h"
#include "game/world/TaskItemManager.h"
#include "game/world/TouchMapScaling.h"
#include "engine/platform/Format.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/shop/ScreenFixture.h"

namespace screentest {
namespace {

using Ostrel::worldmap::CountryInsideManager;
using Ostrel::worldmap::CountryLocationManager;
using Ostrel::worldmap::FishingWorldMapManager;
using Ostrel::worldmap::TouchMapScaling;

// The world map is opened as a screen over the hub and driven through its own cards and buttons,
// with the results read back from the widgets, the player's profile and the licence records.
// OpenMap has to come first, since the other lookups go through the map it finds. Showing a
// country or buying its licence replaces what the card holds, so the tests run a frame and then
// fetch cards and rows again instead of keeping old pointers. Travel tests go on until the
// location's scene is active.
class WorldMapTest : public ScreenTest {
 protected:
  // The country is set on the hub before the screen opens, because the map picks its first
  // selection from it. A name the hub doesn't know leaves the current country as it was.
  void OpenMap(const std::string& countryBeingPlayed = "Poland") {
    if (auto* c = hub->GetFishingCountryByName(countryBeingPlayed)) hub->currentCountry = *c;
    Open("World Map");
    map = Find<FishingWorldMapManager>();
    ASSERT_NE(map, nullptr);
  }
  // An unknown name fails the test but doesn't stop it. A reference must still be returned, so the
  // first shape stands in, which needs a map with at least one country.
  const FishingWorldMapManager::Country& Entry(std::string_view name) const {
    for (auto& c : map->countriesMap)
      if (c.name == name) return c;
    ADD_FAILURE() << "no shape for " << name;
    return map->countriesMap.front();
  }
  engine::Color ShapeColour(std::string_view name) const { return Entry(name).countryImage->color(); }
  CountryInsideManager* Card() const { return map->countryCard(); }
  // The order is the card's own, and the tests rely on it: in Poland, index 0 is the home location
  // and index 1 the river.
  std::vector<CountryLocationManager*> LocationCards() const {
    std::vector<CountryLocationManager*> out;
    for (auto& ref : Card()->locationCards()) out.push_back(ref.get());
    return out;
  }
  // Rows already marked for destruction can still be children until the frame ends, so they are
  // skipped; otherwise a rebuilt list would be counted together with the old one. Children without
  // a task component are left out as well.
  std::vector<TaskItemManager*> Rows(CountryLocationManager* card) const {
    std::vector<TaskItemManager*> out;
    for (engine::Transform* t : card->locationTasksContainer->children())
      if (!t->gameObject()->isDestroying())
        if (auto* row = t->gameObject()->GetComponent<TaskItemManager>()) out.push_back(row);
    return out;
  }
  static void Press(engine::GameObject* g) {
    ASSERT_NE(g, nullptr);
    g->GetComponent<engine::ui::Button>()->Press();
  }
  FishingWorldMapManager* map = nullptr;
};

TEST_F(WorldMapTest, OpeningSelectsTheCountryBeingPlayedAndShowsItsCard) {
  OpenMap("Poland");
  ASSERT_NE(map->currentSelectedCountry, nullptr);
  EXPECT_EQ(map->currentSelectedCountry->name, "Poland");
  // The three colours are told apart by index: 2 for the selected country, 0 for one without a
  // licence and 1 for one that is licensed but not selected.
  EXPECT_EQ(ShapeColour("Poland"), map->countryColors[2]);
  EXPECT_EQ(ShapeColour("Germany"), map->countryColors[0]) << "no licence yet";
  EXPECT_NEAR(engine::Vector2::Distance(map->mapScrollRect->normalizedPosition(), Entry("Poland").scrollPosition), 0, 1e-4f);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->countryNameText->text(), hub->GetFishingCountryByName("Poland")->GetTranslateName());
  EXPECT_FALSE(Card()->noLicencePanel->activeSelf()) << "the home licence is held";
  ASSERT_EQ(LocationCards().size(), 3u);
  CountryLocationManager* home = LocationCards()[0];
  const auto& location = hub->GetFishingCountryByName("Poland")->locations[0];
  EXPECT_EQ(home->locationNameText->text(), location.name);
  EXPECT_EQ(home->locationImage->spriteName(), location.locationImage);
  EXPECT_FALSE(home->VipIcon->activeSelf());
  EXPECT_TRUE(home->startFishingButton->activeSelf());
  EXPECT_EQ(Rows(home).size(), location.locationTasks.size());

  // Another country replaces the card; a name no shape carries changes nothing.
  map->ShowCountry("Canada");
  Frames(1);
  EXPECT_EQ(map->currentSelectedCountry->name, "Canada");
  // Poland drops from colour 2 to 1, not to 0, because its licence is still held after the
  // selection moves on.
  EXPECT_EQ(ShapeColour("Poland"), map->countryColors[1]);
  EXPECT_TRUE(Card()->noLicencePanel->activeSelf());
  EXPECT_TRUE(LocationCards()[0]->VipIcon->activeSelf()) << "Canada is a VIP country";
  EXPECT_FALSE(LocationCards()[0]->startFishingButton->activeSelf());
  map->ShowCountry("Atlantis");
  EXPECT_EQ(map->currentSelectedCountry->name, "Canada");
}

TEST_F(WorldMapTest, TaskRowsShowProgressOnlyWithALicenceRecord) {
  using Type = GameManager::FishingCountry::LocationTask::TaskType;
  OpenMap("Poland");
  CountryLocationManager* home = LocationCards()[0];
  std::vector<TaskItemManager*> rows = Rows(home);
  // Entry 0 is the progress of Poland's first location. It is reached through a pointer, so the
  // writes below change the record that the rebuilt rows read.
  auto progress = records->GetLocationProgress("Poland")[0];
  // Ten fish of any kind, half of five kilograms, and the rest untouched.
  for (size_t i = 0; i < rows.size(); ++i) {
    // The row's position serves as the task index here; the check after the rebuild uses the index
    // each row carries.
    const auto& task = rows[i]->currentTask;
    if (task.taskType == Type::TotalAnyFish) progress->taskProgress[i] = task.taskValue;
    if (task.taskType == Type::TotalWeightAnyFish) progress->taskProgress[i] = task.taskValue / 2;
  }
  // The rows on screen were made before the progress changed, so they are built anew and fetched
  // again after a frame.
  home->BuildTaskRows();
  Frames(1);
  for (TaskItemManager* row : Rows(home)) {
    const auto& task = row->currentTask;
    SCOPED_TRACE(static_cast<int>(task.taskType));
    // The expected text is made from the stored progress and not from fixed numbers. A full count
    // must show the second checker sprite in green with a greyed description, while half the
    // weight, such as 2.5 of 5 kg, keeps the first sprite.
    float value = progress->taskProgress[static_cast<size_t>(row->taskIndex)];
    switch (task.taskType) {
      case Type::TotalAnyFish:
        EXPECT_EQ(row->valuesText->text(), engine::Format::General(value) + " / " + engine::Format::General(task.taskValue));
        EXPECT_EQ(row->checkerImage->spriteName(), row->checkerSprites[1]);
        EXPECT_EQ(row->checkerImage->color(), engine::Color(0, 1, 0, 1));
        EXPECT_EQ(row->descriptionText->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
        break;
      case Type::TotalWeightAnyFish:
        EXPECT_EQ(row->valuesText->text(), hub->ConvertWeight(value, "F2") + " / " + hub->ConvertWeight(task.taskValue, "F2"));
        EXPECT_EQ(row->checkerImage->spriteName(), row->checkerSprites[0]);
        break;
      case Type::MinWeightSpeciesFish:
        EXPECT_EQ(row->descriptionText->text(), "");
        EXPECT_EQ(row->valuesText->text(), "- / -");
        break;
      default: break;
    }
  }
  // A country without a licence record: hidden tasks and "- / -", also where a VIP account may fish.
  profile->isVipAccount = true;
  map->ShowCountry("USA");
  Frames(1);
  for (CountryLocationManager* card : LocationCards())
    for (TaskItemManager* row : Rows(card)) {
      EXPECT_EQ(row->valuesText->text(), "- / -");
      EXPECT_EQ(row->checkerImage->spriteName(), row->checkerSprites[0]);
    }
  // Access and progress are decided separately: the VIP account gets the start button, yet the
  // rows stay at "- / -" for want of a licence record.
  EXPECT_TRUE(LocationCards()[0]->startFishingButton->activeSelf()) << "the VIP rule opens the way to fish";
}

TEST_F(WorldMapTest, BuyingALicenceOpensTheCountryAndItsFirstLocation) {
  // With 59 gold one short, the price is 60. The first press must therefore change nothing, and
  // the second, made with 100 gold, must leave 40.
  profile->playerGoldCoins = 59;
  OpenMap("Poland");
  map->ShowCountry("Germany");
  Frames(1);
  const auto* germany = hub->GetFishingCountryByName("Germany");
  BuyButton* buy = Card()->licenceBuyButton.get();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->use(), BuyButton::Use::Licence);
  EXPECT_EQ(buy->valueText->text(), engine::Format::General(germany->licenceGoldPrize));
  EXPECT_NE(Card()->noLicenceText->text().find(germany->GetTranslateName()), std::string::npos);
  EXPECT_NE(Card()->noLicenceText->text().find(hub->GetFishingCountryByName("Poland")->GetTranslateName()), std::string::npos);
  // These are the same rows that must lose the hidden text once the licence is bought, so this
  // check gives the later one its meaning.
  for (TaskItemManager* row : Rows(LocationCards()[0]))
    EXPECT_EQ(row->descriptionText->text(), GameManager::GetTranslateText("Quest/TASK_HIDDEN"));

  Press(buy->gameObject());
  EXPECT_FALSE(records->CheckLicence("Germany")) << "59 gold is one too few";
  EXPECT_EQ(profile->playerGoldCoins, 59);

  profile->playerGoldCoins = 100;
  Press(buy->gameObject());
  EXPECT_TRUE(records->CheckLicence("Germany"));
  EXPECT_EQ(profile->playerGoldCoins, 100 - germany->licenceGoldPrize);
  EXPECT_FALSE(Card()->noLicencePanel->activeSelf());
  // Asking an empty stack for its last entry is undefined, so this check has to stop the test
  // before the next line.
  ASSERT_FALSE(hub->quickMessageStack.empty());
  EXPECT_EQ(hub->quickMessageStack.back().styleIndex, 0) << "the licence notice";
  // The purchase changes the location cards, so they are looked up again after a frame.
  Frames(1);
  CountryLocationManager* first = LocationCards()[0];
  EXPECT_TRUE(first->startFishingButton->activeSelf());
  for (TaskItemManager* row : Rows(first)) EXPECT_NE(row->descriptionText->text(), GameManager::GetTranslateText("Quest/TASK_HIDDEN"));
  // Once deselected, the country wears the licensed colour.
  Card()->Close();
  // Closing takes some frames. The card being gone, the card being on its way out and the
  // selection being cleared all count as closed.
  ASSERT_TRUE(RunUntil([&] { return Card() == nullptr || Card()->isDestroying() || !map->currentSelectedCountry; }, 2));
  EXPECT_EQ(ShapeColour("Germany"), map->countryColors[1]);

  // Travel: the loading panel over the map, then the country's first location, recorded as the last one.
  map->ShowCountry("Germany");
  Frames(1);
  Press(LocationCards()[0]->startFishingButton.get());
  Frames(2);
  EXPECT_NE(Find<LoadingLocationScenePanel>(), nullptr);
  // The active scene's name alone isn't enough: the wait also needs the location's map manager to
  // exist, so that the checks below run in a location that has started.
  ASSERT_TRUE(RunUntil([&] { return env.engine->scenes().GetActiveScene().name() == germany->locations[0].locationSceneName &&
                                    Find<Ostrel::Scenes::MapManager>() != nullptr; }, 15));
  EXPECT_EQ(profile->lastPlayingSceneName, germany->locations[0].locationSceneName);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WorldMapTest, TravelPressedTwiceStartsOneLoadAndTheLocationPlayedClosesTheMap) {
  OpenMap("Poland");
  CountryLocationManager* river = LocationCards()[1];
  // The capture starts before the first call, so that both attempts fall within the count.
  gamecoretest::LogCapture log;
  // No frame runs between the two calls, so the second arrives before the loading panel has had a
  // frame to itself. One log line and one panel show that it was dropped.
  river->StartFishing();
  river->StartFishing();
  Frames(3);
  EXPECT_EQ(log.Count("Start location show loading panel"), 1);
  EXPECT_EQ(env.engine->world().FindObjectsOfType<LoadingLocationScenePanel>().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return env.engine->scenes().GetActiveScene().name() == "PolandRiverScene"; }, 15));

  // The location being played: the map closes, with no load.
  hub->currentScene = env.engine->scenes().GetActiveScene();
  Open("World Map");
  // The earlier map went with its screen, and LocationCards reads this pointer, so it must be
  // found again first.
  map = Find<FishingWorldMapManager>();
  LocationCards()[1]->StartFishing();
  // Both the closed screen and the end of any scene operation are awaited; only then does a
  // missing loading panel prove that no load was started.
  ASSERT_TRUE(RunUntil([&] { return !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay(); }, 3));
  EXPECT_EQ(Find<LoadingLocationScenePanel>(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WorldMapTest, PathLinesOpenOnceBothEndsAreLicensed) {
  OpenMap("Poland");
  CountryPathLine* line = nullptr;
  for (CountryPathLine* l : env.engine->world().FindObjectsOfType<CountryPathLine>())
    if (l->countryToConnectingLine == std::vector<std::string>{"Poland", "Germany"}) line = l;
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isLicenced);
  EXPECT_EQ(line->image->color(), line->colorsOfLine[0]);
  // Poland's licence is held from the start, so Germany's completes the pair. The line isn't told
  // of it and has to notice within the next frame.
  records->AddLicence(hub->GetFishingCountryByName("Germany"), false);
  Frames(1);
  EXPECT_TRUE(line->isLicenced);
  EXPECT_EQ(line->image->color(), line->colorsOfLine[1]);
  // This takes away both ends' licences at once, the strongest case for a line that must not shut
  // again.
  records->playerCountryLicence.clear();
  Frames(1);
  EXPECT_TRUE(line->isLicenced) << "an open line stays open while the map shows";
}

TEST_F(WorldMapTest, TwoFingersScaleTheMap) {
  OpenMap("Poland");
  auto* pinch = Find<TouchMapScaling>();
  ASSERT_NE(pinch, nullptr);
  engine::input::ScriptedInput fingers;
  engine::Transform* picture = pinch->transform();
  // The first finger stays put and the second starts and ends at the given distances from it, so
  // the expected scale is end / start. The picture goes back to scale 1 first, which keeps each
  // pinch independent of the one before. A frame between touch and move lets the starting distance
  // be taken, and lifting both fingers ends the gesture.
  auto pinchFrom = [&](float start, float end) {
    picture->SetLocalScale({1, 1, 1});
    fingers.TouchBegin(1, {500, 400});
    fingers.TouchBegin(2, {500 + start, 400});
    Frames(1);
    fingers.TouchMove(2, {500 + end, 400});
    Frames(1);
    engine::Vector3 scale = picture->localScale();
    fingers.TouchEnd(1, {500, 400});
    fingers.TouchEnd(2, {500 + end, 400});
    Frames(1);
    return scale;
  };
  // 400 / 200 doubles the scale of 1, and z must follow along with x.
  engine::Vector3 doubled = pinchFrom(200, 400);
  EXPECT_NEAR(doubled.x, 2, 1e-4f);
  EXPECT_NEAR(doubled.z, 2, 1e-4f);
  // 900 / 100 would give (9, 9, 9), a vector about 15.6 long. The limit of 7 applies to the length
  // of the vector, not to each axis.
  engine::Vector3 far = pinchFrom(100, 900);
  EXPECT_NEAR(far.Magnitude(), 7, 1e-3f) << "at most a scale vector of length 7";
  // 200 / 400 would halve the picture, but the scale is held at 1.
  EXPECT_EQ(pinchFrom(400, 200), engine::Vector3(1, 1, 1)) << "never below its own size";
  // Fingers that begin at one point give no proportion: the scale stays.
  picture->SetLocalScale({1.5f, 1.5f, 1.5f});
  // The starting distance is 0, so 300 / 0 has no usable value. Beginning at 1.5 instead of 1 also
  // reveals a fallback to the smallest scale, which would otherwise look like no change.
  fingers.TouchBegin(1, {500, 400});
  fingers.TouchBegin(2, {500, 400});
  Frames(1);
  fingers.TouchMove(2, {800, 400});
  Frames(1);
  EXPECT_EQ(picture->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
}

}  // namespace
}  // namespace screentest
