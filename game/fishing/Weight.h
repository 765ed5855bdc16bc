#pragma once
// The sinker on the line's weight container. How heavy it is against the float's rating decides whether the
// float stands (Float).
#include "game/fishing/TacklePiece.h"

class Weight : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Weight")
};
