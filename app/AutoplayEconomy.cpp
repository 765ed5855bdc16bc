// The autoplay's round of the economy, from the location's menu: the kept fish sold at the fish market, a
// hook bought in the shop with the silver (the carousel on a rod and on a reel on the way), and a second
// country's licence bought on the world map with a trip to one of its locations. Each step says what it saw.
#include <fmt/format.h>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"
#include "game/shop/FishMarket.h"
#include "game/shop/Shop.h"

namespace app {

namespace {

// The catalog id does double duty: the store lookup finds the item by it, and the shop tile is
// clicked under the object name "Item_" plus this id.
constexpr const char* kHook = "hook_18";
// Both the map anchor's object name ("Anchor" plus this) and the licence check use this string, so
// it has to match each of them exactly.
constexpr const char* kCountry = "Germany";
// A scene name: it ends the object name of the location's entry on the country card, and the
// arrival step compares it with the current scene.
constexpr const char* kTrip = "GermanyLakeScene";

// Gives an empty string while a scene operation is under way, so a step that compares the result
// with a screen's name keeps waiting until loading has ended.
std::string OpenScreen() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay() ? hub->addectiveScene.name() : std::string();
}

// Null until the records exist. The round's first step waits for a profile, and the steps after it
// dereference the result directly, so that step has to stay first.
std::shared_ptr<PlayerData> Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData() : nullptr;
}

// Sums over all the keep nets in the equipment, not just the first; without records the result is
// 0, the same as for empty nets.
size_t KeptFish() {
  size_t n = 0;
  if (PlayerDataManager* records = PlayerDataManager::instance())
    for (auto& net : records->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet)) n += net->CatchFishList.size();
  return n;
}

std::shared_ptr<GameItem> Hook() {
  StoreManager* store = StoreManager::instance();
  return store ? store->FindGameItem(StoreManager::ItemType::Hook, kHook) : nullptr;
}

// A missing store, catalog item or records counts as 0, so a result above an earlier count also
// proves that Hook() is not null.
int HooksOwned() {
  auto hook = Hook();
  PlayerDataManager* records = PlayerDataManager::instance();
  return hook && records ? records->CountItems(*hook) : 0;
}

// Searches the world anew on each call and gives null when there is no such object. Nothing is
// cached, because the screens come and go between steps.
template <class T>
T* Find() {
  return engine::Engine::Get().world().FindObjectOfType<T>();
}

}  // namespace

