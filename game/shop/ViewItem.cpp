/*
 * Overwrites the model's local rotation and scale with the authored values on start, and leaves
 * its position alone.
 */
#include "game/shop/ViewItem.h"

#include "engine/core/Transform.h"

using engine::Field;

void ViewItem::Visit(engine::FieldVisitor& v) {
  Field(v, "viewPosition", viewPosition);
  Field(v, "viewRotation", viewRotation);
  Field(v, "viewScale", viewScale);
}

void ViewItem::Start() {
  transform()->SetLocalEulerAngles(viewRotation);
  transform()->SetLocalScale(viewScale);
}
