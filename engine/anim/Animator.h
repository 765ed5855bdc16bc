#pragma once
// Plays an animator controller on its object: parameters, one state per layer, transitions, clip events and
// the pose of the clips' curves. Advanced by the animator system in step 5 of the frame, on game time or on
// real time (screens animate at time scale 0). On game time it stands still while the game clock does.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine::anim {

struct PropertyBinding;

// What a layer plays now (or is blending into).
struct AnimatorStateInfo {
  bool valid = false;
  std::string name;
  std::string layerName;
  float normalizedTime = 0;  // whole part: completed loops
  float length = 0;          // seconds
  float speed = 1;
  bool loop = false;
  // The state's name, or "Layer.State".
  bool IsName(std::string_view n) const;
};

class Animator final : public Component {
 public:
  enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

  ENGINE_TYPE_NAME("Animator")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The controller by its library name, or one made in code. The animator starts in the default states.
  void SetController(std::string_view name);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  const std::string& controllerName() const { return controllerName_; }

  UpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(UpdateMode m) { updateMode_ = m; }
  // Multiplies every state's speed; 0 holds the animator where it is.
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s > 0 ? s : 0.0f; }
  // When false (the default), disabling the animator puts it back to its default states and parameters.
  bool keepStateOnDisable = false;

  // Parameters. An unknown name, or one of another type, does nothing (and is logged once).
  bool HasParameter(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Jumps to a state at a normalized time; layer -1 takes the first layer that has the state.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Moves time on by `seconds`: states advance, transitions are taken, the pose is written and the events
  // that were passed are sent. The system calls it every frame; tools and tests may call it directly.
  void Advance(float seconds);
  // Default states at their start and every parameter at its default.
  void ResetToDefault();

 private:
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRuntime {
    int state = -1;
    float time = 0;       // normalized
    bool fresh = true;    // events at the entry time are still to be sent
    int next = -1;        // the state being blended into, or -1
    float nextTime = 0;
    bool nextFresh = false;
    float elapsed = 0;
    float duration = 0;
    float weight = 1;
  };
  struct PendingEvent {
    const AnimatorController::Event* event;
  };
  struct Bound {
    Ref<Component> target;
    const PropertyBinding* binding = nullptr;
    bool failed = false;
  };

  int Param(std::string_view name, AnimatorController::ParameterType type) const;
  void AdvanceLayer(size_t index, float seconds);
  void Collect(const AnimatorController::State& s, float from, float to, bool inclusive);
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void ApplyPose();
  Bound* Resolve(const AnimatorController::Curve& c);
  void SendEvents();

  std::string controllerName_;
  std::shared_ptr<const AnimatorController> controller_;
  UpdateMode updateMode_ = UpdateMode::Normal;
  float speed_ = 1;
  std::vector<ParameterValue> params_;
  std::vector<LayerRuntime> layers_;
  std::vector<PendingEvent> pending_;
  std::unordered_map<const AnimatorController::Curve*, Bound> bound_;
  bool registered_ = false;
};

}  // namespace engine::anim
