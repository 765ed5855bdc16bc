#pragma once
// Animator controllers authored as JSON under data/animators/: parameters, layers, states with their clip
// timing, events and curves, and the transitions between states.
//
// {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "isShow", "type": "Bool", "bool": false},
//                 {"name": "ShowAnimType", "type": "Int", "int": 0}, {"name": "Speed", "type": "Float", "float": 1}],
//  "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Hidden",
//    "states": [{"name": "Closing", "length": 0.3, "speed": 1, "loop": false,
//                "events": [{"time": 1, "method": "Destroy", "int": 0, "float": 0, "string": ""}],
//                "curves": [{"path": "", "component": "CanvasGroup", "property": "alpha", "linear": true,
//                            "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]}]}],
//    "transitions": [{"from": "AnyState", "to": "Closing", "conditions": [{"parameter": "Close", "mode": "If"}],
//                     "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0, "canTransitionToSelf": false}]}]}
//
// Event times are normalized (0 = start of the clip, 1 = its end); curve key times are seconds into the clip.
// Transition duration is in seconds; exit time and offset are normalized. Condition modes: If and IfNot (bool,
// trigger), Greater and Less (float, int), Equals and NotEqual (int).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine::anim {

class AnimatorController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Event {
    float time = 0;
    std::string method;
    MessageArg argument;
  };
  struct Curve {
    std::string path;       // of the animated object, from the animator's object; "" for that object itself
    std::string component;  // registered type name, or "Transform"
    std::string property;   // as the property bindings name it ("alpha", "localScale.x")
    AnimationCurve curve;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<Event> events;  // by time
    std::vector<Curve> curves;
    std::vector<int> transitions;  // indexes into the layer's transitions, in authored order
  };
  struct Transition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = false;
  };
  struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyState;  // transitions from any state, in authored order
  };

  // Reads and checks a document; nothing, with every problem in `errors` (each naming the file and the
  // field), when anything is wrong.
  static std::unique_ptr<AnimatorController> Parse(std::string_view text, const std::string& file,
                                                   std::vector<std::string>& errors);

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;

 private:
  friend class AnimatorControllerLibrary;
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

// Controllers by name: the path under data/animators without ".json" ("Panel", "UI/Button"). Names come from
// the folder listing; a name is looked up, never turned into a path.
class AnimatorControllerLibrary {
 public:
  void Scan(const std::string& animatorsDir);
  bool Exists(std::string_view name) const { return files_.count(name) > 0 || extra_.count(name) > 0; }
  std::vector<std::string> names() const;
  // Loaded once and kept; nothing (with the reasons in the log and in `errors`) for a bad or unknown one.
  std::shared_ptr<const AnimatorController> Get(std::string_view name, std::vector<std::string>* errors = nullptr);
  // A controller made in code (tools and tests), found by Get under its name.
  void Add(std::string name, std::shared_ptr<AnimatorController> controller);

 private:
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> extra_;
};

}  // namespace engine::anim
