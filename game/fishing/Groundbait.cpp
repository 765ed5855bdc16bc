/*
 * Visits only the flight's target and stage; `playerItem` is left out.
 */
#include "game/fishing/Groundbait.h"

using engine::Field;

void Groundbait::Visit(engine::FieldVisitor& v) {
  Field(v, "dstPosition", dstPosition);
  Field(v, "stage", stage);
}
