/*
 * Turns a horizontal drag into one carousel step: Update keeps the latest pointer position, the
 * begin handler copies it, and the end handler compares the two x values.
 */
#include "game/shop/ShopItemSwip.h"

#include "engine/input/Input.h"
#include "game/shop/Shop.h"

using engine::Field;

namespace Ostrel::shop {

void ShopItemSwip::Visit(engine::FieldVisitor& v) { Field(v, "shop", shop); }

void ShopItemSwip::Update() {
  engine::input::Input* input = engine::input::Input::Get();
  if (!input) return;
  // With nothing held the last position stays, so OnEndDrag can still read it after the release.
  if (input->GetMouseButton(0)) screenPosition = input->mousePosition();
  else if (input->touchCount() > 0) screenPosition = input->GetTouch(0).position;
}

void ShopItemSwip::OnBeginDrag(engine::ui::PointerEventData&) { startScreenPosition = screenPosition; }

void ShopItemSwip::OnEndDrag(engine::ui::PointerEventData&) {
  Shop* s = shop.get();
  if (!s) return;
  if (screenPosition.x > startScreenPosition.x) s->SwipItem(1);
  else if (screenPosition.x < startScreenPosition.x) s->SwipItem(0);
}

}  // namespace Ostrel::shop
