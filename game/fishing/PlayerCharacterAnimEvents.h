#pragma once
// The angler body's animation events: the cast opens the reel's bail and throws at its release moment, the
// release and keep-net animations let the fish go from the hand, the groundbait throw lets the ball fly.
// Each event is handled under its name on the body, where the animator fires it.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"

namespace Ostrel::player {

class PlayerManager;
class PlayerFishingManager;

class PlayerCharacterAnimEvents : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlayerCharacterAnimEvents")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<PlayerManager> playerManager;
  engine::Ref<PlayerFishingManager> playerFishingManager;

  void OpenReelBail();
  void StartThrowForce();
  void FishGoAway();
  void FishPutToNet();
  void GroundbaitStartThrow();
};

}  // namespace Ostrel::player
