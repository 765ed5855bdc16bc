/*
 * Every lifecycle override goes through Note, which appends the label and the call's name to the
 * vector ProbeLog points at. Calls from several probes thus land in one list in the order they
 * happen.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared log.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefField.h"

namespace enginetest {

// Returns a reference to the pointer itself so that a test can set it. The test keeps ownership of
// the vector, and null turns logging off.
inline std::vector<std::string>*& ProbeLog() {
  static std::vector<std::string>* log = nullptr;
  return log;
}

class Probe : public engine::Component {
 public:
  ENGINE_TYPE_NAME("Probe")
  std::string label = "p";
  engine::Ref<engine::GameObject> target;
  int updates = 0;
  // updates is not visited: it is a run-time count, not a stored field.
  void Visit(engine::FieldVisitor& v) override {
    engine::Field(v, "label", label);
    engine::Field(v, "target", target);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (auto* log = ProbeLog()) log->push_back(label + "." + what);
  }
};

inline void RegisterProbe() { engine::ComponentRegistry::Global().Register<Probe>(); }

}  // namespace enginetest
