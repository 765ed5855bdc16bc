#pragma once
// The fish market's two sell buttons: one sells the fish on show, the other the whole keep net. A sale is
// paid only for fish still in the player's own keep net, and only after they have left it, so a second
// press or a list left over from before a reload pays nothing.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"

namespace Ostrel::market {
class FishMarket;
}

class SellButton : public engine::Component {
 public:
  using PlayerItem = PlayerDataManager::PlayerItem;
  using CatchFish = PlayerDataManager::CatchFish;

  ENGINE_TYPE_NAME("SellButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> prizeText;
  // Optional: shown to VIP accounts, who are paid half as much again.
  engine::Ref<engine::GameObject> vipAddictionLabel;
  engine::Ref<Ostrel::market::FishMarket> fishMarket;
  std::shared_ptr<CatchFish> catchFish;
  std::shared_ptr<PlayerItem> playerItem;
  engine::Ref<engine::anim::Animator> animator;

  void SetupMarketFish(std::shared_ptr<PlayerItem> net, std::shared_ptr<CatchFish> fish, Ostrel::market::FishMarket* market);
  void SetupMarketAllFishInNet(std::shared_ptr<PlayerItem> net, Ostrel::market::FishMarket* market);
  void Sell();
  void SellAll();

  // A fish's price: weight times its species' price per kilogram, in single precision, to a whole number
  // with halves to the even one (12.5 is 12). A fish of no known species fetches nothing.
  static float FishPrice(const CatchFish& fish);
  // The sum of the net's rounded fish prices.
  static float NetPrice(const PlayerItem& net);
  // What the profile is paid for that amount: half as much again on a VIP account, not rounded again.
  static float Payout(float amount);
  // The net is the player's (this very record in the inventory) and holds this very fish.
  static bool IsKept(const PlayerItem& net, const CatchFish* fish);

 private:
  void ShowPrice(float amount);
  void Pay(float amount);
};
