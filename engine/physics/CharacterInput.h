#pragma once
// The input that a character's controller reads: whoever drives the character (touch controls, a gamepad, a
// boat, a tutorial, a test) writes it, and the last written value holds until the next write.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class CharacterInput final : public Component {
 public:
  ENGINE_TYPE_NAME("CharacterInput")

  Vector2 move;   // x turns, y walks forward (+) and back (-); each -1..1
  Vector2 look;   // read by the game (the rod aim), not by the controller
  bool jump = false;    // the controller clears it once the jump is taken or the character is in the air
  bool sprint = false;
};

}  // namespace engine
