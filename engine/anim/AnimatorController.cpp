/*
 * Turns authored JSON animator controllers into checked objects that refer to parameters and
 * states by index, and serves them by name. Parse reads the text into plain data structs, then
 * compiles parameters, and for each layer its states and then its transitions, because each step
 * looks up names from the one before. Problems are gathered along the way, and a single one means
 * no controller is returned. The library maps names to files in Scan, parses a file when Get first
 * asks for it and keeps the result. Controllers given to Add are held apart from the files and are
 * found first.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace fs = std::filesystem;

namespace {

// The document as authored; read strictly, then checked and compiled into the controller.
struct ParameterData {
  // The type stays text here, so Parse can quote a bad value in its error instead of failing in
  // the read.
  std::string name, type;
  float floatValue = 0;
  int32_t intValue = 0;
  bool boolValue = false;
  // The quoted text is the key in the JSON and can differ from the member: "float" fills
  // floatValue.
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "type", type);
    Field(v, "float", floatValue);
    Field(v, "int", intValue);
    Field(v, "bool", boolValue);
  }
};

// Names its parameter by text; Parse swaps the name for an index into the controller's parameter
// list.
struct ConditionData {
  std::string parameter, mode;
  float threshold = 0;
  void Visit(FieldVisitor& v) {
    Field(v, "parameter", parameter);
    Field(v, "mode", mode);
    Field(v, "threshold", threshold);
  }
};

// The float, int and string values travel together as one MessageArg, whichever of them the method
// uses.
struct EventData {
  float time = 0;
  std::string method;
  float floatParameter = 0;
  int32_t intParameter = 0;
  std::string stringParameter;
  void Visit(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "method", method);
    Field(v, "float", floatParameter);
    Field(v, "int", intParameter);
    Field(v, "string", stringParameter);
  }
};

// The keys are handed to an AnimationCurve in Parse, which is also where two keys at one time are
// refused.
struct CurveData {
  std::string path, component, property;
  bool linear = false;
  std::vector<Keyframe> keys;
  void Visit(FieldVisitor& v) {
    Field(v, "path", path);
    Field(v, "component", component);
    Field(v, "property", property);
    Field(v, "linear", linear);
    Field(v, "keys", keys);
  }
};

struct StateData {
  std::string name;
  float length = 1, speed = 1;
  bool loop = false;
  std::vector<EventData> events;
  std::vector<CurveData> curves;
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "length", length);
    Field(v, "speed", speed);
    Field(v, "loop", loop);
    Field(v, "events", events);
    Field(v, "curves", curves);
  }
};

// Both ends are state names within the same layer; from may also be kAnyState.
struct TransitionData {
  std::string from, to;
  std::vector<ConditionData> conditions;
  bool hasExitTime = false;
  float exitTime = 1, duration = 0, offset = 0;
  bool canTransitionToSelf = false;
  void Visit(FieldVisitor& v) {
    Field(v, "from", from);
    Field(v, "to", to);
    Field(v, "conditions", conditions);
    Field(v, "hasExitTime", hasExitTime);
    Field(v, "exitTime", exitTime);
    Field(v, "duration", duration);
    Field(v, "offset", offset);
    Field(v, "canTransitionToSelf", canTransitionToSelf);
  }
};

struct LayerData {
  std::string name;
  float weight = 1;
  std::string defaultState;
  std::vector<StateData> states;
  std::vector<TransitionData> transitions;
  void Visit(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "weight", weight);
    Field(v, "defaultState", defaultState);
    Field(v, "states", states);
    Field(v, "transitions", transitions);
  }
};

struct ControllerData {
  std::vector<ParameterData> parameters;
  std::vector<LayerData> layers;
  void Visit(FieldVisitor& v) {
    Field(v, "parameters", parameters);
    Field(v, "layers", layers);
  }
};

// Reserved word for a transition's from. Parse refuses a state of this name, so the word can't
// mean two things.
constexpr std::string_view kAnyState = "AnyState";

// Exact, case-sensitive match: "Float" is accepted, "float" is not. On false, out is left
// untouched.
bool ParseType(std::string_view s, AnimatorController::ParameterType& out) {
  using T = AnimatorController::ParameterType;
  if (s == "Float") out = T::Float;
  else if (s == "Int") out = T::Int;
  else if (s == "Bool") out = T::Bool;
  else if (s == "Trigger") out = T::Trigger;
  else return false;
  return true;
}

// Same contract as ParseType: exact spelling, and out is written only on success.
bool ParseMode(std::string_view s, AnimatorController::ConditionMode& out) {
  using M = AnimatorController::ConditionMode;
  if (s == "If") out = M::If;
  else if (s == "IfNot") out = M::IfNot;
  else if (s == "Greater") out = M::Greater;
  else if (s == "Less") out = M::Less;
  else if (s == "Equals") out = M::Equals;
  else if (s == "NotEqual") out = M::NotEqual;
  else return false;
  return true;
}

// Keeps a condition to the value its parameter type really holds. Equals on a Float is refused,
// for instance, while Greater is accepted on both Float and Int.
bool ModeFits(AnimatorController::ConditionMode m, AnimatorController::ParameterType t) {
  using M = AnimatorController::ConditionMode;
  using T = AnimatorController::ParameterType;
  switch (m) {
    case M::If:
    case M::IfNot: return t == T::Bool || t == T::Trigger;
    case M::Greater:
    case M::Less: return t == T::Float || t == T::Int;
    case M::Equals:
    case M::NotEqual: return t == T::Int;
  }
  // Reached only by a value outside the enum, since the switch covers each named mode.
  return false;
}

}  // namespace

// Carries on after most errors so that one run reports as many problems as it can. Faulty entries
// are still added, which keeps the indexes in step with the authored order; the half-valid result
// is thrown away at the end.
std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& file,
                                                              std::vector<std::string>& errors) {
  // The caller's list may already hold errors from elsewhere, so success is judged by growth and
  // not by emptiness.
  size_t before = errors.size();
  ControllerData data;
  if (!ReadAuthoredJson(text, file, data, errors)) return nullptr;

  // Builds lines such as "Panel.json: layers[0].states[2]: speed must be 0 or more", with
  // positions counted from 0.
  auto err = [&](const std::string& where, const std::string& what) { errors.push_back(file + ": " + where + ": " + what); };
  auto c = std::make_unique<AnimatorController>();

  for (size_t i = 0; i < data.parameters.size(); ++i) {
    const ParameterData& p = data.parameters[i];
    std::string where = "parameters[" + std::to_string(i) + "]";
    Parameter out;
    out.name = p.name;
    if (p.name.empty()) err(where, "a parameter needs a name");
    // Must run before the push below, or each parameter would find itself and count as a
    // duplicate.
    if (c->FindParameter(p.name) >= 0) err(where, "a second parameter named \"" + p.name + "\"");
    if (!ParseType(p.type, out.type)) err(where, "type \"" + p.type + "\" is not Float, Int, Bool or Trigger");
    out.defaultFloat = p.floatValue;
    out.defaultInt = p.intValue;
    out.defaultBool = p.boolValue;
    c->parameters_.push_back(std::move(out));
  }
  if (data.layers.empty()) err("layers", "a controller needs at least one layer");

  for (size_t li = 0; li < data.layers.size(); ++li) {
    const LayerData& ld = data.layers[li];
    std::string lwhere = "layers[" + std::to_string(li) + "]";
    Layer layer;
    // Unnamed layers get a name by position: the first is "Base Layer", the next "Layer 1".
    layer.name = ld.name.empty() ? (li == 0 ? "Base Layer" : "Layer " + std::to_string(li)) : ld.name;
    // The first layer has full weight whatever the document says; later ones are held to 0..1, so
    // 1.5 becomes 1.
    layer.weight = li == 0 ? 1.0f : std::clamp(ld.weight, 0.0f, 1.0f);
    if (ld.states.empty()) err(lwhere, "a layer needs at least one state");
    for (size_t si = 0; si < ld.states.size(); ++si) {
      const StateData& sd = ld.states[si];
      std::string where = lwhere + ".states[" + std::to_string(si) + "]";
      if (sd.name.empty() || sd.name == kAnyState) err(where, "a state needs a name other than \"AnyState\"");
      for (auto& s : layer.states)
        if (s.name == sd.name) err(where, "a second state named \"" + sd.name + "\"");
      // Written as a negated test so that NaN fails too, as NaN > 0 is false; infinity needs the
      // separate check.
      if (!(sd.length > 0) || !std::isfinite(sd.length)) err(where, "length must be more than 0 seconds");
      if (!(sd.speed >= 0) || !std::isfinite(sd.speed)) err(where, "speed must be 0 or more");
      State st;
      st.name = sd.name;
      st.length = sd.length;
      st.speed = sd.speed;
      st.loop = sd.loop;
      for (size_t ei = 0; ei < sd.events.size(); ++ei) {
        const EventData& ed = sd.events[ei];
        std::string ewhere = where + ".events[" + std::to_string(ei) + "]";
        if (ed.method.empty()) err(ewhere, "an event needs a method name");
        if (!(ed.time >= 0 && ed.time <= 1)) err(ewhere, "time must be between 0 and 1 (normalized)");
        st.events.push_back({ed.time, ed.method, MessageArg{ed.floatParameter, ed.intParameter, ed.stringParameter}});
      }
      // Puts events in time order. The stable sort keeps events at the same time in authored
      // order: times 1, 0.5, 0.5 become the two at 0.5 as written, then the one at 1.
      std::stable_sort(st.events.begin(), st.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
      for (size_t ci = 0; ci < sd.curves.size(); ++ci) {
        const CurveData& cd = sd.curves[ci];
        std::string cwhere = where + ".curves[" + std::to_string(ci) + "]";
        if (cd.component.empty() || cd.property.empty()) err(cwhere, "a curve needs a component and a property");
        Curve cv;
        cv.path = cd.path;
        cv.component = cd.component;
        cv.property = cd.property;
        if (!cv.curve.SetKeys(cd.keys)) err(cwhere, "two keys at the same time");
        if (cd.linear) cv.curve.MakeLinear();
        st.curves.push_back(std::move(cv));
      }
      layer.states.push_back(std::move(st));
    }
    // Searches the layer being built, which is not in the controller yet, so the member FindState
    // could not see it.
    auto findState = [&](const std::string& n) -> int {
      for (size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == n) return static_cast<int>(s);
      return -1;
    };
    // With no default named, defaultState keeps its initial 0, the first state of the layer.
    if (!ld.defaultState.empty()) {
      layer.defaultState = findState(ld.defaultState);
      if (layer.defaultState < 0) err(lwhere, "default state \"" + ld.defaultState + "\" is not a state of the layer");
    }
    // Runs after all the layer's states are in, so a transition may point to a state written later
    // than its source.
    for (size_t ti = 0; ti < ld.transitions.size(); ++ti) {
      const TransitionData& td = ld.transitions[ti];
      std::string where = lwhere + ".transitions[" + std::to_string(ti) + "]";
      Transition t;
      // Here -1 means both "any state" and "not found"; the next line tells them apart by the
      // authored text.
      t.from = td.from == kAnyState ? -1 : findState(td.from);
      if (td.from != kAnyState && t.from < 0) err(where, "from \"" + td.from + "\": no such state (or \"AnyState\")");
      t.to = findState(td.to);
      if (t.to < 0) err(where, "to \"" + td.to + "\": no such state");
      t.hasExitTime = td.hasExitTime;
      t.exitTime = td.exitTime;
      t.duration = td.duration;
      t.offset = td.offset;
      t.canTransitionToSelf = td.canTransitionToSelf;
      if (!(td.duration >= 0) || !std::isfinite(td.duration)) err(where, "duration must be 0 or more seconds");
      if (!(td.exitTime >= 0) || !std::isfinite(td.exitTime)) err(where, "exit time must be 0 or more");
      if (!(td.offset >= 0 && td.offset <= 1)) err(where, "offset must be between 0 and 1 (normalized)");
      // Without exit time and conditions a transition would fire every update and the state never settle.
      if (!td.hasExitTime && td.conditions.empty()) err(where, "a transition without exit time needs a condition");
      for (size_t ci = 0; ci < td.conditions.size(); ++ci) {
        const ConditionData& cd = td.conditions[ci];
        std::string cwhere = where + ".conditions[" + std::to_string(ci) + "]";
        Condition cond;
        cond.parameter = c->FindParameter(cd.parameter);
        cond.threshold = cd.threshold;
        // Stops here for an unknown parameter, because the type check below would use -1 as an
        // index.
        if (cond.parameter < 0) {
          err(cwhere, "parameter \"" + cd.parameter + "\" is not declared");
          continue;
        }
        if (!ParseMode(cd.mode, cond.mode)) {
          err(cwhere, "mode \"" + cd.mode + "\" is not If, IfNot, Greater, Less, Equals or NotEqual");
          // Without a parsed mode there is nothing to check against the parameter's type.
          continue;
        }
        if (!ModeFits(cond.mode, c->parameters_[static_cast<size_t>(cond.parameter)].type))
          err(cwhere, "mode \"" + cd.mode + "\" does not suit parameter \"" + cd.parameter + "\"");
        t.conditions.push_back(cond);
      }
      // Taken before the push, so it is the position this transition is about to get. With A to B,
      // AnyState to C and A to C authored in that order, A lists 0 and 2 and anyState lists 1.
      int index = static_cast<int>(layer.transitions.size());
      if (t.from < 0) layer.anyState.push_back(index);
      else if (t.from < static_cast<int>(layer.states.size())) layer.states[static_cast<size_t>(t.from)].transitions.push_back(index);
      layer.transitions.push_back(std::move(t));
    }
    c->layers_.push_back(std::move(layer));
  }
  if (errors.size() != before) return nullptr;
  return c;
}

// Gives the index of the first match or -1. Conditions store this index, so it must keep matching
// the order of parameters_.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Accepts any layer number; one out of range gives -1, just like an unknown state.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return -1;
  auto& states = layers_[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------------------

void AnimatorControllerLibrary::Scan(const std::string& animatorsDir) {
  // A new scan also forgets parsed files, including ones remembered as bad, so edited files are
  // read again by the next Get. Controllers from Add stay, and ones already handed out live on
  // through their shared pointers.
  files_.clear();
  loaded_.clear();
  std::error_code ec;
  // A missing folder is not an error: the library is then left with just the added controllers.
  if (!fs::is_directory(animatorsDir, ec)) return;
  for (auto it = fs::recursive_directory_iterator(animatorsDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The path below the folder without its extension, with forward slashes on every platform:
    // UI/Button.json becomes "UI/Button".
    std::string rel = fs::relative(it->path(), animatorsDir).replace_extension().generic_string();
    files_[rel] = it->path().string();
  }
}

// File names come first, then added ones; a name present in both is listed once.
std::vector<std::string> AnimatorControllerLibrary::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : files_) out.push_back(n);
  for (auto& [n, _] : extra_)
    if (!files_.count(n)) out.push_back(n);
  return out;
}

// Ignores null, and replaces an earlier controller added under the same name.
void AnimatorControllerLibrary::Add(std::string name, std::shared_ptr<AnimatorController> controller) {
  if (!controller) return;
  // Copies the name before the next line moves it away.
  controller->name_ = name;
  extra_[std::move(name)] = std::move(controller);
}

// Looks in the added controllers, then the parsed ones, then the files, so an added controller
// hides a file of the same name.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name,
                                                                         std::vector<std::string>* errors) {
  if (auto it = extra_.find(name); it != extra_.end()) return it->second;
  // The entry may be null for a file that failed to parse; that null is returned without a new
  // report.
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  auto report = [&](const std::string& line) {
    Log::Error("{}", line);
    if (errors) errors->push_back(line);
  };
  auto f = files_.find(name);
  if (f == files_.end()) {
    report("no animator controller named \"" + std::string(name) + "\"");
    return nullptr;
  }
  FileRead read = ReadWholeFile(f->second);
  if (!read.ok()) {
    // Unlike a parse failure, a failed read is not remembered, so the next call tries the file
    // again.
    report(read.error);
    return nullptr;
  }
  // Parse gets its own list because the caller's may be null; report then passes each line on to
  // the log and, if given, to the caller.
  std::vector<std::string> own;
  auto c = AnimatorController::Parse(read.bytes, f->second, own);
  if (!c) {
    for (auto& e : own) report(e);
    // Remembered as bad, so a broken file is reported once and not read every frame.
    loaded_.emplace(std::string(name), nullptr);
    return nullptr;
  }
  // Set while the controller is still mutable; from the next line on it is shared as const.
  c->name_ = std::string(name);
  std::shared_ptr<const AnimatorController> shared = std::move(c);
  loaded_.emplace(std::string(name), shared);
  return shared;
}

}  // namespace engine::anim
