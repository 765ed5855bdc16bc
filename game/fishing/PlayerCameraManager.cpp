/*
 * Each frame Update gathers the game's state into a ViewInput, ChooseView maps it to a view, and
 * SwitchTo restarts the blend if that view is new. AfterFrame then eases the framing toward the
 * current view and places the follow point and the camera by it. The two halves share
 * `currentView`, `transitionTime` and `changeViewDamping`. Start has to run first, because it
 * fills in missing links and seeds the framing that the blend sets out from.
 */
#include "game/fishing/PlayerCameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Slingshot.h"

namespace Ostrel::player {

using engine::Field;
using engine::Mathf;
using engine::Vector3;
using Mode = PlayerManager::PlayerMode;
using ItemType = StoreManager::ItemType;

// Stands in when no views are authored at all, so GetView can always return a reference.
PlayerCameraManager::ViewSettings PlayerCameraManager::fallback_{"none", {0, 1.5f, 0}, 4, 2, 0};

namespace {

// Blend speeds in progress per second: a blend takes ten seconds at kSlow and one second at
// kNormal.
constexpr float kSlow = 0.1f;
constexpr float kNormal = 1.0f;

// The front view of each set slot kind, Rod to Groundbait.
constexpr PlayerCameraManager::ViewType kSlotViews[] = {
    PlayerCameraManager::ViewType::OnRodFront,    PlayerCameraManager::ViewType::OnReelFront,
    PlayerCameraManager::ViewType::OnLineFront,   PlayerCameraManager::ViewType::OnFloatFront,
    PlayerCameraManager::ViewType::OnFeederFront, PlayerCameraManager::ViewType::OnWeightFront,
    PlayerCameraManager::ViewType::OnHookFront,   PlayerCameraManager::ViewType::OnBaitFront,
    PlayerCameraManager::ViewType::OnLureFront,   PlayerCameraManager::ViewType::OnFeederFront,
};

}  // namespace

void PlayerCameraManager::ViewSettings::Visit(engine::FieldVisitor& v) {
  Field(v, "tag", tag);
  Field(v, "lookVector", lookVector);
  Field(v, "distance", distance);
  Field(v, "height", height);
  Field(v, "side", side);
}

void PlayerCameraManager::Visit(engine::FieldVisitor& v) {
  Field(v, "viewSettings", viewSettings);
  Field(v, "currentView", currentView);
  Field(v, "playerCamera", playerCamera);
  Field(v, "gamePanel", gamePanel);
  Field(v, "playerManager", playerManager);
  Field(v, "playerFollowTarget", playerFollowTarget);
  Field(v, "addectiveFollowTarget", addectiveFollowTarget);
  Field(v, "rotationDamping", rotationDamping);
  Field(v, "heightDamping", heightDamping);
  Field(v, "changeViewDamping", changeViewDamping);
  Field(v, "smoothChangeCurve", smoothChangeCurve);
}

// Depends on nothing but its input. An open set slot outranks the angler's mode, and within a mode
// the first matching condition wins. A choice without a damping keeps the blend speed set by an
// earlier one.
PlayerCameraManager::ViewChoice PlayerCameraManager::ChooseView(const ViewInput& in) {
  auto to = [](ViewType view, float damping = -1) { return ViewChoice{true, view, damping}; };
  // The table is needed because slots and views are ordered differently: slot 4, the feeder, maps
  // to view 12. Slot 9, groundbait, shares the feeder's view. The bound of 10 must match the
  // table's length.
  if (in.equipmentSlotKind >= 0 && in.equipmentSlotKind < 10) return to(kSlotViews[in.equipmentSlotKind]);
  switch (static_cast<Mode>(in.playerMode)) {
    case Mode::Idle:
      // Standing near a rod support wins over a held fish finder, which wins over a held
      // slingshot.
      if (in.nearRodSupport) return to(ViewType::IdleOnRodSupportView, kNormal);
      if (in.fishFinderHeld) return to(ViewType::FishFinderView, kNormal);
      if (in.slingshotHeld) return to(ViewType::SlingshotView, kNormal);
      return to(ViewType::Idle, kNormal);
    case Mode::Moving: return to(ViewType::Move);
    case Mode::SelectAccessory:
      switch (static_cast<ItemType>(in.accessoryKind)) {
        case ItemType::Groundbait:
          if (in.slingshotHeld) return to(ViewType::SlingshotView);
          return to(in.groundbaitHeld ? ViewType::CastPointSelect : ViewType::Idle);
        case ItemType::RodSupport:
        case ItemType::FishNet: return to(ViewType::OnAccessoryDrop, kNormal);
        case ItemType::Signalizer: return to(ViewType::OnAccessorySignalizerDrop, kNormal);
        case ItemType::Slingshot: return to(in.slingshotHeld ? ViewType::SlingshotView : ViewType::Idle);
        case ItemType::FishFinder: return to(in.fishFinderHeld ? ViewType::FishFinderView : ViewType::Idle);
        default: return to(ViewType::Idle, kNormal);
      }
    case Mode::CastPointSelect: return to(ViewType::CastPointSelect, kNormal);
    case Mode::PreCast: return to(ViewType::Precast, kNormal);
    case Mode::Cast:
    case Mode::Fishing: return to(ViewType::Fishing, kNormal);
    case Mode::GetFishLandingNet:
    case Mode::GetUpFishLandingNet:
    case Mode::FishHeld: return to(ViewType::OnFishGet, kSlow);
    case Mode::FishGoAway: return to(ViewType::OnFishGoAway, kSlow);
    // These modes leave the loop of choices with `change` false, so the view of the preceding mode
    // stays.
    case Mode::ChangeItems:
    case Mode::GetFish:
    case Mode::PutFishToNet: break;
  }
  return {};
}

void PlayerCameraManager::Start() {
  if (viewSettings.size() != static_cast<size_t>(kViewCount))
    engine::Log::Warn("The camera has {} views authored for {}; the missing ones frame as the first",
                      viewSettings.size(), kViewCount);
  // The angler is looked for on this object, then on its parent. This comes first because the
  // panel and the follow point below are both taken from it.
  if (!playerManager.get()) {
    engine::GameObject* g = gameObject();
    playerManager = g->GetComponent<PlayerManager>();
    if (!playerManager.get() && transform()->parent())
      playerManager = transform()->parent()->gameObject()->GetComponent<PlayerManager>();
  }
  if (!gamePanel.get())
    if (PlayerManager* angler = playerManager.get()) gamePanel = angler->gamePanel.get();
  if (!playerFollowTarget.get()) {
    engine::Transform* angler = playerManager.get() ? playerManager->transform() : transform();
    engine::GameObject* point = engine::GameObject::Create("CameraFollowTarget");
    point->transform()->SetParent(angler, false);
    playerFollowTarget = point->transform();
  }
  // Starting from the current view's own values means the first frames do not blend in from zero.
  const ViewSettings& view = GetView(currentView);
  lookVector = view.lookVector;
  distance = view.distance;
  height = view.height;
  playerFollowTarget->SetLocalPosition(lookVector);
  startPositionFollowTarget = playerFollowTarget->position();
}

const PlayerCameraManager::ViewSettings& PlayerCameraManager::GetView(ViewType view) const {
  // A negative view turns into a huge index and so also falls through to the first view.
  size_t i = static_cast<size_t>(view);
  if (i < viewSettings.size()) return viewSettings[i];
  return viewSettings.empty() ? fallback_ : viewSettings.front();
}

PlayerCameraManager::ViewSettings& PlayerCameraManager::MutableView(ViewType view) {
  // The cast is legal because neither the table nor the fallback is itself const. Writes through
  // it change the stored settings and last beyond the frame.
  return const_cast<ViewSettings&>(GetView(view));
}

engine::render::Camera* PlayerCameraManager::GetCamera() {
  // The scene's main camera, looked up once (a lookup walks the whole scene).
  if (!playerCamera.get()) playerCamera = engine::render::Camera::main();
  return playerCamera.get();
}

void PlayerCameraManager::SetAddectiveTarget(engine::Transform* target) {
  if (target) {
    // To move on to another target, a caller has to clear the current one first.
    if (!addectiveFollowTarget.get()) addectiveFollowTarget = target;
    return;
  }
  if (!addectiveFollowTarget.get()) return;
  // This is the world position recorded in Start. Follow puts the point back on the angler at its
  // next run, once no extra target is set.
  if (engine::Transform* point = playerFollowTarget.get()) point->SetPosition(startPositionFollowTarget);
  addectiveFollowTarget.reset();
}

void PlayerCameraManager::ChangeView(ViewType view) { SwitchTo(view); }

void PlayerCameraManager::SwitchTo(ViewType view) {
  // Choosing the same view again every frame must not reset the progress, or the blend would never
  // finish.
  if (view != currentView) transitionTime = 0;
  currentView = view;
}

void PlayerCameraManager::Update() { ChooseViewThisFrame(); }

void PlayerCameraManager::ChooseViewThisFrame() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  if (hub->IsScreenOpen()) {
    // The view circles the angler at 2 degrees a second while the clock stands still.
    if (currentView == ViewType::CharacterView) {
      // Unscaled time is needed here, as scaled time would give no turn while the clock stands
      // still. After 60 seconds the side has grown by 120 degrees.
      MutableView(ViewType::CharacterView).side += 2.0f * engine::Time::unscaledDeltaTime();
    } else {
      transitionTime = 0;
      currentView = ViewType::CharacterView;
      // Each opening starts the circling from the same side, wherever the last one ended.
      MutableView(ViewType::CharacterView).side = 180;
    }
    return;
  }
  PlayerManager* angler = playerManager.get();
  if (!angler) return;
  ViewInput in;
  // The panel is held as a plain component and asked for each interface separately; if it lacks
  // one, that kind stays at -1, meaning nothing is open.
  auto* panel = dynamic_cast<GamePanelLink*>(gamePanel.get());
  if (panel)
    if (auto kind = panel->GetCurrentEquipmentItemSelectType()) in.equipmentSlotKind = static_cast<int>(*kind);
  if (auto* fishing = dynamic_cast<FishingPanelLink*>(gamePanel.get()))
    if (auto kind = fishing->GetCurrentAccessoryItemSelectType()) in.accessoryKind = static_cast<int>(*kind);
  in.playerMode = static_cast<int>(angler->playerMode);
  in.nearRodSupport = !angler->GetNearStandObject().empty();
  in.fishFinderHeld = angler->assignFishFinder.get() != nullptr;
  in.slingshotHeld = angler->assignSlingshot.get() != nullptr;
  in.groundbaitHeld = angler->assignGroundbait.get() != nullptr;
  ViewChoice choice = ChooseView(in);
  if (!choice.change) return;
  if (choice.damping >= 0) changeViewDamping = choice.damping;
  SwitchTo(choice.view);
}

