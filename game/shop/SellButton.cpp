/*
 * Prices a fish or a whole net, shows the payout on the button and pays it in silver once the
 * market has taken the fish out. The market calls a setup method when the fish on show or the net
 * changes, which leaves net, fish and market here for a later press. A press works the price out
 * again from the fish and does not read it back from the label.
 */
#include "game/shop/SellButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "game/core/Fish.h"
#include "game/core/PlayerData.h"
#include "game/panel/PanelProfile.h"
#include "game/shop/FishMarket.h"

using engine::Field;

void SellButton::Visit(engine::FieldVisitor& v) {
  Field(v, "prizeText", prizeText);
  Field(v, "vipAddictionLabel", vipAddictionLabel);
  Field(v, "fishMarket", fishMarket);
}

void SellButton::Awake() {
  RegisterHandler("Sell", [this] { Sell(); });
  RegisterHandler("SellAll", [this] { SellAll(); });
}

void SellButton::Start() {
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  auto profile = CurrentProfile();
  if (engine::GameObject* label = vipAddictionLabel.get()) label->SetActive(profile && profile->isVipAccount);
}

float SellButton::FishPrice(const CatchFish& fish) {
  std::shared_ptr<Fish> species = fish.GetGameFish();
  if (!species) return 0;
  float value = fish.weight * species->price;
  return engine::Format::RoundToDecimalPlaces(value, 0);
}

float SellButton::NetPrice(const PlayerItem& net) {
  float sum = 0;
  for (auto& fish : net.CatchFishList)
    if (fish) sum += FishPrice(*fish);
  return sum;
}

// Used for both the label and the payment, so the two agree: 13 shows and pays 19.5 on a VIP
// account.
float SellButton::Payout(float amount) {
  auto profile = CurrentProfile();
  return profile && profile->isVipAccount ? amount * 1.5f : amount;
}

// Compares addresses, not contents, so an equal copy does not count. A null fish asks about the
// net alone.
bool SellButton::IsKept(const PlayerItem& net, const CatchFish* fish) {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return false;
  bool owned = std::any_of(records->playerItems.begin(), records->playerItems.end(),
                           [&](const auto& item) { return item.get() == &net; });
  if (!owned) return false;
  if (!fish) return true;
  return std::any_of(net.CatchFishList.begin(), net.CatchFishList.end(), [&](const auto& f) { return f.get() == fish; });
}

void SellButton::ShowPrice(float amount) {
  if (engine::ui::Text* t = prizeText.get()) t->SetText(engine::Format::General(Payout(amount)));
}

void SellButton::Pay(float amount) {
  if (auto profile = CurrentProfile()) profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, Payout(amount));
  // The animation is optional; a button without this parameter still pays.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Buy")) a->SetTrigger("Buy");
}

void SellButton::SetupMarketFish(std::shared_ptr<PlayerItem> net, std::shared_ptr<CatchFish> fish,
                                 Ostrel::market::FishMarket* market) {
  playerItem = std::move(net);
  catchFish = std::move(fish);
  fishMarket = market;
  ShowPrice(catchFish ? FishPrice(*catchFish) : 0);
}

void SellButton::SetupMarketAllFishInNet(std::shared_ptr<PlayerItem> net, Ostrel::market::FishMarket* market) {
  playerItem = std::move(net);
  fishMarket = market;
  ShowPrice(playerItem ? NetPrice(*playerItem) : 0);
}

void SellButton::Sell() {
  // Held here: the market sets this button up again for the next fish while it removes this one.
  std::shared_ptr<CatchFish> fish = catchFish;
  std::shared_ptr<PlayerItem> net = playerItem;
  Ostrel::market::FishMarket* market = fishMarket.get();
  if (!fish || !net || !market || !IsKept(*net, fish.get())) return;
  float price = FishPrice(*fish);
  if (!market->OnSellFish(fish)) return;
  Pay(price);
}

void SellButton::SellAll() {
  std::shared_ptr<PlayerItem> net = playerItem;
  Ostrel::market::FishMarket* market = fishMarket.get();
  // OnSellAllFish empties the market's selected net, whatever this button holds, so the two must
  // be the same or the wrong net would be paid for.
  if (!net || !market || net != market->currentSelectedNet || !IsKept(*net, nullptr)) return;
  // Summed before the sale, since the emptied net would come to 0.
  float price = NetPrice(*net);
  market->OnSellAllFish();
  // Paid for what left the net: a second press finds it empty.
  if (!net->CatchFishList.empty()) return;
  Pay(price);
}
