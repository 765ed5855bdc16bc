/*
 * Visits the base tackle fields first, then the bait's mount; `gameItem` is left out.
 */
#include "game/fishing/Hook.h"

void Hook::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  engine::Field(v, "baitConatiner", baitConatiner);
}
