// The hub's dispatch of server messages and the small rules of the tournament results and the ranking.
#include "tests/game/core/GameCoreFixture.h"

#include "game/core/Fish.h"
#include "game/core/PlayerData.h"
#include "game/online/RankingsManager.h"
#include "game/online/TournamentDonePanel.h"

namespace {

using SDS = ServerDataStructures;

// Parameters left out reach the hub as empty strings. The other fields of the message keep their
// defaults, so a case that needs a collection id has to build its message another way.
SDS::ServerMessage Message(std::string type, std::string p1 = "", std::string p2 = "", std::string p3 = "",
                           std::string p4 = "") {
  SDS::ServerMessage m;
  m.messageType = std::move(type);
  m.param1 = std::move(p1);
  m.param2 = std::move(p2);
  m.param3 = std::move(p3);
  m.param4 = std::move(p4);
  return m;
}

class ServerMessageDispatchTest : public gamecoretest::GameCoreTest {};

TEST_F(ServerMessageDispatchTest, ARecordBeatenByAnotherPlayerQueuesItsNotice) {
  // The parameters are the species index, the new weight, the new holder's name and the beaten
  // weight. Weights are shown with two decimals, so "3.9" has to come out as 3.90.
  hub->AddServerMessage(Message("PLAYER_SET_FISH_RECORD_POPUP", "3", "4.25", "<i>Ola</i>", "3.9"));
  ASSERT_EQ(hub->quickMessageStack.size(), 1u);
  const auto& notice = hub->quickMessageStack[0];
  EXPECT_EQ(notice.styleIndex, 5);
  EXPECT_EQ(notice.contentImage, hub->GameFish[3]->icon);
  EXPECT_NE(notice.contentText.find("<color=#00ff00>4.25 kg</color>"), std::string::npos) << notice.contentText;
  EXPECT_NE(notice.contentText.find("<color=#FF7500>3.90 kg</color>"), std::string::npos);
  // Only the opening bracket is escaped, which is enough to keep a name from being read as markup,
  // so the closing ones stay as they are.
  EXPECT_NE(notice.contentText.find("&lt;i>Ola&lt;/i>"), std::string::npos) << "the other player's name shows as written";
}

TEST_F(ServerMessageDispatchTest, MessagesByTypeAndTheirNumbers) {
  struct Case {
    const char* name;
    SDS::ServerMessage message;
    // The expected queue length after this one message. A record notice with an unreadable number
    // queues nothing, while a join with an unusable fee or coin kind still queues its notice.
    size_t notices;
    // The balances expected afterwards, from 100 silver and 10 gold. The gold join leaves 10 - 5 =
    // 5; a fee of -50 must not turn into 150 silver.
    float silver, gold;
  } cases[] = {
      {"a weight with a comma", Message("PLAYER_SET_FISH_RECORD_POPUP", "3", "4,25", "x", "3.9"), 0, 100, 10},
      {"a species id with blanks and an exponent", Message("PLAYER_SET_FISH_RECORD_POPUP", " 3e0 ", "4.25", "x", "3.9"), 1, 100, 10},
      {"a species id that is not whole", Message("PLAYER_SET_FISH_RECORD_POPUP", "3.5", "4.25", "x", "3.9"), 0, 100, 10},
      {"a join paid in gold", Message("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", "1", "5"), 1, 100, 5},
      {"a join without a fee", Message("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", "1", ""), 1, 100, 10},
      {"a join that would pay the player", Message("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", "0", "-50"), 1, 100, 10},
      {"a join in coins of no kind", Message("PLAYER_IS_SUCCESS_TOURNAMENT_JOIN", "4", "5"), 1, 100, 10},
      {"a full tournament", Message("PLAYER_IS_OVERSIZE_PARTICIPANTS_TOURNAMENT_JOIN"), 1, 100, 10},
      {"an unknown type", Message("SOMETHING"), 0, 100, 10},
      {"a catch without a tournament panel", Message("PLAYER_CAUGHT_FISH", "Ola", "pl", "3", "1.5"), 0, 100, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one hub and one profile, so the queue and both balances are reset each time;
    // otherwise a case would inherit the notices and fees of those before it.
    hub->quickMessageStack.clear();
    profile->playerSilverCoins = 100;
    profile->playerGoldCoins = 10;
    hub->AddServerMessage(c.message);
    EXPECT_EQ(hub->quickMessageStack.size(), c.notices);
    EXPECT_EQ(profile->playerSilverCoins, c.silver);
    EXPECT_EQ(profile->playerGoldCoins, c.gold);
  }
}

TEST_F(ServerMessageDispatchTest, ThreePrizesQueueThreeNoticesEachCollectableByItsOwnId) {
  // The three messages differ only in their id, so a queue that merged equal type and amount would
  // fail here.
  for (int id : {11, 12, 13}) {
    SDS::PlayerMessageSystemData stored;
    stored.ID = id;
    stored.TYPE = "TOURNAMENT_PRIZE";
    stored.PARAMS1 = "150";
    hub->AddServerMessage(SDS::ServerMessage::FromPlayerMessage(stored));
  }
  ASSERT_EQ(hub->quickMessageStack.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hub->quickMessageStack[i].styleIndex, 7);
    // Notices keep their order of arrival, and the stored ID travels through FromPlayerMessage
    // into collectMessageId: 11, 12, 13.
    EXPECT_EQ(hub->quickMessageStack[i].serverMessage->collectMessageId, 11 + i);
  }
}

TEST(ServerRecordsTest, AServerMessageNeverTakesItsCollectionIdFromThePushedText) {
  auto m = SDS::ServerMessage::FromJsonText(R"({"messageType":"TOURNAMENT_PRIZE","param1":"5","collectMessageId":9})");
  // The text does carry an id of 9, yet it is dropped, while param1 shows that the rest was
  // parsed.
  EXPECT_EQ(m.collectMessageId, 0);
  EXPECT_EQ(m.param1, "5");
}

TEST(ServerRecordsTest, PrizeSharesGoOnlyToThosePresent) {
  using Ostrel::tournaments::TournamentDonePanel;
  EXPECT_EQ(TournamentDonePanel::PrizeShares(0), std::vector<float>{});
  EXPECT_EQ(TournamentDonePanel::PrizeShares(1), std::vector<float>{1.0f});
  EXPECT_EQ(TournamentDonePanel::PrizeShares(2), (std::vector<float>{0.8f, 0.2f}));
  // With more than three present, still only three places share the pool. In these cases with
  // anyone present the shares add up to one.
  EXPECT_EQ(TournamentDonePanel::PrizeShares(8), (std::vector<float>{0.7f, 0.2f, 0.1f}));
}

TEST(ServerRecordsTest, TheRankingsAverageOverNoFishIsZero) {
  using Ostrel::rankings::GlobalRankingItem;
  SDS::GlobalRankingData d;
  d.TOTAL_FISH = 40;
  d.TOTAL_FISH_WEIGHT = 100;
  EXPECT_EQ(GlobalRankingItem::AverageWeight(d), 2.5f);
  // The weight stays at 100, so the zero has to come from a check of the count and not from an
  // empty sum.
  d.TOTAL_FISH = 0;
  EXPECT_EQ(GlobalRankingItem::AverageWeight(d), 0.0f);
}

TEST(ServerRecordsTest, TimeLeftFitsThirtyTwoBits) {
  SDS::TournamentData t;
  t.TIME_END = 61;
  EXPECT_EQ(t.SecondsLeft(), 61);
  // The low 32 bits of 2^40 are all zero, so a plain narrowing would give 0 seconds; the result
  // must stop at the largest 32-bit value instead.
  t.TIME_END = int64_t{1} << 40;
  EXPECT_EQ(t.SecondsLeft(), 2147483647) << "a huge count stays huge, it does not wrap to the last minute";
}

}  // namespace
