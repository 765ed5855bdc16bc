#pragma once
// The price-and-buy button of the shop's two price buttons, a country card's licence and a tournament
// card's two join buttons. Its owner sets it up whenever the shown thing changes; the button shows the price
// (halved for VIP accounts in the shop and on licences), its lock and discount marks, and whether it can be
// pressed. A press checks the balance, hands the purchase to the owner and then takes the coins.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace Ostrel::shop {
class Shop;
}

// A country card with a licence to sell. True when the licence was granted: only then is it paid for.
class LicencePurchase {
 public:
  virtual ~LicencePurchase() = default;
  virtual bool BuyLicence() = 0;
};

// A tournament card: the join request goes to the server with the coin kind; the fee is taken when the
// server confirms the join.
class TournamentJoin {
 public:
  virtual ~TournamentJoin() = default;
  virtual void JoinTournament(GameManager::CoinsType coinsType) = 0;
};

class BuyButton : public engine::Component {
 public:
  enum class Use { None, Shop, Licence, Tournament };

  ENGINE_TYPE_NAME("BuyButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // Exactly one owner is set; it decides the button's use, looked at in this order.
  engine::Ref<Ostrel::shop::Shop> shop;
  // The objects that carry the country card and the tournament card.
  engine::Ref<engine::GameObject> countryInside;
  engine::Ref<engine::GameObject> tournamentPanel;
  engine::Ref<engine::ui::Text> valueText;
  // Optional marks.
  engine::Ref<engine::ui::Image> lockImage;
  engine::Ref<engine::GameObject> discountVipLabel;
  GameManager::CoinsType buyType = GameManager::CoinsType::Silver;
  // The price that Buy charges, as Setup left it.
  float coinsValue = 0;
  // A shop button's required level; a tournament button's permission (1 may join, 0 may not).
  int32_t levelReq = 0;
  engine::Ref<engine::anim::Animator> animator;

  void Setup(int levelReq, float prizeValue);
  void Buy();
  Use use() const;

  // The VIP price of the shop and of licences: half, and on gold at least 1 and whole coins only.
  static float VipPrice(float price, GameManager::CoinsType coinsType);
  // "FREE" for 0, else the general number text.
  static std::string PriceText(float price);

 private:
  // The owner's button component, so that the lock can take presses away.
  void SetPressable(bool pressable);
  bool LevelLocked() const;
  LicencePurchase* Licence() const;
  TournamentJoin* Tournament() const;
};
