/*
 * Prices, locks and carries out a purchase for one of three kinds of owner. Setup has to run
 * before Buy: it works out the final price, keeps it with the level in coinsValue and levelReq and
 * draws the button, and Buy relies on those two values. Both ask use() for the owner's kind. For
 * the shop and licences the coins are taken here after the owner reports success, while a
 * tournament join is only requested.
 */
#include "game/shop/BuyButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Format.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerData.h"
#include "game/panel/PanelProfile.h"
#include "game/shop/Shop.h"

using engine::Field;

namespace {

// The first component of the object that is the owner of that kind.
template <class Link>
Link* LinkOn(engine::GameObject* g) {
  if (!g) return nullptr;
  // The two card kinds are plain interfaces and not components, so each component is tested with a
  // cross-cast; an object without a match gives null.
  for (auto& c : g->components())
    if (auto* link = dynamic_cast<Link*>(c.get())) return link;
  return nullptr;
}

}  // namespace

void BuyButton::Visit(engine::FieldVisitor& v) {
  Field(v, "shop", shop);
  Field(v, "countryInside", countryInside);
  Field(v, "tournamentPanel", tournamentPanel);
  Field(v, "valueText", valueText);
  Field(v, "lockImage", lockImage);
  Field(v, "discountVipLabel", discountVipLabel);
  Field(v, "buyType", buyType);
}

void BuyButton::Awake() { RegisterHandler("Buy", [this] { Buy(); }); }

void BuyButton::Start() { animator = gameObject()->GetComponent<engine::anim::Animator>(); }

BuyButton::Use BuyButton::use() const {
  if (shop) return Use::Shop;
  if (Licence()) return Use::Licence;
  if (Tournament()) return Use::Tournament;
  return Use::None;
}

LicencePurchase* BuyButton::Licence() const { return LinkOn<LicencePurchase>(countryInside.get()); }
TournamentJoin* BuyButton::Tournament() const { return LinkOn<TournamentJoin>(tournamentPanel.get()); }

float BuyButton::VipPrice(float price, GameManager::CoinsType coinsType) {
  float half = price * 0.5f;
  // Silver keeps its fraction: 5 becomes 2.5. Of 5 gold, 2 remain after rounding down, and 1 gold
  // stays 1.
  if (coinsType != GameManager::CoinsType::Gold) return half;
  // Gold is paid in whole coins, and a discount never makes a licence or an item free.
  return half <= 1.0f ? 1.0f : std::floor(half);
}

std::string BuyButton::PriceText(float price) { return price == 0 ? "FREE" : engine::Format::General(price); }

void BuyButton::SetPressable(bool pressable) {
  if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) button->SetInteractable(pressable);
}

bool BuyButton::LevelLocked() const {
  auto profile = CurrentProfile();
  // VIP accounts pass at any level, and without a profile nothing counts as locked. Reaching the
  // level is enough: 10 against a required 10 is open.
  return profile && !profile->isVipAccount && levelReq > profile->playerLevel;
}

void BuyButton::Setup(int level, float prizeValue) {
  // Hidden first, because the button can be set up again for another item and a gold button
  // returns before the lock step.
  if (engine::ui::Image* lock = lockImage.get()) lock->gameObject()->SetActive(false);
  auto profile = CurrentProfile();
  bool vip = profile && profile->isVipAccount;
  Use u = use();
  float price = prizeValue;
  if (u == Use::Shop || u == Use::Licence) {
    // The test for a price above 0 keeps free things free: VipPrice would raise a gold price of 0
    // to 1.
    bool discounted = vip && price > 0;
    if (discounted) price = VipPrice(price, buyType);
    if (engine::GameObject* label = discountVipLabel.get()) label->SetActive(discounted);
  }
  // Stored before the lock step, since LevelLocked reads this member and not the parameter.
  levelReq = level;
  coinsValue = price;
  if (engine::ui::Text* t = valueText.get()) t->SetText(PriceText(price));
  // The gold price ignores the level and the tournament's licence: a gold button never locks.
  if (buyType == GameManager::CoinsType::Gold) return;
  // A licence stays unlocked here. For a tournament a VIP account overrides a missing permission.
  bool locked = false;
  if (u == Use::Shop) locked = LevelLocked();
  else if (u == Use::Tournament) locked = levelReq == 0 && !vip;
  if (engine::ui::Image* lock = lockImage.get(); lock && locked) lock->gameObject()->SetActive(true);
  SetPressable(!locked);
}

void BuyButton::Buy() {
  auto profile = CurrentProfile();
  GameManager* hub = GameManager::Instance();
  if (!profile) return;
  // The price is read once, here: the check, the purchase and the payment all use what the button shows.
  const float price = coinsValue;
  const Use u = use();
  if (buyType == GameManager::CoinsType::Gold) {
    // A balance equal to the price is enough.
    if (price > profile->playerGoldCoins) {
      if (hub) hub->ShowOfferCoinsGoldPopup();
      engine::Log::Dev("Za mało gold coinsów");
      return;
    }
  } else {
    // Tested again because Buy is also reached by message and does not look at whether the button
    // is pressable.
    if (u == Use::Shop && LevelLocked()) return;
    if (price > profile->playerSilverCoins) {
      if (hub) hub->ShowOfferCoinsSilverPopup();
      engine::Log::Dev("Za mało silver coinsów");
      return;
    }
  }
  switch (u) {
    case Use::Shop:
      // Payment follows only a true result, so a refused purchase costs nothing. The price is
      // negated because the call adds its amount to the balance.
      if (!shop->BuyItem(buyType)) return;
      profile->AddSubPlayerCoins(buyType, -price);
      break;
    case Use::Licence:
      if (!Licence()->BuyLicence()) return;
      profile->AddSubPlayerCoins(buyType, -price);
      break;
    case Use::Tournament:
      // No coins are taken and no answer is awaited here, so the animation below plays on the
      // request.
      Tournament()->JoinTournament(buyType);
      break;
    case Use::None:
      return;
  }
  // Reached after a successful purchase or a sent join request. The parameter test allows for
  // animators that have no "Buy" trigger.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Buy")) a->SetTrigger("Buy");
}
