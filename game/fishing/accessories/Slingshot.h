#pragma once
// The slingshot in the angler's left hand. While the accessory window shows groundbait, its pouch offers a
// drop target for a ball; a loaded ball is aimed by pulling the band (or with the panel's hold-to-charge
// button) and shot: the shot animation lets the ball fly to the aimed point, from where it falls. The aim
// point is 1 m above the slingshot plus its forward direction times the pull and the item's range; the shot
// cursor marks the spot on the water below it. A shot takes its groundbait from the stack as a ball taken
// in the hand does.
#include <memory>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/equipment/AccessoryLinks.h"

class EquipmentDropItemTarget;
class Groundbait;
class SlingshotDragBone;
class SlingshotPanelUi;

class Slingshot : public engine::Component, public SlingshotPouchLink {
 public:
  using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

  ENGINE_TYPE_NAME("Slingshot")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  // The aim asked for this frame, with the hand where the frame leaves it.
  void LateUpdate() override;
  void OnDestroy() override;

  // Authored: where a loaded ball sits (on the band).
  engine::Ref<engine::Transform> groundbaitContainer;
  // The location's game panel (a GamePanel), set by the angler.
  engine::Ref<engine::Component> gamePanel;
  ItemPtr playerItem;
  // The loaded ball, also while it flies, or none.
  engine::Ref<Groundbait> currentGroundbait;
  engine::TemplateRef shotCursorTemplate;
  engine::Ref<engine::GameObject> currentShotCursor;
  engine::Ref<EquipmentDropItemTarget> groundbaitGhost;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<SlingshotPanelUi> slingshotPanel;
  engine::Ref<SlingshotDragBone> slingshotDragBone;
  // Authored: how it sits in the hand, so that its forward is where it shoots and its fork stands up.
  engine::Vector3 holdRotation;

  engine::Transform* GetGroundBaitContainer() const { return groundbaitContainer.get(); }
  // SlingshotPouchLink.
  void AssignGroundbait(const ItemPtr& item) override;
  void PrepareToShot(float shotPower);
  void Shot();
  // The shot animation's events.
  void GroundbaitForce();
  void DisableAnimator();

  // The item's range, in metres (its catalog power).
  float Power() const;
  // A loaded ball that has not flown yet.
  Groundbait* LoadedBall() const;
  // Where a pull of `shotPower` sends the ball, from the slingshot at `position` facing `forward`.
  static engine::Vector3 AimPoint(engine::Vector3 position, engine::Vector3 forward, float shotPower, float power);

 private:
  // The aim point and the shot cursor for a pull of `shotPower`, from where the slingshot points now.
  void Aim(float shotPower);
  void GroundbaitGhost();
  // The pouch's drop target is an object of its own, kept where the pouch shows after the frame's pose: a
  // child of the hand would stand at the arm's rest for the rays of the next frame's updates.
  void FollowPouch();
  void ControlPanel();
  void DestroyGhost();
  void DestroyShotCursor();
  void DestroyPanel();
  bool AccessoryWindowShows(StoreManager::ItemType kind) const;
  // A pull asked for this frame and not yet aimed.
  std::optional<float> pendingAim_;
};
