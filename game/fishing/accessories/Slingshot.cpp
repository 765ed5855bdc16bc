/*
 * Loads, aims and shoots a groundbait ball. Update keeps the drop target and the control panel in
 * step with what the accessory window shows, and AssignGroundbait turns a dropped item into the
 * ball in the pouch. PrepareToShot only stores the pull; LateUpdate turns it into a destination
 * and a cursor position. Shot finishes an aim still waiting, then starts the animation, whose
 * event calls GroundbaitForce to release the ball. The ball's stage decides whether it can still
 * be aimed or shot, while currentGroundbait blocks reloading for as long as it refers to a ball.
 */
#include "game/fishing/accessories/Slingshot.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameItem.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/AccessoryObjects.h"
#include "game/fishing/accessories/Groundbait.h"
#include "game/fishing/accessories/SlingshotDragBone.h"
#include "game/panel/GamePanel.h"
#include "game/panel/overlays/SlingshotPanelUi.h"

using engine::Field;
using engine::Vector3;
using Kind = StoreManager::ItemType;

void Slingshot::Visit(engine::FieldVisitor& v) {
  Field(v, "groundbaitContainer", groundbaitContainer);
  Field(v, "gamePanel", gamePanel);
  Field(v, "shotCursorTemplate", shotCursorTemplate);
  Field(v, "slingshotDragBone", slingshotDragBone);
  Field(v, "holdRotation", holdRotation);
}

void Slingshot::Awake() {
  // The shot animation's events reach these methods by name, so the strings must stay equal to the
  // event names. If GroundbaitForce were not found, an animated shot would leave the ball in the
  // pouch.
  RegisterHandler("GroundbaitForce", [this] { GroundbaitForce(); });
  RegisterHandler("DisableAnimator", [this] { DisableAnimator(); });
}

void Slingshot::Start() {
  transform()->SetLocalEulerAngles(holdRotation);
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  // Kept off until Shot, since enabling it is what plays the shot.
  if (engine::anim::Animator* a = animator.get()) a->SetEnabled(false);
  if (SlingshotDragBone* band = slingshotDragBone.get(); band && !band->currentSlingshot.get()) band->currentSlingshot = this;
}

// Without an item or a catalog entry the range is 0, which puts the aim point straight above the
// slingshot.
float Slingshot::Power() const {
  auto item = playerItem ? playerItem->GetGameItem() : nullptr;
  return item ? item->slingshotItemDetail.power : 0.0f;
}

// A ball in flight is still in currentGroundbait but no longer at stage None, so it gives null
// here and cannot be aimed or thrown twice.
Groundbait* Slingshot::LoadedBall() const {
  Groundbait* ball = currentGroundbait.get();
  return ball && ball->stage == Groundbait::Stage::None ? ball : nullptr;
}

Vector3 Slingshot::AimPoint(Vector3 position, Vector3 forward, float shotPower, float power) {
  // From (0, 1, 0) facing (0, 0, 1), a pull of 0.5 with a power of 40 gives (0, 2, 20).
  return position + Vector3::up() + forward * (shotPower * power);
}

bool Slingshot::AccessoryWindowShows(Kind kind) const {
  auto* panel = dynamic_cast<GamePanel*>(gamePanel.get());
  auto shown = panel ? panel->GetCurrentAccessoryItemSelectType() : std::nullopt;
  return shown && *shown == kind;
}

void Slingshot::Update() {
  GroundbaitGhost();
  ControlPanel();
}

void Slingshot::GroundbaitGhost() {
  // A ball that has been shot holds the target back too, until the reference is empty again.
  if (currentGroundbait.get()) return;
  if (!AccessoryWindowShows(Kind::Groundbait)) {
    DestroyGhost();
    return;
  }
  if (groundbaitGhost.get()) return;
  auto* inventory = gameObject()->GetComponentInParent<PlayerInventory>();
  if (!inventory) inventory = engine::FindObjectOfType<PlayerInventory>();
  const engine::Template* t = inventory ? inventory->GroundbaitFeederEquipmentDropItemGhost.Get() : nullptr;
  engine::GameObject* g = t && groundbaitContainer.get() ? engine::Instantiate(*t) : nullptr;
  groundbaitGhost = g ? g->GetComponent<EquipmentDropItemTarget>() : nullptr;
  // An instance without the target component would never be remembered, and another would be made
  // each frame, so it is destroyed at once.
  if (g && !groundbaitGhost.get()) engine::Destroy(g);
  // Places the new target right away; LateUpdate keeps it there from then on.
  FollowPouch();
}

void Slingshot::FollowPouch() {
  EquipmentDropItemTarget* ghost = groundbaitGhost.get();
  engine::Transform* pouch = groundbaitContainer.get();
  if (ghost && pouch) ghost->transform()->SetPositionAndRotation(pouch->position(), pouch->rotation());
}

void Slingshot::DestroyGhost() { accessories::DestroyObjectOf(groundbaitGhost); }

