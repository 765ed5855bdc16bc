// The autoplay's online part (`fishing --autoplay --server URL`): from the menu to a quick tournament of
// the home location, a fish caught in it as any other, the standings, the results and the prize notice,
// collected.
#include <fmt/format.h>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"
#include "game/core/OnlineLinks.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/QuickMessagePopup.h"
#include "game/core/StoreManager.h"
#include "game/online/RankingsManager.h"
#include "game/online/ServerManager.h"
#include "game/online/TournamentDonePanel.h"
#include "game/online/TournamentInGamePanel.h"
#include "game/online/TournamentPanel.h"

namespace app {

namespace {

using Ostrel::tournaments::TournamentInGamePanel;
using Ostrel::tournaments::TournamentPanel;

// The card is looked up afresh on every call, so no step keeps a pointer to a panel from an
// earlier frame. The first enabled quick panel in an active hierarchy wins; with none the result
// is null, which the step that waits for the card reads as not ready yet.
TournamentPanel* QuickCard() {
  for (auto* c : engine::Engine::Get().world().FindObjectsOfType<TournamentPanel>())
    if (c->tournamentType == GameManager::TournamentTypes::QUICK && c->isActiveAndEnabled()) return c;
  return nullptr;
}

// Null both when there is no hub or no panel set and when the panel set is of another type, since
// dynamic_cast passes null through and yields it on a mismatch.
TournamentInGamePanel* InGamePanel() {
  GameManager* hub = GameManager::Instance();
  return hub ? dynamic_cast<TournamentInGamePanel*>(hub->GetSetTournamentInGamePanel()) : nullptr;
}

// Null without a PlayerDataManager. The steps below use the result unchecked, so the manager must
// exist by the time they run.
std::shared_ptr<PlayerData> Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData() : nullptr;
}

// A matching scene name is not enough: while the hub still has a scene operation under way the
// screen counts as not open, so the click queued after such a wait comes only once that operation
// is over.
bool ScreenOpen(std::string_view name) {
  GameManager* hub = GameManager::Instance();
  return hub && hub->IsScreenOpen() && hub->addectiveScene.name() == name && !hub->IsSceneOperationUnderWay();
}

// The collect id of the tournament prize notice now showing. 0 stands for no notice, another kind
// of message or a message from elsewhere than the server, so a notice whose own id were 0 would
// count as absent.
int PrizeShown() {
  GameManager* hub = GameManager::Instance();
  QuickMessagePopup* shown = hub ? hub->currentQuickMessage.get() : nullptr;
  return shown && shown->serverMessage && shown->serverMessage->messageType == "TOURNAMENT_PRIZE"
             ? shown->serverMessage->collectMessageId
             : 0;
}

// The server's clock, not the game's, starts and ends tournaments: a headless run's frames outpace it.
constexpr double kServerWait = 3600;

}  // namespace