void PlayerCameraManager::AfterFrame() {
  const float dt = engine::Time::unscaledDeltaTime();
  // Blend goes first so that Follow places the camera with this frame's framing.
  Blend(dt);
  Follow(dt);
}

void PlayerCameraManager::Blend(float dt) {
  // `transitionTime` is progress from 0 to 1, not seconds.
  transitionTime = Mathf::Clamp01(transitionTime + changeViewDamping * dt);
  float t = Mathf::Clamp01(smoothChangeCurve.Evaluate(transitionTime));
  const ViewSettings& view = GetView(currentView);
  // Each step starts from the values already reached, so a view change in mid-blend causes no
  // jump. It also closes the gap faster than the curve alone: from distance 10 to 4, two frames at
  // t = 0.5 give 7, then 5.5. The `side` is not blended here; Follow smooths the yaw instead.
  lookVector = Vector3::Lerp(lookVector, view.lookVector, t);
  distance = Mathf::Lerp(distance, view.distance, t);
  height = Mathf::Lerp(height, view.height, t);
}

void PlayerCameraManager::Follow(float dt) {
  engine::Transform* point = playerFollowTarget.get();
  if (!point) return;
  const ViewSettings& view = GetView(currentView);
  // Only the yaw is replaced; the point's other two angles are kept.
  auto placeOnAngler = [&] {
    Vector3 e = point->localEulerAngles();
    point->SetLocalEulerAngles({e.x, view.side, e.z});
    point->SetLocalPosition(lookVector);
  };
  // An extra target moves the point but leaves its yaw as it was.
  if (engine::Transform* extra = addectiveFollowTarget.get()) {
    // Under the water the camera keeps looking at the last point above it.
    if (extra->position().y > 0) {
      point->SetPosition(extra->position());
      // The fish finder view frames the angler even then, overriding the position just set.
      if (currentView == ViewType::FishFinderView) placeOnAngler();
    }
  } else {
    placeOnAngler();
  }
  engine::render::Camera* camera = GetCamera();
  if (!camera) return;
  engine::Transform* eye = camera->transform();
  const Vector3 focus = point->position();
  const float wantedYaw = point->eulerAngles().y;
  const float wantedHeight = focus.y + height;
  // The easing starts from the camera's present yaw and height, so no separate state is kept. At a
  // damping of 3 and 60 frames a second, each frame closes 5% of the gap; the clamp stops a long
  // frame from overshooting. LerpAngle takes the short way round, so 350 to 10 degrees is a turn
  // of 20.
  float yaw = Mathf::LerpAngle(eye->eulerAngles().y, wantedYaw, Mathf::Clamp01(rotationDamping * dt));
  float y = Mathf::Lerp(eye->position().y, wantedHeight, Mathf::Clamp01(heightDamping * dt));
  Vector3 back = engine::Quaternion::Euler(0, yaw, 0) * Vector3::forward();
  Vector3 at = focus - back * distance;
  // The height is eased on its own and replaces the focus height. With the fallback framing and
  // the angler at height 0, the focus is at 1.5 and the camera settles at 3.5, 4 units behind.
  at.y = y;
  eye->SetPosition(at);
  // Aiming comes last because it depends on the position just set.
  eye->LookAt(focus);
}

}  // namespace Ostrel::player