// The controls show for either kind of item, groundbait or slingshot, and are made once, then kept
// until the window shows something else.
void Slingshot::ControlPanel() {
  auto* panel = dynamic_cast<GamePanel*>(gamePanel.get());
  if (!panel || !(AccessoryWindowShows(Kind::Groundbait) || AccessoryWindowShows(Kind::Slingshot))) {
    DestroyPanel();
    return;
  }
  if (slingshotPanel.get()) return;
  auto* controls = accessories::MakeUnder<SlingshotPanelUi>(panel->slingshotPanelTemplate.Get(), panel->transform());
  if (!controls) return;
  controls->currentSlingshot = this;
  slingshotPanel = controls;
}

void Slingshot::DestroyPanel() { accessories::DestroyObjectOf(slingshotPanel); }

void Slingshot::AssignGroundbait(const ItemPtr& item) {
  if (currentGroundbait.get() || !item) return;
  auto catalog = item->GetGameItem();
  auto* ball = accessories::MakeUnder<Groundbait>(catalog ? catalog->gameplayTemplate.Get() : nullptr,
                                                  groundbaitContainer.get());
  // The stack is reduced only after the ball exists, so a missing template or pouch costs the
  // angler nothing.
  if (!ball) return;
  ball->playerItem = item;
  currentGroundbait = ball;
  DestroyGhost();
  // The pouch takes a ball's worth from the stack, as the hand does.
  if (PlayerDataManager* records = PlayerDataManager::instance())
    records->AddSubPlayerItemAmountFromInventory(*item, -Ostrel::player::PlayerManager::kGroundbaitBallWeight);
  // Comes after the amount has changed, so the window lists the new one.
  if (auto* panel = dynamic_cast<GamePanel*>(gamePanel.get())) panel->RefreshAccessorySelectItems();
}

void Slingshot::PrepareToShot(float shotPower) {
  // The arm holding it is posed only after the frame's updates (its solver puts it back at rest first):
  // the aim waits for the pose.
  if (LoadedBall()) pendingAim_ = shotPower;
}

void Slingshot::LateUpdate() {
  FollowPouch();
  if (!pendingAim_) return;
  float shotPower = *pendingAim_;
  // Cleared before aiming, so each pull is aimed once and the cursor rests when no new pull comes.
  pendingAim_.reset();
  Aim(shotPower);
}

void Slingshot::Aim(float shotPower) {
  // Looked up again because the ball may have gone since the pull was stored.
  Groundbait* ball = LoadedBall();
  if (!ball) return;
  ball->dstPosition = AimPoint(transform()->position(), transform()->forward(), shotPower, Power());
  engine::render::Camera* camera = engine::render::Camera::main();
  if (engine::GameObject* cursor = currentShotCursor.get()) {
    if (!camera) return;
    // The point is dropped to height 0 before projection, so the cursor marks the spot below the
    // aim point and not the point in the air.
    Vector3 p = camera->WorldToScreenPoint({ball->dstPosition.x, 0, ball->dstPosition.z});
    cursor->transform()->SetPosition({p.x, p.y, 0});
    return;
  }
  auto* panel = dynamic_cast<GamePanel*>(gamePanel.get());
  const engine::Template* t = shotCursorTemplate.Get();
  if (!panel || !t) return;
  // Placed from the next aim on.
  currentShotCursor = engine::Instantiate(*t, panel->transform(), Vector3::zero(), engine::Quaternion::identity());
}

void Slingshot::DestroyShotCursor() {
  if (engine::GameObject* cursor = currentShotCursor.get(); cursor && !cursor->isDestroying()) engine::Destroy(cursor);
  currentShotCursor.reset();
}

void Slingshot::Shot() {
  // A pull asked for in this very frame still aims the ball it shoots.
  if (pendingAim_) {
    // Must come before the cursor is destroyed, because Aim can create one, which would then stay
    // on screen after the shot.
    Aim(*pendingAim_);
    pendingAim_.reset();
  }
  DestroyShotCursor();
  engine::anim::Animator* a = animator.get();
  if (!a || !a->controller()) {
    // Without a shot animation the ball goes at once.
    GroundbaitForce();
    return;
  }
  // The ball does not leave here: the running animation calls GroundbaitForce at its release and
  // DisableAnimator to end.
  a->SetEnabled(true);
}

void Slingshot::GroundbaitForce() {
  if (Groundbait* ball = LoadedBall()) ball->stage = Groundbait::Stage::Throw;
}

void Slingshot::DisableAnimator() {
  engine::anim::Animator* a = animator.get();
  if (!a) return;
  // Reset before switching off, so the next shot starts from the default state and not from where
  // this one ended.
  a->ResetToDefault();
  a->SetEnabled(false);
}

void Slingshot::OnDestroy() {
  // The cursor and the controls are children of the game panel, so they would outlive the
  // slingshot if they were not destroyed here.
  DestroyShotCursor();
  DestroyPanel();
}
