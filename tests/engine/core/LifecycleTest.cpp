#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/RefField.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
 public:
  std::string_view typeName() const override { return "Probe"; }
  std::string label = "p";
  Ref<GameObject> target;
  void Visit(FieldVisitor& v) override {
    Field(v, "label", label);
    Field(v, "target", target);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (gLog) gLog->push_back(label + "." + what);
  }
};

struct Registered {
  Registered() { ComponentRegistry::Global().Register<Probe>("Probe"); }
} registered;

class LifecycleTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng;
  std::vector<std::string> log;
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
};

TEST_F(LifecycleTest, RuntimeObjectRunsTheLifecycleInOrder) {
  auto* g = GameObject::Create("A");
  g->AddComponent<Probe>()->label = "a";
  // Awake and OnEnable run on creation (label set after, so they carry the default).
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  log.clear();
  eng.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  Destroy(g);
  EXPECT_TRUE(log.empty());
  eng.Step(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
