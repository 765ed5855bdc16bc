// What the server sends is checked before use: each malformed, unasked or out-of-range answer of the live
// test server is dropped with a log line, and nothing of the player's changes.
#include "tests/game/online/OnlineFixture.h"

#include "game/core/QuickMessagePopup.h"

namespace onlinetest {
namespace {

using engine::Json;

// Feeds the client faulty answers through the test server and compares the player's state before
// and after. An answer is either pushed with Emit, or put in place with Override and then drawn
// out by a request of the manager. Each case waits for its log line, runs a little longer and
// takes a second Snapshot. The cases share one login and run in order, so a later one can build on
// what an earlier one sent. The last test sends a well-formed record with a huge name instead and
// reads the notice it makes.
class MalformedAnswersTest : public OnlineTest {
 protected:
  // The values a wrongly accepted answer could alter; the defaulted comparison covers all six, the
  // coins exactly.
  struct Snapshot {
    float silver, gold;
    int insertId;
    int tournamentId;
    std::string tournamentType;
    size_t notices;
    bool operator==(const Snapshot&) const = default;
  };
  // Counts the queued notices and the one on screen together, so a notice moving from the queue to
  // the screen leaves the sum unchanged.
  Snapshot Take() const {
    size_t notices = hub->quickMessageStack.size() + (hub->currentQuickMessage.get() ? 1 : 0);
    return {profile->playerSilverCoins, profile->playerGoldCoins, manager->playerInsertID, hub->currentTournament.ID,
            hub->currentTournament.TYPE, notices};
  }
  // The payload becomes the single argument of the event, so an array such as [1, 2] arrives as
  // one value and not as two arguments.
  void Emit(const std::string& event, Json payload) {
    Control({{"cmd", "emit"}, {"event", event}, {"args", Json::array({std::move(payload)})}});
  }
  // Sends nothing to the client by itself; the case must follow it with the request that this
  // event answers.
  void Override(const std::string& event, Json payload) {
    Control({{"cmd", "override"}, {"event", event}, {"payload", std::move(payload)}});
  }
};

TEST_F(MalformedAnswersTest, EachIsDroppedWithALogLineAndChangesNothing) {
  ASSERT_TRUE(LoggedIn());
  // Both balances start above zero, so a wrong payment and a wrong charge would each show.
  profile->playerSilverCoins = 1000;
  profile->playerGoldCoins = 10;
  // A tournament that really runs, so the requests below carry a valid ID and only the answer is
  // wrong.
  int quick = Control({{"cmd", "startTournament"}, {"type", "QUICK"}})["tournament"]["ID"];
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* logged;
  } cases[] = {
      {"an unknown message type", [&] { Emit("SERVER_MESSAGES", {{"messageType", "FREE_COINS"}, {"param1", "1000"}}); },
       "not one the server may push"},
      {"a join result pushed unasked", [&] {
         // The same message type is a proper answer to a join, as in the join case below; here it
         // comes as a push.
         Emit("SERVER_MESSAGES", {{"messageType", "PLAYER_IS_SUCCESS_TOURNAMENT_JOIN"}, {"param1", "0"}, {"param2", "-500"}});
       }, "not one the server may push"},
      {"a record of a species out of range", [&] {
         Emit("SERVER_MESSAGES", {{"messageType", "PLAYER_SET_FISH_RECORD_POPUP"}, {"param1", "999"}, {"param2", "4.25"},
                                  {"param3", "x"}, {"param4", "3.9"}});
       }, "which the game does not have"},
      {"a record whose weight has a comma", [&] {
         // Species 3 is valid, so only the weight is at fault. A lenient number reader would stop
         // at the comma and take 4.
         Emit("SERVER_MESSAGES", {{"messageType", "PLAYER_SET_FISH_RECORD_POPUP"}, {"param1", "3"}, {"param2", "4,25"},
                                  {"param3", "x"}, {"param4", "3.9"}});
       }, "Error parse message from server"},
      {"a message with no members", [&] { Emit("SERVER_MESSAGES", Json::object()); }, "not one the server may push"},
      {"a message of the wrong types", [&] {
         // The type's name is a permitted one but sits inside an array, so it must not be taken
         // for the string.
         Emit("SERVER_MESSAGES", {{"messageType", Json::array({"PLAYER_SET_FISH_RECORD_POPUP"})}, {"param1", 3}});
       }, "not one the server may push"},
      {"a message that is no record", [&] { Emit("SERVER_MESSAGES", Json::array({1, 2})); }, "not a record"},
      {"a tournament of an unknown type", [&] {
         Override("ON_GET_TOURNAMENT", {{"ID", 5}, {"TYPE", "WEEKLY"}});
         manager->GetTournament("QUICK");
       }, "a tournament of type"},
      {"a tournament of the wrong shape", [&] {
         Override("ON_GET_TOURNAMENT", Json::array({1, 2, 3}));
         manager->GetTournament("QUICK");
       }, "not a record"},
      {"a tournament of another type than asked", [&] {
         // The answer is a known type in the right shape; it fails only because DAILY was asked
         // for.
         Override("ON_GET_TOURNAMENT", {{"ID", 5}, {"TYPE", "QUICK"}});
         manager->GetTournament("DAILY");
       }, "no request of this connection asked for"},
      {"a tournament with a negative fee and coins of no kind", [&] {
         Override("ON_GET_TOURNAMENT", {{"ID", 5}, {"TYPE", "QUICK"}, {"ENTRY_FEE", -100}, {"COIN_TYPE", 7}});
         manager->GetTournament("QUICK");
       }, "neither silver nor gold"},
      {"standings that are no list", [&] {
         Override("ON_GET_TOURNAMENT_PARTICIPANTS", "participants");
         manager->GetTournamentParticipants("QUICK", quick, 2);
       }, "not a list"},
      {"standings of a tournament not asked for", [&] {
         Override("ON_GET_TOURNAMENT_PARTICIPANTS", Json::array({{{"TOURNAMENT_ID", 4242}, {"PLAYER_ID", "p"}}}));
         manager->GetTournamentParticipants("QUICK", quick, 2);
       }, "no request of this connection asked for"},
      {"the standing of another player", [&] {
         // The tournament matches the request, which leaves the player as the only difference.
         Override("ON_GET_TOURNAMENT_PLAYER_PARTICIPANT", {{"TOURNAMENT_ID", quick}, {"PLAYER_ID", "someone-else"}});
         manager->GetTournamentPlayerParticipant("QUICK", quick, 2);
       }, "the standing of another player"},
      {"records that are no list", [&] {
         Override("ON_GET_FISH_RECORDS", {{"not", "an array"}});
         manager->GetFishRecords();
       }, "not a list"},
      {"a join confirmed at a fee not asked", [&] {
         // The join asks for a fee of 100 and the confirmation names 5000, so it does not match
         // the request and no coins may be taken.
         Override("ON_JOIN_TOURNAMENT_MESSAGE",
                  {{"messageType", "PLAYER_IS_SUCCESS_TOURNAMENT_JOIN"}, {"param1", "0"}, {"param2", "5000"}});
         manager->JoinTournament(quick, 0, 100);
       }, "no request of this connection asked for"},
      {"a prize paid unasked", [&] {
         Emit("SERVER_COLLECT_PLAYER_MESSAGES", {{"ID", 77}, {"TYPE", "TOURNAMENT_PRIZE"}, {"PARAMS1", "1000"}});
       }, "no request of this connection asked for"},
      {"stored messages of another player and of the wrong type", [&] {
         // The first message is a prize with another player's ID, the second has a type that is no
         // prize. The next case tries to collect number 5 and relies on its having been dropped
         // here.
         Override("SERVER_PLAYER_MESSAGES",
                  Json::array({{{"ID", 5}, {"PLAYER_ID", "someone-else"}, {"TYPE", "TOURNAMENT_PRIZE"}, {"PARAMS1", "100"}},
                               {{"ID", 6}, {"TYPE", "PLAYER_IS_SUCCESS_TOURNAMENT_JOIN"}, {"PARAMS1", "0"}}}));
         manager->GetPlayerMessagesSystem();
       }, "is not a prize of this player"},
      {"a prize of another player collected", [&] { manager->CollectPlayerMessagesSystem(5); }, "never offered"},
      {"a login answer nobody asked for", [&] { Emit("LOGIN_RESPONSE", "99"); }, "no login asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Snapshot before = Take();
    // Several cases wait for the same words, so a line left from an earlier case would end the
    // wait at once.
    logs.clear();
    c.send();
    EXPECT_TRUE(Until([&] { return Logged(c.logged); }, 4));
    // The log line may come before an effect does; these extra frames give a late change time to
    // show.
    For(0.1);
    EXPECT_TRUE(Take() == before);
  }
  EXPECT_TRUE(manager->isServerLogged) << "the connection outlived every one of them";
}

TEST_F(MalformedAnswersTest, AMegabyteNameIsShownShortAndAsWritten) {
  ASSERT_TRUE(LoggedIn());
  // The piece is 10 characters long, so the loop stops after 104,858 of them, at 1,048,580
  // characters, just past 2^20.
  std::string name;
  while (name.size() < (1u << 20)) name += "<b>Eve</b>";
  Control({{"cmd", "emit"},
           {"event", "SERVER_MESSAGES"},
           {"args", Json::array({{{"messageType", "PLAYER_SET_FISH_RECORD_POPUP"}, {"param1", "3"}, {"param2", "4.25"},
                                  {"param3", name}, {"param4", "3.9"}}})}});
  // The notice may already have left the queue for the screen, so either place counts, and the
  // next line reads the text from where it is.
  ASSERT_TRUE(Until([&] { return !hub->quickMessageStack.empty() || hub->currentQuickMessage.get(); }));
  std::string text = hub->quickMessageStack.empty() ? hub->currentQuickMessage->text() : hub->quickMessageStack[0].contentText;
  EXPECT_LT(text.size(), 1000u);
  // Only the opening bracket is escaped, which is enough to keep the tag from starting; one whole
  // "Eve" must survive the shortening.
  EXPECT_NE(text.find("&lt;b>Eve&lt;/b>"), std::string::npos) << text;
  EXPECT_NE(text.find("4.25 kg"), std::string::npos) << text;
  for (const auto& line : logs) EXPECT_LT(line.size(), 2000u) << "the log holds a preview, not the payload";
}

}  // namespace
}  // namespace onlinetest
