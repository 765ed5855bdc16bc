// A quick tournament against the live test server, as the screens play it: the card's join pays the fee
// once, a landed fish is reported, another participant's catch shows, the tournament ends, the results show
// the split among those who took part, and the prize is paid once however often collect is pressed.
#include "tests/game/online/OnlineFixture.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Time.h"
#include "game/core/Fish.h"
#include "game/core/OnlineLinks.h"
#include "game/core/QuickMessagePopup.h"
#include "game/online/ParticipantCaughtFishItem.h"
#include "game/online/RankingsManager.h"
#include "game/online/ScreenTabs.h"
#include "game/online/TournamentDonePanel.h"
#include "game/online/TournamentInGamePanel.h"
#include "game/online/TournamentPanel.h"
#include "game/shop/BuyButton.h"
#include "game/panel/SoundsManagerUI.h"
#include "engine/ui/Button.h"

namespace onlinetest {
namespace {

using engine::Json;
using namespace Ostrel::tournaments;

// Another player, on a socket of its own.
struct Rival {
  // The rival has no game loop to drive its socket, so the test's waits call Pump() on this client
  // themselves.
  engine::SocketIOClient client;
  bool logged = false;
  explicit Rival(const std::string& url) : client(engine::SocketIOSettings{.url = url}) {
    // The handler keeps a pointer to this object, so a Rival must stay where it was built while
    // its client lives. It is registered before Connect() so that no early answer is missed.
    client.On("LOGIN_RESPONSE", [this](const std::string&) { logged = true; });
    client.Connect();
  }
};

class TournamentFlowTest : public OnlineTest {
 protected:
  // The search takes in objects that are switched off, so a card can be found whatever tab is
  // showing. It returns null when no card has the type.
  TournamentPanel* Card(GameManager::TournamentTypes type) {
    for (auto* c : engine::FindObjectsOfType<TournamentPanel>(true))
      if (c->tournamentType == type) return c;
    return nullptr;
  }
  // Every join button is a BuyButton, so the owner has to be matched as well as the coin kind;
  // otherwise the button of another card could be returned. Buttons that are switched off are
  // found too, which the gold tournament test relies on.
  BuyButton* JoinButton(TournamentPanel* card, GameManager::CoinsType kind) {
    for (auto* b : engine::FindObjectsOfType<BuyButton>(true))
      if (b->tournamentPanel.get() == card->gameObject() && b->buyType == kind) return b;
    return nullptr;
  }
  bool OpenScreen(const std::string& name) {
    hub->LoadScene(name);
    // Checking the scene's name as well as the open state keeps a different screen that is already
    // open from ending the wait.
    return Until([&] { return hub->IsScreenOpen() && hub->addectiveScene.name() == name; });
  }
  // The collection id of the prize notice queued or showing; 0 with none.
  int PrizeOffered() const {
    // A prize may still be waiting in the queue or already be on show, so both places are
    // searched, the queue first. The zero returned for neither lets callers wait for a nonzero id.
    for (const auto& item : hub->quickMessageStack)
      if (item.styleIndex == 7 && item.serverMessage) return item.serverMessage->collectMessageId;
    if (QuickMessagePopup* shown = hub->currentQuickMessage.get())
      if (shown->serverMessage && shown->serverMessage->messageType == "TOURNAMENT_PRIZE")
        return shown->serverMessage->collectMessageId;
    return 0;
  }
  PlayerDataManager::CatchFish Catch(int species, float kg) {
    // The species index is checked by at(), which throws when it is out of range. Only species and
    // weight matter to these tests; the other values are fixed.
    return PlayerDataManager::CatchFish(*hub->GameFish.at(static_cast<size_t>(species)), kg, 40, "Poland",
                                        "Willow Pond", "", -1);
  }
};

TEST_F(TournamentFlowTest, AQuickTournamentFromJoinToThePrize) {
  ASSERT_TRUE(LoggedIn());
  Json started = Control({{"cmd", "startTournament"},
                          {"type", "QUICK"},
                          {"fields", {{"ENTRY_FEE", 100}, {"GOAL_INDEX", 2}, {"COUNTRY_NAME", "Poland"},
                                      {"LOCATION_INDEX", 0}, {"secondsLeft", 120}}}});
  int id = started["tournament"]["ID"];
  // The balance to follow: 500 less the fee of 100 is 400, and the winner's 160 makes it 560.
  profile->playerSilverCoins = 500;

  // The card of the quick tab: the fee button and the gold button, and no one yet in the standings.
  ASSERT_TRUE(OpenScreen("Tournaments"));
  auto* tabs = engine::FindObjectOfType<TournamentsManager>();
  ASSERT_NE(tabs, nullptr);
  tabs->SelectCategory(1);
  TournamentPanel* card = Card(GameManager::TournamentTypes::QUICK);
  ASSERT_NE(card, nullptr);
  // The card gets its data from the server some time after the screen opens. Waiting for this very
  // ID keeps the test from going on with another tournament's data.
  ASSERT_TRUE(Until([&] { return card->currentTournamentData && card->currentTournamentData->ID == id; }));
  BuyButton* silver = JoinButton(card, GameManager::CoinsType::Silver);
  ASSERT_NE(silver, nullptr);
  EXPECT_TRUE(silver->gameObject()->activeSelf());
  EXPECT_EQ(silver->coinsValue, 100);
  // The pool grows with the participants, so it is zero before the first join even though a fee is
  // set.
  EXPECT_EQ(card->tournamentPrizepoolText->text(), "0");

  // Joined once: the fee is taken when the server confirms, and a second press takes nothing.
  silver->Buy();
  ASSERT_TRUE(Until([&] { return profile->playerSilverCoins == 400; }));
  silver->Buy();
  // The balance is already 400 at this point, so checking it at once would prove nothing. The test
  // first waits for the server's refusal to be logged, then gives the game a moment to act on it.
  ASSERT_TRUE(Until([&] { return Logged("PLAYER_IS_ALLREADY_EXIST_ON_TOURNAMENT_JOIN"); }));
  For(0.2);
  EXPECT_EQ(profile->playerSilverCoins, 400);
  // The join buttons follow the standings and not the payment, so the card has to learn of the
  // join from the server before they can be checked.
  ASSERT_TRUE(Until([&] { return card->standings.Joined(); }, 8));
  EXPECT_FALSE(silver->gameObject()->activeSelf()) << "a player who has joined sees no join buttons";
  EXPECT_TRUE(card->enterButton->activeSelf());

  // A rival joins too.
  Rival rival(server.Url());
  ASSERT_TRUE(Until([&] { rival.client.Pump(); return rival.client.IsConnected(); }));
  // The name contains markup on purpose: the catch notice further down must show it escaped. The
  // login has to be answered before the rival joins.
  rival.client.Emit("PLAYER_CONNECT", Json{{"playerId", "rival"}, {"playerName", "<b>Rival</b>"}, {"countryCode", "DE"},
                                           {"playerToken", "the-rivals-own-token-01"}}.dump());
  ASSERT_TRUE(Until([&] { rival.client.Pump(); return rival.logged; }));
  // The rival pays the same 100 as the player, which brings the pool to 200 for the split checked
  // at the end.
  rival.client.Emit("PLAYER_JOIN_TOURNAMENT_DATA", Json{{"tournamentId", id}, {"playerId", "rival"}, {"coinTypeIndex", 0},
                                                        {"joinPrize", 100}}.dump());

  // Into the location: the in-game panel reports what the player lands, and shows the rival's catch.
  hub->currentTournament = *card->currentTournamentData;
  hub->UnloadAddectiveScene();
  ASSERT_TRUE(Until([&] { return !hub->IsScreenOpen() && engine::Time::timeScale() == 1.0f; }));
  engine::GameObject* panelObject = engine::Instantiate("UI/Tournaments/TournamentInGamePanel");
  ASSERT_NE(panelObject, nullptr);
  auto* panel = panelObject->GetComponent<TournamentInGamePanel>();
  // The panel makes itself known to the hub some time after it is created. The catch is reported
  // only once the hub has it.
  ASSERT_TRUE(Until([&] { return hub->GetSetTournamentInGamePanel() == panel; }));
  // The player's 2 kg against the rival's 1 kg decides the order of the standings, and with it who
  // gets the larger share.
  OnlineLinks::ReportTournamentFish(Catch(3, 2.0f));
  rival.client.Emit("PLAYER_CAUGHT_TOURNAMENT_FISH", Json{{"tournamentId", id}, {"playerId", "rival"}, {"fishId", 1},
                                                          {"fishWeight", 1.0}, {"goalIndex", 2}, {"catchId", "r1"}}.dump());
  ASSERT_TRUE(Until([&] { return panel->currentShowParticipantCaughtFish.get() != nullptr; }));
  // The notice is read as soon as it appears, before more game time runs, since the panel holds
  // only the one it is showing at the moment.
  auto* notice = panel->currentShowParticipantCaughtFish.get();
  EXPECT_EQ(notice->playerShowTextFlag->playerNameText->text(), "&lt;b>Rival&lt;/b>") << "a name shows as written";
  EXPECT_EQ(notice->fishWeight->text(), "1.00 kg");
  // Lets the panel refresh its standings from the server, so that both catches are counted before
  // the rows are compared.
  GameSeconds(3.5);
  ASSERT_EQ(panel->standings.rows.size(), 2u);
  EXPECT_EQ(panel->standings.rows[0]->participantData.PLAYER_ID, manager->GetPlayerId());
  EXPECT_EQ(panel->standings.rows[0]->valueText->text(), "2.00 kg");

  // The last minute, then the end: at the next refresh the results show the split of 200 between the two.
  Control({{"cmd", "advance"}, {"seconds", 70}});
  GameSeconds(3.5);
  ASSERT_LE(panel->tournamentData.SecondsLeft(), 60);
  Control({{"cmd", "endTournament"}, {"type", "QUICK"}});
  ASSERT_TRUE(Until([&] { return hub->GetSetTournamentDonePanel() != nullptr; }, 10));
  // The hub hands the panel out under a more general type, so the cast also checks that the
  // results really are this kind of panel.
  auto* done = dynamic_cast<TournamentDonePanel*>(hub->GetSetTournamentDonePanel());
  ASSERT_NE(done, nullptr);
  For(0.1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the results stop the clock";
  // Two took part, so the shares are 0.8 and 0.2: 200 * 0.8 = 160 and 200 * 0.2 = 40.
  EXPECT_EQ(done->tournamentPrizesText[0]->text(), "160");
  EXPECT_EQ(done->tournamentPrizesText[1]->text(), "40");
  EXPECT_EQ(done->tournamentPrizesText[2]->text(), "") << "no share for a place nobody took";
  done->CloseTap();
  ASSERT_TRUE(Until([&] { return hub->GetSetTournamentDonePanel() == nullptr; }));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // The prize: one notice, paid once however often collect is pressed.
  manager->GetPlayerMessagesSystem();
  ASSERT_TRUE(Until([&] { return PrizeOffered() != 0; }));
  // The id is kept in a variable so that both collect calls below name the same prize, even if the
  // first one changes what is on offer.
  int prizeId = PrizeOffered();
  manager->CollectPlayerMessagesSystem(prizeId);
  // Sent straight after the first, with no wait between them, so the second request goes out
  // before the first answer has been handled.
  manager->CollectPlayerMessagesSystem(prizeId);
  ASSERT_TRUE(Until([&] { return profile->playerSilverCoins == 560; }));
  manager->GetPlayerMessagesSystem();  // the server lists it no more
  For(0.3);
  EXPECT_EQ(profile->playerSilverCoins, 560);
  // The balance shows only the client's side. The server's own list of payments confirms that a
  // single prize of 160 went out.
  Json paid = Control({{"cmd", "paidPrizes"}})["paid"];
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["amount"], 160);
}

TEST_F(TournamentFlowTest, AGoldTournamentsPoolAndPrizeAreInGold) {
  ASSERT_TRUE(LoggedIn());
  // COIN_TYPE 1 makes this a gold tournament with a fee of 2. The player is its only participant
  // and so gets the whole pool back: 5 - 2 = 3, then 3 + 2 = 5.
  Control({{"cmd", "startTournament"}, {"type", "DAILY"}, {"fields", {{"ENTRY_FEE", 2}, {"COIN_TYPE", 1}}}});
  profile->playerGoldCoins = 5;
  ASSERT_TRUE(OpenScreen("Tournaments"));
  TournamentPanel* card = Card(GameManager::TournamentTypes::DAILY);
  ASSERT_TRUE(Until([&] { return card->currentTournamentData.has_value(); }));
  // In a gold tournament the silver button still exists but is switched off, so it is looked up
  // and its state checked.
  EXPECT_FALSE(JoinButton(card, GameManager::CoinsType::Silver)->gameObject()->activeSelf());
  BuyButton* gold = JoinButton(card, GameManager::CoinsType::Gold);
  EXPECT_EQ(gold->coinsValue, 2);
  gold->Buy();
  ASSERT_TRUE(Until([&] { return profile->playerGoldCoins == 3; }));
  Control({{"cmd", "endTournament"}, {"type", "DAILY"}});
  manager->GetPlayerMessagesSystem();
  ASSERT_TRUE(Until([&] { return PrizeOffered() != 0; }));
  manager->CollectPlayerMessagesSystem(PrizeOffered());
  ASSERT_TRUE(Until([&] { return profile->playerGoldCoins == 5; }));
  // The silver balance is untouched by both the fee and the prize, so neither was booked in the
  // wrong coin.
  EXPECT_EQ(profile->playerSilverCoins, 0);
}

// The card's join buttons are the shop's buy buttons: without the country's licence the fee's join is locked
// and the one-gold-coin join stays open; a VIP account may take either.
TEST_F(TournamentFlowTest, WithoutTheCountrysLicenceOnlyTheGoldJoinIsOpen) {
  ASSERT_TRUE(LoggedIn());
  Json started = Control({{"cmd", "startTournament"},
                          {"type", "QUICK"},
                          {"fields", {{"ENTRY_FEE", 100}, {"COUNTRY_NAME", "Germany"}, {"LOCATION_INDEX", 0},
                                      {"secondsLeft", 600}}}});
  // The test only means something if the player really lacks this licence, so it stops here
  // otherwise.
  ASSERT_FALSE(records->CheckLicence("Germany"));
  profile->playerSilverCoins = 500;
  // Exactly one gold coin, the price of the gold join, so a charge of the right size leaves zero.
  profile->playerGoldCoins = 1;
  ASSERT_TRUE(OpenScreen("Tournaments"));
  engine::FindObjectOfType<TournamentsManager>()->SelectCategory(1);
  TournamentPanel* card = Card(GameManager::TournamentTypes::QUICK);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(Until([&] { return card->currentTournamentData && card->currentTournamentData->ID == started["tournament"]["ID"]; }));
  BuyButton* silver = JoinButton(card, GameManager::CoinsType::Silver);
  BuyButton* gold = JoinButton(card, GameManager::CoinsType::Gold);
  ASSERT_TRUE(silver && gold);
  // A locked button stays visible, so its interactable flag is what tells whether it can be
  // pressed.
  auto pressable = [](BuyButton* b) { return b->gameObject()->GetComponent<engine::ui::Button>()->interactable(); };
  EXPECT_EQ(silver->use(), BuyButton::Use::Tournament);
  EXPECT_NE(card->noLicenceNoticeText->text().find("Germany"), std::string::npos) << card->noLicenceNoticeText->text();
  EXPECT_TRUE(silver->lockImage->gameObject()->activeSelf());
  EXPECT_FALSE(pressable(silver));
  EXPECT_EQ(silver->valueText->text(), "100");
  EXPECT_FALSE(gold->lockImage->gameObject()->activeSelf());
  EXPECT_TRUE(pressable(gold));
  // The gold join costs one coin whatever the silver fee is, here 100.
  EXPECT_EQ(gold->valueText->text(), "1");

  // A VIP account passes the licence test at the next refresh, with no discount on the fee.
  profile->isVipAccount = true;
  // The flag is set straight on the profile, and the button picks it up only when it next
  // refreshes, so its state is awaited and not checked at once.
  ASSERT_TRUE(Until([&] { return pressable(silver); }));
  EXPECT_FALSE(silver->lockImage->gameObject()->activeSelf());
  EXPECT_EQ(card->noLicenceNoticeText->text(), "");
  EXPECT_EQ(silver->coinsValue, 100);

  // The gold join asks the server with one gold coin, taken once the server confirms it.
  gold->Buy();
  ASSERT_TRUE(Until([&] { return profile->playerGoldCoins == 0; }));
  // The silver balance would fall to 400 if the gold join also took the fee.
  EXPECT_EQ(profile->playerSilverCoins, 500);
  ASSERT_TRUE(Until([&] { return card->standings.Joined(); }));
}

// Each tab press plays the interface's tab sound through the screen's own sound player.
TEST_F(TournamentFlowTest, ATabPressPlaysTheTabSound) {
  ASSERT_TRUE(OpenScreen("Tournaments"));
  auto* tabs = engine::FindObjectOfType<TournamentsManager>();
  ASSERT_NE(tabs, nullptr);
  SoundsManagerUI* sounds = tabs->soundsManagerUI.get();
  ASSERT_NE(sounds, nullptr) << "the screen carries its sound player";
  std::vector<std::pair<GameSounds::Clips, float>> played;
  // The callback records each clip with its volume in the local list, so the test can compare the
  // exact sounds and their order.
  sounds->onPlayed = [&](GameSounds::Clips clip, float volume) { played.emplace_back(clip, volume); };
  tabs->SelectCategory(1);
  tabs->SelectCategory(0);
  // The parentheses ask for two equal entries, one for each of the tab presses above.
  const std::vector<std::pair<GameSounds::Clips, float>> expected(2, {GameSounds::Clips::TabClick, 0.2f});
  EXPECT_EQ(played, expected);
  EXPECT_TRUE(sounds->audioSource->isPlaying());
}

TEST_F(TournamentFlowTest, RankingsAndRecordsScreensFillFromTheServer) {
  ASSERT_TRUE(LoggedIn());
  std::string me = manager->GetPlayerId();
  Control({{"cmd", "setPlayer"}, {"playerId", "pro"}, {"fields", {{"playerName", "Pro"}, {"countryCode", "de"}, {"totalFish", 40}, {"totalFishWeight", 100}}}});
  // The player's average is 3 / 4 = 0.75 against 100 / 40 = 2.5 for the other. The other leads in
  // count, weight and average alike, so the expected order is clear.
  Control({{"cmd", "setPlayer"}, {"playerId", me}, {"fields", {{"totalFish", 4}, {"totalFishWeight", 3}}}});
  Control({{"cmd", "setRecord"}, {"record", {{"PLAYER_ID", "pro"}, {"PLAYER_NAME", "Pro"}, {"COUNTRY_CODE", "de"}, {"FISH_ID", 3},
                                             {"FISH_WEIGHT", 5.5}, {"COUNTRY_NAME", "Poland"}, {"LOCATION_NAME", "Willow Pond"},
                                             {"BAIT_UNIQUEID", ""}, {"TIME", 1709802330}}}});
  // No species 999 exists in the game. The record must be skipped with a log entry and must not
  // stop the valid one from showing, so two stored records give one row.
  Control({{"cmd", "setRecord"}, {"record", {{"PLAYER_ID", "pro"}, {"FISH_ID", 999}, {"FISH_WEIGHT", 9}}}});
  ASSERT_TRUE(OpenScreen("Rankings"));
  auto* tabs = engine::FindObjectOfType<Ostrel::rankings::RankingsManager>();
  tabs->SelectCategory(1);
  // This local hides the fixture's own records member for the rest of the test.
  auto* records = engine::FindObjectOfType<Ostrel::rankings::GlobalRecords>();
  ASSERT_TRUE(Until([&] { return records->container->childCount() == 1; }));
  auto* row = records->container->children()[0]->gameObject()->GetComponent<Ostrel::rankings::PersonalRecordItem>();
  EXPECT_EQ(row->fishWeightText->text(), "5.50 kg");
  EXPECT_EQ(row->playerShowNameAndFlag->playerNameText->text(), "Pro");
  EXPECT_TRUE(Logged("species 999 is not in the game"));

  tabs->SelectCategory(2);
  auto* ranking = engine::FindObjectOfType<Ostrel::rankings::GlobalRanking>();
  // The rows arrive from the server after the tab is chosen. Both must be there before rowOf
  // indexes them, since it does no range check.
  ASSERT_TRUE(Until([&] { return ranking->container->childCount() == 2; }));
  auto rowOf = [&](size_t i) {
    return ranking->container->children()[i]->gameObject()->GetComponent<Ostrel::rankings::GlobalRankingItem>();
  };
  EXPECT_EQ(rowOf(0)->PositionNoText->text(), "1");
  EXPECT_EQ(rowOf(0)->SummaryText->text(), "2.5");
  EXPECT_EQ(rowOf(1)->PositionNoText->text(), "2");
  // Row 1 is the player's, as the other one leads. The colour is compared with the ranking's own
  // setting, so a change of tint does not break the test.
  EXPECT_EQ(rowOf(1)->background->color(), ranking->isOwnerColor) << "the player's own row is tinted";
}

}  // namespace
}  // namespace onlinetest
