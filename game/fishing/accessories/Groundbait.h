#pragma once
// A groundbait ball, in the angler's hand, in the slingshot's pouch or flying. Thrown (its stage set to
// `Throw` by the angler's throw or the slingshot's shot) it flies to `dstPosition`, at the distance still to
// go per second but never slower than 8 or faster than 15 m/s, then falls. Where it comes down on the water
// it splashes and makes a groundbait fish zone of its groundbait's species; one that comes to rest on land
// makes none and is gone a few seconds later.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"

class FishZoneGroundbait;
class GameItem;

class Groundbait : public engine::Component {
 public:
  enum class Stage : int32_t { None = 0, Throw = 1 };
  ENGINE_TYPE_NAME("Groundbait")
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  // Where the flight goes.
  engine::Vector3 dstPosition;
  Stage stage = Stage::None;
  // The zone it made where it came down on the water, or none.
  engine::Ref<FishZoneGroundbait> newZone;
  // The ball's size once it falls (its body's collider).
  float radius = 0.04f;

  // The flight's speed toward its destination, `remaining` metres away.
  static float FlightSpeed(float remaining);
  static constexpr float kMinFlightSpeed = 8, kMaxFlightSpeed = 15;
  // A ball that lies on land is taken away after this many seconds.
  static constexpr float kOnLandSeconds = 4;

  bool IsFalling() const { return falling_; }
  bool HasLanded() const { return landed_; }

 private:
  void StartFalling();
  // The splash and the zone, once, where it came down on the water.
  void MakeZone();
  // The groundbait's catalog entry, as the zone reads it.
  const GameItem* CatalogGroundbait() const;
  bool falling_ = false;
  bool landed_ = false;
  bool onLand_ = false;
};