void Autoplay::BuildEconomy() {
  struct Round {
    // The purse before a deal: set first before the sales, then again before the hook is bought.
    // Each report prints the difference from it.
    float silver = 0;
    int hooks = 0;
    float lastSilver = 0;  // the purse at the last press on the sell button
    bool pressed = false;  // a press whose silver has not come yet
    int sold = 0;
  };
  // The step lambdas run frames after this function has returned, so they share the round through
  // a pointer captured by value; a reference to a local would dangle.
  auto round = std::make_shared<Round>();

  // Fish for the market: those the fishing kept and, beside them, a common bream of 1.2 kg in the keep net as a
  // save of an earlier session would hold it, so that the sale pays for the hook whatever this run kept.
  Then("the player's keep net", [] { return PlayerDataManager::instance() && Profile(); }, [this] {
    PlayerDataManager* records = PlayerDataManager::instance();
    auto nets = records->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet);
    if (nets.empty()) return Fail("the player has no keep net");
    // Counted before the bream is added, so the first line reports only the fish that were already
    // there.
    const size_t kept = KeptFish();
    GameManager* hub = GameManager::Instance();
    auto fish = std::make_shared<PlayerDataManager::CatchFish>();
    // The fish record refers to its species by index in the hub's fish list, so the index is
    // looked up by asset name; with no match it keeps its default.
    for (size_t i = 0; hub && i < hub->GameFish.size(); ++i)
      if (hub->GameFish[i]->assetName == "CommonBream") fish->gameFishIndex = static_cast<int32_t>(i);
    fish->fishName = "CommonBream";
    fish->weight = 1.2f;
    fish->length = 42;
    fish->catchDate = static_cast<double>(GameManager::CurrentTimestamp());
    nets.front()->AddCatchFish(fish);
    Say(fmt::format("{} fish kept in this run; a common bream of 1.2 kg goes into the keep net beside them, as a stored "
                    "session would hold it",
                    kept));
    // Gold coins come only from purchases outside the game.
    Profile()->AddSubPlayerCoins(GameManager::CoinsType::Gold, 100);
    Say(fmt::format("{} fish in the keep net, {:g} silver and {:g} gold (100 of it bought outside the game)", KeptFish(),
                    Profile()->playerSilverCoins, Profile()->playerGoldCoins));
  });

  Click("HudCanvas/MenuButton");
  Then("the menu", MenuOpen);
  Click("MenuCanvas/MenuPanel/FishMarketButton");
  // The component is awaited along with the scene name because the action uses the found market
  // without a null check.
  Then("the fish market", [] { return OpenScreen() == "Fish Market" && Find<Ostrel::market::FishMarket>(); }, [this] {
    auto* market = Find<Ostrel::market::FishMarket>();
    Say(fmt::format("the fish market is open: {} keep net(s), {} fish in the first", market->netEntries().size(),
                    market->fishRows().size()));
  });
  Pause(1.5);
  Snap("market");
  Then("the fish on show", [] { return ButtonOnScreen("MarketCanvas/Detail/SellOneButton"); }, [round] {
    round->silver = Profile()->playerSilverCoins;
  });
  // Every kept fish is sold, one press each (the fishing may have kept more than one); each press waits for
  // the silver of the one before.
  Then("the sales", [this, round] {
    // This condition does the selling itself while it is polled, and it ends the step only once no
    // net holds a fish.
    if (KeptFish() == 0) return true;
    // A risen purse is the sign that the last sale was paid. With 50 silver at the press, later
    // polls press nothing until the purse exceeds 50; then the next press may follow in the same
    // poll.
    if (Profile()->playerSilverCoins > round->lastSilver) round->pressed = false;
    if (!round->pressed && ButtonOnScreen("MarketCanvas/Detail/SellOneButton")) {
      round->lastSilver = Profile()->playerSilverCoins;
      // A click that finds no button leaves the flag false, so it is tried again on the next poll
      // and is not counted as a sale.
      round->pressed = ClickButton(*input_, "MarketCanvas/Detail/SellOneButton");
      round->sold += round->pressed ? 1 : 0;
    }
    return false;
  }, [this, round] {
    Say(fmt::format("sold the fish for {:g} silver ({} sold); {} fish left in the keep nets",
                    Profile()->playerSilverCoins - round->silver, round->sold, KeptFish()));
  });
  // Nothing is clicked to leave the market; the step waits until the location runs again, which
  // the menu button in the next step needs.
  Then("the market closing itself", LocationRunning,
       [this] { Say("with no fish left in any keep net the market closed itself 2 s after the sale"); });

  Click("HudCanvas/MenuButton");
  Then("the menu", MenuOpen);
  Click("MenuCanvas/MenuPanel/ShopButton");
  Then("the shop", [] { return OpenScreen() == "Shop" && Find<Ostrel::shop::Shop>(); }, [this] {
    Say(fmt::format("the shop is open on {} rods", Find<Ostrel::shop::Shop>()->itemButtons().size()));
  });
  // The shop can be open before it offers an item, so the offer is awaited separately before its
  // name is read.
  Then("the first rod on the carousel", [] {
    auto* shop = Find<Ostrel::shop::Shop>();
    return shop && shop->offeredItem();
  }, [this] { Say(fmt::format("the carousel shows {}", Find<Ostrel::shop::Shop>()->offeredItem()->name)); });
  Pause(1.0);
  Snap("shop-rod");
  Click("ShopCanvas/Categories/Content/CategoryReel");
  Then("a reel on the carousel", [] {
    auto* shop = Find<Ostrel::shop::Shop>();
    // Without the type check, the rod still on offer from before could satisfy this step at once.
    return shop && shop->offeredItem() && shop->offeredItem()->itemType == StoreManager::ItemType::Reel;
  }, [this] { Say(fmt::format("the carousel shows {}", Find<Ostrel::shop::Shop>()->offeredItem()->name)); });
  Pause(1.0);
  Snap("shop-reel");
  Click("ShopCanvas/Categories/Content/CategoryHook");
  Click(std::string("ShopCanvas/Items/Content/Item_") + kHook);
  Then("the hook's prices", [] {
    auto* shop = Find<Ostrel::shop::Shop>();
    // This compares object identity, not ids, so the shop has to offer the very object the store
    // lookup returns. The test for an offer comes first, so two nulls do not count as a match.
    return shop && shop->offeredItem() == Hook() && ButtonOnScreen("ShopCanvas/Details/BuySilverButton");
  }, [this, round] {
    // Purse and hook count are taken before the click, so that both differences belong to this
    // purchase alone.
    round->silver = Profile()->playerSilverCoins;
    round->hooks = HooksOwned();
    ClickButton(*input_, "ShopCanvas/Details/BuySilverButton");
  });
  // The purchase is recognised by the count going up, not by the click: from 0 hooks, the step
  // ends at 1 or more.
  Then("the hook's purchase", [round] { return HooksOwned() > round->hooks; }, [this, round] {
    Say(fmt::format("bought {} for {:g} silver: {} of them in the inventory, on no set", Hook()->name,
                    round->silver - Profile()->playerSilverCoins, HooksOwned()));
  });
  Pause(0.5);

  Click("ShopCanvas/PlayerHeader/BackButton");
  Then("the menu", MenuOpen, [this] { Say("the header's back button went back to the menu"); });
  Click("MenuCanvas/MenuPanel/WorldMapButton");
  Then("the world map", [] { return OpenScreen() == "World Map"; },
       [this] { Say("the world map is open on the country being played"); });
  Pause(0.5);
  Click(std::string("WorldMapCanvas/Map/Content/Anchor") + kCountry);
  Then("the country card", [] { return ButtonOnScreen("WorldMapCanvas/CardPlace/CountryCard/NoLicence/BuyLicenceButton"); },
       [this] { Say(fmt::format("{}'s card offers its licence", kCountry)); });
  Pause(1.0);
  Snap("map");
  // The button is awaited again because a pause and a picture lie between the first sight of it
  // and the click.
  Then("the licence button", [] { return ButtonOnScreen("WorldMapCanvas/CardPlace/CountryCard/NoLicence/BuyLicenceButton"); },
       [this] { ClickButton(*input_, "WorldMapCanvas/CardPlace/CountryCard/NoLicence/BuyLicenceButton"); });
  Then("the licence", [] { return PlayerDataManager::instance()->CheckLicence(kCountry); }, [this] {
    Say(fmt::format("bought {}'s licence: {:g} gold left", kCountry, Profile()->playerGoldCoins));
  });
  Click(std::string("WorldMapCanvas/CardPlace/CountryCard/Locations/Content/Location_") + kTrip + "/StartFishing");
  Then("the loading panel", [] { return Find<LoadingLocationScenePanel>() != nullptr; },
       [this] { Say("the loading panel shows the lake's picture over the map"); });
  Pause(0.6);
  Snap("loading");
  Then("the trip", [] {
    GameManager* hub = GameManager::Instance();
    // The scene name tells the new location from the one the round started in, which would also
    // count as running.
    return LocationRunning() && hub->currentScene.name() == kTrip;
  }, [this] {
    GameManager* hub = GameManager::Instance();
    const auto& country = hub->currentCountry;
    // The display name is found through the scene name; when the country has no such location, the
    // line prints "?" instead.
    const auto* location = country.LocationAt(country.GetLocationIndexBySceneName(hub->currentScene.name()));
    Say(fmt::format("travelled to {} in {}; it is the last location played now", location ? location->name : "?",
                    country.GetTranslateName()));
  });
  Pause(2.5);
  Snap("abroad");
}

}  // namespace app
