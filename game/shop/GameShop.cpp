/*
 * Enters the twelve component types of both screens and their rows and buttons in the global
 * registry with one call.
 */
#include "game/shop/GameShop.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shop/BuyButton.h"
#include "game/shop/FishMarket.h"
#include "game/shop/SellButton.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopItemSwip.h"
#include "game/shop/ViewItem.h"

namespace game::shop {

// Belongs before the loading of a scene that carries one of these types. A new component for these
// screens needs its own line here.
void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<BuyButton>();
  r.Register<ViewItem>();
  r.Register<SellButton>();
  r.Register<Ostrel::shop::Shop>();
  r.Register<Ostrel::shop::ShopCategoryButton>();
  r.Register<Ostrel::shop::ShopTabButton>();
  r.Register<Ostrel::shop::ShopItem>();
  r.Register<Ostrel::shop::Shop3DItemView>();
  r.Register<Ostrel::shop::ShopItemSwip>();
  r.Register<Ostrel::market::FishMarket>();
  r.Register<Ostrel::market::FishMarketNetItem>();
  r.Register<Ostrel::market::FishMarketItem>();
}

}  // namespace game::shop
