#pragma once
// The swipe area over the shop's carousel: a drag to the right shows the previous item, to the left the
// next one. The pointer is followed every frame (the mouse while its button is held, else the first touch),
// and the drag's start and end are compared.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventHandlers.h"

namespace Ostrel::shop {

class Shop;

class ShopItemSwip : public engine::Component,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  ENGINE_TYPE_NAME("ShopItemSwip")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Ref<Shop> shop;
  // Screen pixels.
  engine::Vector2 screenPosition;
  engine::Vector2 startScreenPosition;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData&) override {}
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
};

}  // namespace Ostrel::shop
