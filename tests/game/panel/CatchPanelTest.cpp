// The catch panel: what a landed fish is worth in experience and stars, the one action it offers at a time,
// keeping into a keep net (the net's list, the totals, the personal record), releasing and dropping, and a
// panel that has been used.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MessageBox.h"
#include "game/core/OnlineLinks.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/PlayerHeader.h"
#include "game/settings/SettingsManager.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace paneltest {
namespace {

TEST(CatchScoreTest, ExperienceRoundsHalvesToEvenAndAddsOne) {
  struct Case {
    float expPerKg, weight;
    int experience;
  };
  // The weight times the rate is rounded first and the one is added after. 1 * 2.5 = 2.5 goes to
  // the even 2 and gives 3, while 3.5 goes to the even 4 and gives 5; rounding halves up would
  // give 4 for the first. A weight of 0 still earns 1.
  const Case cases[] = {{10, 1.5f, 16}, {1, 2.5f, 3}, {1, 3.5f, 5}, {60, 0.1f, 7}, {30, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(FishInfoPanel::CatchExperience(c.expPerKg, c.weight), c.experience) << c.weight;
}

TEST(CatchScoreTest, StarsAgainstTheSpeciesLargestStayInsideThePictures) {
  struct Case {
    const char* name;
    float weight, maxWeight;
    size_t pictures;
    int stars;
  };
  // The count is weight / maxWeight * pictures, rounded with halves to even and kept between 0 and
  // the number of pictures, so it can't ask for a star that has no picture. 3 / 2 * 3 = 4.5 is
  // held to 3, and -1 / 2 * 5 = -2.5 is held to 0. A largest weight of 0 can't be divided by and
  // has an answer of its own, 1 here.
  const Case cases[] = {
      {"half the largest", 1, 2, 5, 2},        // 2.5 goes to the even 2
      {"three quarters", 1.5f, 2, 5, 4},       // 3.75
      {"nine tenths", 1.8f, 2, 5, 4},          // 4.5 goes to 4
      {"nineteen twentieths", 1.9f, 2, 5, 5},  // 4.75
      {"above the largest", 3, 2, 5, 5},
      {"a tiny fish", 0.05f, 2, 5, 0},
      {"a species whose largest is 0", 0.4f, 0, 5, 1},
      {"three pictures", 3, 2, 3, 3},
      {"no pictures", 1, 2, 0, 0},
      {"a weight below 0", -1, 2, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FishInfoPanel::StarCount(c.weight, c.maxWeight, c.pictures), c.stars) << c.name;
}

class CatchPanelTest : public PanelLocationTest {
 protected:
  void SetUp() override {
    PanelLocationTest::SetUp();
    FillFloatSet(0);
    gamePanel->SelectPlayerSet(0);
    ASSERT_NE(RiggedRod(), nullptr);
    net = records->GetAllPlayerItemsInEquipmentByType(Kind::FishNet).empty()
              ? nullptr
              : records->GetAllPlayerItemsInEquipmentByType(Kind::FishNet).front();
    ASSERT_NE(net, nullptr) << "a new player owns a 10 kg keep net";
    netObject = engine::GameObject::Create("KeepNet");
    netObject->transform()->SetPosition({2, 0, 2});
  }
  // A catch panel of the real template for a fish, as the panel makes it.
  FishInfoPanel* Catch(FishController* fish) {
    engine::GameObject* g = engine::Instantiate("UI/Panel/CatchPanel", gamePanel->transform());
    EXPECT_NE(g, nullptr);
    auto* catchPanel = g->GetComponent<FishInfoPanel>();
    // Setup does more than fill in texts: the personal record is already updated when it returns,
    // before a button is pressed. Tests of later actions therefore take their starting totals
    // after this call.
    catchPanel->Setup(fish, Controller(), gamePanel);
    return catchPanel;
  }
  static bool Offers(FishInfoPanel* p, size_t option) { return p->OptionButton[option]->gameObject()->activeSelf(); }
  // The one option shown, or -1.
  static int Offered(FishInfoPanel* p) {
    // None shown and several shown both give -1, so a test that expects one option also proves
    // that the other two are hidden.
    int shown = -1, count = 0;
    for (size_t i = 0; i < 3; ++i)
      if (Offers(p, i)) shown = static_cast<int>(i), ++count;
    return count == 1 ? shown : -1;
  }

  std::shared_ptr<PlayerDataManager::PlayerItem> net;
  engine::GameObject* netObject = nullptr;
};

TEST_F(CatchPanelTest, TheCatchShowsItsSpeciesSizeAndWorthAndIsScoredWithStars) {
  FishInfoPanel* panel = Catch(StillFish(1.0f, {0, 1, 4}));  // half of a roach's 2 kg
  EXPECT_EQ(panel->fishNameText->text(), "Roach");
  EXPECT_EQ(panel->fishWeightText->displayedText(), "Weight: 1.00 kg");
  EXPECT_NE(panel->fishLenghtText->displayedText().find("Length: "), std::string::npos);
  // 60 per kg * 1.0 kg = 60, plus the one added after rounding.
  EXPECT_EQ(panel->fishExpText->displayedText(), "Experience: 61");
  ASSERT_NE(panel->catchFish, nullptr);
  EXPECT_EQ(panel->catchFish->fishName, "Roach");
  EXPECT_FLOAT_EQ(panel->catchFish->weight, 1.0f);
  EXPECT_GT(panel->catchFish->length, 0);
  Frames(1);
  auto* keepLabel = panel->OptionButton[FishInfoPanel::kKeep]->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
  EXPECT_EQ(keepLabel->text(), "Keep net");

  // The showing animation starts the stars one after another.
  Frames(60);
  int lit = 0;
  for (auto& star : panel->starImage) lit += star->enabled() ? 1 : 0;
  // 1 / 2 * 5 = 2.5 stars, which goes to the even 2. The sound counts below must agree: one clip
  // for each lit star, and no bonus clip for a score under the full five.
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(Played(GameSounds::Clips::GetStar), 2);
  EXPECT_EQ(Played(GameSounds::Clips::BonusStar), 0);
}

// The units are chosen with the buttons of the settings' gameplay page, and the next catch reads in them.
TEST_F(CatchPanelTest, TheNextCatchReadsInTheUnitsChosenOnTheSettingsPage) {
  engine::GameObject* canvas = engine::GameObject::Create("MenuCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::CanvasGroup>();
  engine::GameObject* container = engine::GameObject::Create("SettingsContainer");
  container->AddComponent<engine::ui::RectTransform>();
  container->transform()->SetParent(canvas->transform(), false);
  container->SetActive(false);
  engine::GameObject* screen = engine::Instantiate("UI/Settings/SettingsScreen", container->transform());
  ASSERT_NE(screen, nullptr);
  container->SetActive(true);
  Frames(1);
  screen->GetComponent<Ostrel::settings::SettingsManager>()->SelectCategory(1);
  auto press = [&](const std::string& row, int button) {
    engine::Transform* t = screen->transform()->Find("Pages/GameplayPage/" + row + "/Button" + std::to_string(button));
    ASSERT_NE(t, nullptr) << row << button;
    t->gameObject()->GetComponent<engine::ui::Button>()->Press();
  };
  struct Case {
    int weightButton, lengthButton;
    const char* weight;
    float perCm;
    const char* lengthUnit;
  };
  // The choice carries over from one case to the next, so the last case goes back to kilograms and
  // centimetres and shows that switching works in both directions. 1 kg is 2.2046 lb, shown as
  // 2.20.
  for (const Case& c : {Case{1, 1, "Weight: 2.20 lb", 1 / 2.54f, "inch"}, Case{1, 2, "Weight: 2.20 lb", 0.0328f, "ft"},
                        Case{0, 0, "Weight: 1.00 kg", 1, "cm"}}) {
    SCOPED_TRACE(c.weight + std::string(" ") + c.lengthUnit);
    press("WeightUnit", c.weightButton);
    press("LenghtUnit", c.lengthButton);
    FishInfoPanel* panel = Catch(StillFish(1.0f, {0, 1, 4}));
    EXPECT_EQ(panel->fishWeightText->displayedText(), c.weight);
    // "Length: <number> <unit>": the number is the fish's length in centimetres by the unit's factor.
    const std::string length = panel->fishLenghtText->displayedText();
    const std::string unit = std::string(" ") + c.lengthUnit;
    ASSERT_EQ(length.rfind("Length: ", 0), 0u) << length;
    // Without this the subtraction of the two unsigned sizes below could wrap round and make
    // substr throw.
    ASSERT_GT(length.size(), unit.size());
    EXPECT_EQ(length.substr(length.size() - unit.size()), unit) << length;
    // The eight characters of the prefix are skipped and stof stops at the space before the unit.
    // The tolerance covers a number shown to hundredths, which may differ from the exact product
    // by up to 0.01.
    EXPECT_NEAR(std::stof(length.substr(8)), panel->catchFish->length * c.perCm, 0.011f) << length;
    engine::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(CatchPanelTest, AFishOfTheLargestSizeGetsTheBonusStars) {
  // 1.95 / 2 * 5 = 4.875 rounds to all five stars, though the fish is still under the species' 2
  // kg. A full score is what brings the bonus: one more clip for each star, and the maximum
  // colour.
  FishInfoPanel* panel = Catch(StillFish(1.95f, {0, 1, 4}));
  Frames(90);
  EXPECT_EQ(Played(GameSounds::Clips::GetStar), 5);
  EXPECT_EQ(Played(GameSounds::Clips::BonusStar), 5);
  EXPECT_EQ(panel->starImage[4]->color(), panel->maxStarColor);
}

TEST_F(CatchPanelTest, OneActionIsOfferedAtATimeByWhereTheFishIs) {
  FishController* fish = StillFish(0.5f, {0, 1, 4});  // over the water
  FishInfoPanel* panel = Catch(fish);
  Frames(2);
  EXPECT_EQ(Offered(panel), static_cast<int>(FishInfoPanel::kRelease));
  panel->IsFishNet(net, netObject->transform());
  Frames(2);
  EXPECT_EQ(Offered(panel), static_cast<int>(FishInfoPanel::kKeep)) << "walking into a net's reach";
  // Leaving the net's reach first makes the ground under the fish the only thing that decides
  // between release and drop.
  panel->IsFishNet(nullptr, nullptr);
  fish->transform()->SetPosition({0, 1.5f, -4});  // over the bank
  Frames(2);
  EXPECT_EQ(Offered(panel), static_cast<int>(FishInfoPanel::kDrop));
  StartTutorial(12);
  Frames(2);
  EXPECT_EQ(Offered(panel), -1) << "the tutorial never drops a fish on the bank";
  // Offered gives -1 for several options as well as for none, so the drop button is checked by
  // itself.
  EXPECT_FALSE(Offers(panel, FishInfoPanel::kDrop));
}

TEST_F(CatchPanelTest, KeepingPutsTheFishIntoTheNetAndTheTotalsAndAUsedPanelTakesNoOtherAction) {
  // The state of a landed fish is set by hand: it hangs in the left hand, the rod names it as its
  // fish, its stage is Get and the mode is GetFish. SetFishToHandHeld then moves on to FishHeld,
  // and on the next frame the game panel makes its own catch panel, so this test works on that one
  // and not on one from Catch.
  FishController* fish = StillFish(0.4f, {0, 1, 4});
  fish->SetEnabled(true);
  fish->transform()->SetParent(angler->GetLeftHandContiner(), false);
  Controller()->fishingMode = FishingMode::GetFish;
  angler->assignRod->currentFish = fish;
  fish->fishStage = Stage::Get;
  Controller()->SetFishToHandHeld();
  ASSERT_EQ(Controller()->fishingMode, FishingMode::FishHeld);
  Frames(1);
  FishInfoPanel* panel = gamePanel->GetCurrentFishPanel();
  ASSERT_NE(panel, nullptr) << "the panel hosts a catch panel while a fish is held";
  panel->IsFishNet(net, netObject->transform());
  Frames(2);
  int exp = profile->playerExp, total = profile->totalFish;
  float totalWeight = profile->totalFishWeight;

  panel->PutToFishNetButton();
  ASSERT_EQ(net->CatchFishList.size(), 1u);
  EXPECT_EQ(net->CatchFishList[0], panel->catchFish);
  EXPECT_EQ(profile->totalFish, total + 1);
  EXPECT_FLOAT_EQ(profile->totalFishWeight, totalWeight + 0.4f);
  // 60 * 0.4 = 24, plus 1, is 25. Comparing the plain sum works only while no level is gained,
  // because a level up takes its threshold out of playerExp.
  EXPECT_EQ(profile->playerExp, exp + FishInfoPanel::CatchExperience(60, 0.4f));
  EXPECT_EQ(Controller()->fishingMode, FishingMode::PutFishToNet);

  // A used panel takes no second action, whatever shows.
  panel->PutToFishNetButton();
  panel->GoAwayButton();
  panel->DropButton();
  EXPECT_EQ(net->CatchFishList.size(), 1u);
  EXPECT_EQ(profile->totalFish, total + 1);
  EXPECT_EQ(profile->playerExp, exp + FishInfoPanel::CatchExperience(60, 0.4f));
  EXPECT_EQ(Controller()->fishingMode, FishingMode::PutFishToNet);

  // The header comes a second after the catch panel; both go when the fish has gone.
  Frames(60);
  ASSERT_NE(gamePanel->currentPlayerHeader.get(), nullptr);
  Controller()->SetIdle();
  Frames(40);
  EXPECT_EQ(gamePanel->GetCurrentFishPanel(), nullptr);
  EXPECT_EQ(gamePanel->currentPlayerHeader.get(), nullptr);
}

TEST_F(CatchPanelTest, AFullNetRefusesTheFishAndThePanelKeepsOffering) {
  auto nine = std::make_shared<PlayerDataManager::CatchFish>();
  // The net holds 10 kg. With 9 kg inside, 1.01 kg makes 10.01 and is refused, while 1.0 kg makes
  // exactly 10 and is accepted, so the limit is inclusive.
  nine->weight = 9;
  net->AddCatchFish(nine);
  FishInfoPanel* heavy = Catch(StillFish(1.01f, {0, 1, 4}));
  heavy->IsFishNet(net, netObject->transform());
  Frames(2);
  heavy->PutToFishNetButton();
  EXPECT_EQ(net->CatchFishList.size(), 1u);
  // The used mark must stay unset on a refusal; once set, the panel would ignore a release or
  // another net as well.
  EXPECT_FALSE(heavy->isButtonPressed);
  EXPECT_EQ(Offered(heavy), static_cast<int>(FishInfoPanel::kKeep));
  ASSERT_NE(GameManager::Instance()->currentMessageBox.get(), nullptr);
  EXPECT_EQ(GameManager::Instance()->currentMessageBox->text(), GameManager::GetTranslateText("FISHNET_ISFULL"));

  FishInfoPanel* fits = Catch(StillFish(1.0f, {0, 1, 4}));
  fits->IsFishNet(net, netObject->transform());
  Frames(2);
  fits->PutToFishNetButton();
  EXPECT_EQ(net->CatchFishList.size(), 2u) << "exactly the capacity fits";
}

TEST_F(CatchPanelTest, ThePersonalRecordChangesOnlyForAHeavierFish) {
  Catch(StillFish(0.8f, {0, 1, 4}));
  auto record = [&] {
    for (auto& r : records->GetPlayerPersonalFishRecords())
      if (r->fishName == "Roach") return r->weight;
    return 0.0f;
  };
  EXPECT_FLOAT_EQ(record(), 0.8f);
  Catch(StillFish(0.5f, {0, 1, 4}));
  EXPECT_FLOAT_EQ(record(), 0.8f);
  Catch(StillFish(0.8f, {0, 1, 4}));
  EXPECT_FLOAT_EQ(record(), 0.8f);
  Catch(StillFish(1.2f, {0, 1, 4}));
  EXPECT_FLOAT_EQ(record(), 1.2f);
  EXPECT_EQ(records->GetPlayerPersonalFishRecords().size(), 1u);
}

// The online services as the catch panel reports to them.
class ServerStandIn : public engine::Component, public ServerLink, public CatchReportLink {
 public:
  void CollectPlayerMessagesSystem(int) override {}
  void SendPlayerDataServer() override {}
  void GetPlayerMessagesSystem() override {}
  void SendFishToServer(const PlayerDataManager::CatchFish& fish) override { kept.push_back(fish.weight); }
  std::vector<float> kept;
};
class TournamentStandIn : public engine::Component, public TournamentPanelLink {
 public:
  void SendFishTournament(const PlayerDataManager::CatchFish& fish) override { landed.push_back(fish.weight); }
  void AddPlayerFishCaught(const ServerDataStructures::ServerMessage&) override {}
  std::vector<float> landed;
};

TEST_F(CatchPanelTest, EveryLandedFishCountsInTheTournamentAndAKeptOneIsReportedAsACatch) {
  auto* server = engine::GameObject::Create("Server")->AddComponent<ServerStandIn>();
  auto* tournament = engine::GameObject::Create("Tournament")->AddComponent<TournamentStandIn>();
  // Both links are registered before the first catch, so no report can go out unheard. Given an
  // argument, the tournament accessor on the next line registers it.
  GameManager::Instance()->SetServerLink(server);
  GameManager::Instance()->GetSetTournamentInGamePanel(tournament);
  FishInfoPanel* released = Catch(StillFish(0.6f, {0, 1, 4}));
  Frames(2);
  released->GoAwayButton();
  FishInfoPanel* kept = Catch(StillFish(0.7f, {0, 1, 4}));
  kept->IsFishNet(net, netObject->transform());
  Frames(2);
  kept->PutToFishNetButton();
  // The released 0.6 kg fish and the kept 0.7 kg one both reach the tournament, in landing order
  // and once each; the server hears only of the second. The floats are compared exactly, so the
  // weights must be passed on without arithmetic.
  EXPECT_EQ(tournament->landed, (std::vector<float>{0.6f, 0.7f}));
  EXPECT_EQ(server->kept, (std::vector<float>{0.7f}));
}

TEST_F(CatchPanelTest, ReleasingPaysTwiceAndTheTutorialsHoldingLessonRefusesIt) {
  StartTutorial(12);
  FishInfoPanel* panel = Catch(StillFish(0.5f, {0, 1, 4}, "Perch"));  // 60 per kg: worth 31
  Frames(2);
  int exp = profile->playerExp;
  panel->GoAwayButton();
  // The refused press must not mark the panel as used, as the same panel has to release the fish
  // once the tutorial is gone.
  EXPECT_FALSE(panel->isButtonPressed);
  EXPECT_EQ(profile->playerExp, exp);

  GameManager::Instance()->SetTutorialManager(nullptr);
  Frames(2);
  panel->GoAwayButton();
  EXPECT_TRUE(panel->isButtonPressed);
  // 60 * 0.5 = 30, plus 1, is 31, and it is the finished 31 that is doubled: 62, where doubling
  // before the one is added would give 61.
  EXPECT_EQ(profile->playerExp - exp, 2 * 31);
}

}  // namespace
}  // namespace paneltest