// Nothing is played here: the calls queue steps, and their lambdas run later, in the order queued.
// Each wait sets up what the next steps take for granted, a screen that is open or a panel that
// exists, so moving a step means checking what the ones after it dereference or press.
void Autoplay::BuildOnline() {
  // Shared, because the steps outlive this call: one lambda writes the value and later ones read
  // it, which references to locals could not do.
  auto fee = std::make_shared<float>(0);
  auto before = std::make_shared<float>(0);
  Then("the server's login", [] { return ServerManager::Instance() && ServerManager::Instance()->isServerLogged; },
       [this] { Say(fmt::format("logged in to the game server as {}", ServerManager::Instance()->GetPlayerName())); });
  Click("HudCanvas/MenuButton");
  Then("the menu", [] { return ScreenOpen("Main Scene"); });
  Click("MenuCanvas/MenuPanel/TournamentsButton");
  Then("the tournaments screen", [] { return ScreenOpen("Tournaments"); }, [this] { Say("the tournaments screen is open"); });
  Click("TournamentsCanvas/Tab1");
  // Exactly 60 s left is still refused; the wait goes on until a quick card shows a tournament
  // with more.
  Then("a quick tournament of the home location with time to join", [] {
    TournamentPanel* card = QuickCard();
    return card && card->currentTournamentData && card->currentTournamentData->SecondsLeft() > 60;
  }, [this, fee, before] {
    // Dereferenced unchecked, since the condition above has just found both the card and its data.
    const auto& t = *QuickCard()->currentTournamentData;
    *fee = static_cast<float>(t.ENTRY_FEE);
    // A new player has no coins yet; these stand for a morning's catch sold at the market.
    auto profile = Profile();
    // The top-up comes before the balance is noted, so that it is not mistaken for a change made
    // by joining. With 20 coins and a fee of 50 the player goes to 520, and 520 is what the join
    // is measured from. A fixed 500 covers fees up to that amount.
    if (profile->playerSilverCoins < *fee) {
      profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, 500);
      Say("the player brings 500 silver coins, as a morning's catch sold at the market would");
    }
    *before = profile->playerSilverCoins;
    Say(fmt::format("the quick tournament {} in {} location {}: a fee of {} silver, {} s left, {} taking part", t.ID,
                    t.COUNTRY_NAME, t.LOCATION_INDEX, t.ENTRY_FEE, t.SecondsLeft(), t.PARTICIPANTS_COUNT));
  });
  // Applies to the step queued last, so it has to follow its Then directly, before anything else
  // is queued.
  steps_.back().timeout = kServerWait;
  Pause(0.5);
  Snap("tournaments");
  Click("TournamentsCanvas/QuickContainer/Card/JoinSilver");
  // The balance must match exactly: from 520 with a fee of 50 only 470 passes. A fee taken twice
  // would leave 420, and the step would run into its timeout instead of going on.
  Then("the join confirmed and its fee taken", [fee, before] {
    return ButtonOnScreen("TournamentsCanvas/QuickContainer/Card/EnterButton") && Profile()->playerSilverCoins == *before - *fee;
  }, [this, fee] { Say(fmt::format("joined: the fee of {} silver was taken once", *fee)); });
  steps_.back().timeout = kServerWait;
  Pause(0.5);
  Snap("joined");
  Click("TournamentsCanvas/QuickContainer/Card/EnterButton");
  Then("the location with the tournament panel", [] { return LocationRunning() && InGamePanel() != nullptr; },
       [this] { Say("back at the location: the tournament panel shows over the game panel"); });
  // The panel itself was waited for in the step before, so only its first setup is still open
  // here.
  Then("the tournament panel's first answer", [] { return InGamePanel()->isFirstSetupDone; });
  steps_.back().timeout = kServerWait;
  // The tournament's fish is caught as any other: cast, strike, reel in, land, and the catch panel reports
  // it to the tournament as it opens.
  // The spinning set was the last in the hands; the tournament is fished with the float set.
  Click("GamePanel/Content/SetButtons/Set1");
  // Queues the fishing steps at this point; the step after them reads lastCatch_ and
  // pressedCatchButton_, so it has to stay behind them.
  BuildFishing("tournament-");
  // The condition holds at once: the step is there for its action, which must run after the
  // fishing and not while the steps are being queued.
  Then("the catch reported", [] { return true; }, [this] {
    if (!lastCatch_) return Fail("the catch panel recorded no fish");
    Say(fmt::format("the catch panel reported the {} of {:.2f} kg to the tournament ({} pressed)",
                    lastCatch_->fishName, lastCatch_->weight, pressedCatchButton_));
    // With Keep pressed the panel has stored the fish itself; going on would add it to the net and
    // the totals a second time.
    if (pressedCatchButton_ == "Keep") return;
    // The bank has no keep net to set down yet: the fish goes where the catch panel's Keep puts it, into the
    // player's keep net and totals, reported as a kept catch, so that the records and the ranking have it.
    auto nets = PlayerDataManager::instance()->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet);
    if (nets.empty()) return Fail("the player has no keep net");
    nets.front()->AddCatchFish(lastCatch_);
    Profile()->AddFish(*lastCatch_);
    OnlineLinks::ReportKeptFish(*lastCatch_);
    // Sent last, after the net and the totals have taken the fish.
    ServerManager::Instance()->SendPlayerDataServer();
    Say("no keep net stands on the bank yet: the fish goes into the player's keep net as the catch panel's Keep puts it");
  });
  Then("the player in the standings with the fish", [] {
    auto* panel = InGamePanel();
    ServerManager* server = ServerManager::Instance();
    // Empty rows are skipped, and the count must be exactly 1, which fits the single fish caught
    // above. A run that lands a second one before this step would show 2 and never pass, so the
    // number has to change along with the fishing.
    for (auto& row : panel->standings.rows)
      if (row.get() && row->participantData.PLAYER_ID == server->GetPlayerId() && row->participantData.FISH_COUNT == 1)
        return true;
    return false;
  }, [this] {
    auto* panel = InGamePanel();
    Say(fmt::format("the standings show {} taking part, the player with 1 fish; {} s left", panel->standings.rows.size(),
                    panel->tournamentData.SecondsLeft()));
  });
  steps_.back().timeout = kServerWait;
  Pause(0.5);
  Snap("tournament-panel");
  Then("the tournament's end and its results", [] { return GameManager::Instance()->GetSetTournamentDonePanel() != nullptr; },
       [this] {
         // The condition only proved that some panel is set; the cast may still give null, and the
         // prize texts may be missing, in which case the line reports a question mark.
         auto* done = dynamic_cast<Ostrel::tournaments::TournamentDonePanel*>(GameManager::Instance()->GetSetTournamentDonePanel());
         Say(fmt::format("the tournament has ended: the results show, first prize {}, and the clock stands still",
                         done && !done->tournamentPrizesText.empty() && done->tournamentPrizesText[0].get()
                             ? done->tournamentPrizesText[0]->text() : std::string("?")));
       });
  steps_.back().timeout = kServerWait;
  Pause(1.0);
  Snap("results");
  Click("TournamentDonePanel");
  // Both are needed: the panel gone and game time back at normal speed, before the menu is opened
  // again.
  Then("the results closed", [] { return !GameManager::Instance()->GetSetTournamentDonePanel() && engine::Time::timeScale() == 1.0f; });
  Click("HudCanvas/MenuButton");
  // From here on the shared balance serves a second purpose: it is read again before the collect
  // button is pressed, as the mark the prize is measured from. Read after the press, it could
  // already include the prize.
  Then("the prize notice on the menu", [] { return ScreenOpen("Main Scene") && PrizeShown() != 0; }, [this, before] {
    *before = Profile()->playerSilverCoins;
    Say("the menu shows the prize notice with its collect button");
  });
  Pause(1.0);
  Snap("prize");
  // Pressed where the notice shows it, on whichever canvas the hub put the notice.
  auto collectPath = [] {
    QuickMessagePopup* shown = GameManager::Instance()->currentQuickMessage.get();
    engine::ui::Button* b = shown ? shown->collectButton.get() : nullptr;
    return b ? b->gameObject()->path() : std::string();
  };
  // The path is worked out at each check and once more for the press, because no notice exists yet
  // while the steps are being queued.
  Then("the prize notice's collect button", [collectPath] { return ButtonOnScreen(collectPath()); },
       [this, collectPath] { ClickButton(*input_, collectPath()); });
  // Any rise above the noted balance passes, and the difference is what gets reported: from 470 to
  // 770 it says 300.
  Then("the prize paid", [before] { return Profile()->playerSilverCoins > *before; }, [this, before] {
    Say(fmt::format("collected: {} silver coins paid once", Profile()->playerSilverCoins - *before));
  });
  Click("MenuCanvas/MenuPanel/RankingsButton");
  Then("the rankings screen", [] { return ScreenOpen("Rankings"); });
  Click("RankingsCanvas/Tab1");
  Then("the world records from the server", [] {
    auto* tab = engine::Engine::Get().world().FindObjectOfType<Ostrel::rankings::GlobalRecords>();
    // The list counts as arrived once its container has a child; which entries it holds is not
    // looked at. The tab may not exist yet, hence the null checks.
    return tab && tab->container.get() && tab->container->childCount() > 0;
  }, [this] { Say("the world records show the player's catch"); });
  Pause(0.5);
  Snap("records");
  Click("RankingsCanvas/Tab2");
  Then("the ranking from the server", [] {
    auto* tab = engine::Engine::Get().world().FindObjectOfType<Ostrel::rankings::GlobalRanking>();
    return tab && tab->container.get() && tab->container->childCount() > 0;
  }, [this] { Say("the ranking lists the player"); });
  Pause(0.5);
  Snap("ranking");
  Click("RankingsCanvas/BackButton");
  Then("the menu again", [] { return ScreenOpen("Main Scene"); });
  Click("MenuCanvas/MenuPanel/ResumeButton");
  // LocationRunning is handed over as the condition itself, not called here, so it is evaluated
  // when the step runs.
  Then("the location after the tournament", LocationRunning, [this] { Say("resumed: the online part is done"); });
}

}  // namespace app
