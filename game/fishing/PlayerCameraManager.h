#pragma once
// The location's player camera. It picks one of 23 views from what the player does (a screen open on top,
// a set slot being filled, the angler's mode, the accessory in use), blends the view's framing smoothly over
// time and follows a point on the angler or, for a while, an extra target such as the line's end in flight.
// It runs on real time, so it keeps moving while a screen on top stops the game clock.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

namespace Ostrel::player {

class PlayerManager;

class PlayerCameraManager : public engine::Component {
 public:
  enum class ViewType : int32_t {
    Idle = 0,
    Move = 1,
    Precast = 2,
    CastFollow = 3,
    Fishing = 4,
    OnRodFront = 5,
    OnReelFront = 6,
    OnLineFront = 7,
    OnFloatFront = 8,
    OnWeightFront = 9,
    OnHookFront = 10,
    OnBaitFront = 11,
    OnFeederFront = 12,
    OnLureFront = 13,
    CastPointSelect = 14,
    OnFishGet = 15,
    OnFishGoAway = 16,
    OnAccessoryDrop = 17,
    OnAccessorySignalizerDrop = 18,
    IdleOnRodSupportView = 19,
    FishFinderView = 20,
    SlingshotView = 21,
    CharacterView = 22,
  };
  static constexpr int kViewCount = 23;

  struct ViewSettings {
    std::string tag;
    // Where the follow point sits, in the angler's local space.
    engine::Vector3 lookVector;
    // The camera's distance behind the point and its height above it.
    float distance = 0;
    float height = 0;
    // Degrees: the follow point's yaw around the angler.
    float side = 0;
    void Visit(engine::FieldVisitor& v);
  };

  // What the view is chosen from, each frame.
  struct ViewInput {
    bool screenOnTop = false;
    int equipmentSlotKind = -1;  // the kind of the set slot open (0 to 9), or -1
    int playerMode = 0;          // PlayerManager::PlayerMode
    int accessoryKind = -1;      // the kind of the accessory window open, or -1
    bool nearRodSupport = false;
    bool fishFinderHeld = false;
    bool slingshotHeld = false;
    bool groundbaitHeld = false;
  };
  struct ViewChoice {
    bool change = false;  // false: the view stays as it is
    ViewType view = ViewType::Idle;
    float damping = -1;   // the blend speed to set, or -1 to keep it
  };
  // The view for the player's doing outside a screen on top.
  static ViewChoice ChooseView(const ViewInput& input);

  ENGINE_TYPE_NAME("PlayerCameraManager")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void AfterFrame() override;

  std::vector<ViewSettings> viewSettings;
  ViewType currentView = ViewType::Idle;
  engine::Ref<engine::render::Camera> playerCamera;
  // The location's game panel; the angler's when not authored.
  engine::Ref<engine::Component> gamePanel;
  engine::Ref<PlayerManager> playerManager;
  // The point the camera looks at, a child of the angler; made there when not authored.
  engine::Ref<engine::Transform> playerFollowTarget;
  engine::Vector3 startPositionFollowTarget;
  engine::Ref<engine::Transform> addectiveFollowTarget;
  float rotationDamping = 3;
  float heightDamping = 2;
  float changeViewDamping = 1;
  engine::Vector3 lookVector;
  float distance = 0;
  float height = 0;
  engine::anim::AnimationCurve smoothChangeCurve;
  float transitionTime = 0;

  // With a target it becomes the extra follow target only when none is set (the first one wins). With none,
  // a set extra target is cleared and the follow point is put back where it started.
  void SetAddectiveTarget(engine::Transform* target);
  // Restarts the blend when the view differs and makes it current.
  void ChangeView(ViewType view);

  // The authored framing of a view; the first view's for a table that lacks it.
  const ViewSettings& GetView(ViewType view) const;
  // The camera it moves: the authored one, else the scene's main camera.
  engine::render::Camera* GetCamera();

 private:
  void SwitchTo(ViewType view);
  void ChooseViewThisFrame();
  void Blend(float dt);
  void Follow(float dt);
  ViewSettings& MutableView(ViewType view);
  static ViewSettings fallback_;
};

}  // namespace Ostrel::player
