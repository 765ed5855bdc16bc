/*
 * Drives animators through small controllers written as JSON and checks the resulting states,
 * parameters, events and transform values. The fixture starts an engine and installs the animation
 * module; its helpers parse a controller and spawn an object that plays it. A test then sets
 * parameters and moves time on, either with Advance on one animator, for exact steps, or with
 * engine frames, which bring in the time scale and the animator system. Events come back through a
 * listening component on the animator's own object. The last test needs no engine: it only parses
 * faulty documents and reads the errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::anim;

namespace {

// Records the animation events it handles, by method name.
class EventLog : public Component {
 public:
  ENGINE_TYPE_NAME("AnimTestEventLog")
  std::vector<std::string> seen;
  // Call it for a method before the step that should send the event: what was sent earlier is not
  // in the list. The lambda takes its own copy of the name because the handler outlives this call.
  void Listen(const std::string& method) {
    RegisterHandler(method, [this, method](const MessageArg& a) {
      // An event with a string is stored as method and string together: "Tick" with "base" becomes
      // "Tick:base".
      seen.push_back(a.stringParameter.empty() ? method : method + ":" + a.stringParameter);
    });
  }
  // Compares whole entries, so "Tick" does not count "Tick:base".
  int Count(const std::string& method) const {
    int n = 0;
    for (auto& s : seen) n += s == method;
    return n;
  }
};

// Destroys its object when the animation says so, as a closing panel does.
class SelfDestroyer : public Component {
 public:
  ENGINE_TYPE_NAME("AnimTestSelfDestroyer")
  void Awake() override { RegisterHandler("Destroy", [this] { engine::Destroy(gameObject()); }); }
};

// The global object below runs this constructor during static initialisation, so both component
// types are registered before the first test starts.
struct Registered {
  Registered() {
    ComponentRegistry::Global().Register<EventLog>();
    ComponentRegistry::Global().Register<SelfDestroyer>();
  }
} registered;

// One line per error, so a failure message shows them all and a search finds a text in whichever
// error holds it.
std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

// GoogleTest makes a new fixture for each test, so no animator or parameter passes from one test
// to the next. The system pointer is borrowed from the engine and is set only once SetUp has
// installed the module.
class AnimatorTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng;
  AnimatorSystem* system = nullptr;

  void SetUp() override {
    RegisterComponents();
    Install(*eng.engine);
    system = eng->GetService<AnimatorSystem>();
  }

  // A refused document fails the test with the parser's errors but does not stop it: the caller
  // then gets a null controller.
  std::shared_ptr<AnimatorController> Controller(const char* json) {
    std::vector<std::string> errors;
    auto c = AnimatorController::Parse(json, "test.json", errors);
    EXPECT_TRUE(c) << Join(errors);
    return std::shared_ptr<AnimatorController>(std::move(c));
  }

  // Pass `log` to get an event log on the same object. It hears nothing until the test calls
  // Listen on it.
  Animator* Spawn(const std::shared_ptr<AnimatorController>& c, EventLog** log = nullptr, const char* name = "A") {
    auto* g = GameObject::Create(name);
    auto* a = g->AddComponent<Animator>();
    a->SetController(c);
    if (log) *log = g->AddComponent<EventLog>();
    return a;
  }
};

// Only A and C test Go; B leaves by its exit time alone, so a trigger set during B has to wait for
// C. B lasts 0.2 s, two steps of 0.1, and its event at time 0 marks each entry.
constexpr const char* kTrigger = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}],
  "layers": [{"defaultState": "A",
    "states": [{"name": "A", "length": 1, "loop": true},
               {"name": "B", "length": 0.2, "events": [{"time": 0, "method": "EnteredB"}]},
               {"name": "C", "length": 1, "loop": true}],
    "transitions": [
      {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
      {"from": "B", "to": "C", "hasExitTime": true, "exitTime": 1},
      {"from": "C", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})";

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndKeptUntilThen) {
  EventLog* log = nullptr;
  Animator* a = Spawn(Controller(kTrigger), &log);
  log->Listen("EnteredB");
  a->SetTrigger("Go");
  a->SetTrigger("Go");  // a trigger is a flag, not a count
  // Two seconds: A goes to B, B ends after 0.2 s and C loops for the rest. Were the two SetTrigger
  // calls counted, C would use the second one to enter B again and the count would be 2.
  for (int i = 0; i < 20; ++i) a->Advance(0.1f);
  EXPECT_EQ(log->Count("EnteredB"), 1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("C"));
  EXPECT_FALSE(a->IsTriggerSet("Go"));

  // Set while the current state has no transition that tests it: kept, and taken by the next one that does.
  a->Play("B");
  a->SetTrigger("Go");
  a->Advance(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
  EXPECT_TRUE(a->IsTriggerSet("Go"));
  for (int i = 0; i < 5; ++i) a->Advance(0.1f);  // B ends, C takes the waiting trigger back to B
  EXPECT_FALSE(a->IsTriggerSet("Go"));
  // Three entries: the first trigger from A, the Play call, and the waiting trigger from C.
  EXPECT_EQ(log->Count("EnteredB"), 3);
}

TEST_F(AnimatorTest, RealTimeAnimatorClosesAtTimeScaleZeroAndGameTimeOneWaits) {
  auto closing = system->controllers().Get("AnimTest/Closing");
  ASSERT_TRUE(closing);
  auto* real = Instantiate("AnimTest/Closer");  // authored on real time
  ASSERT_TRUE(real);
  auto* game = Instantiate("AnimTest/Closer");
  game->GetComponent<Animator>()->SetUpdateMode(Animator::UpdateMode::Normal);
  // The refs turn false once their objects are destroyed; the raw pointers would dangle, so the
  // checks for destruction go through the refs.
  Ref<GameObject> realRef(real), gameRef(game);

  Time::SetTimeScale(0);
  real->GetComponent<Animator>()->SetTrigger("Close");
  game->GetComponent<Animator>()->SetTrigger("Close");
  eng.Frames(60);  // one second of real time, none of game time
  EXPECT_FALSE(realRef) << "the real-time panel reached its closing event";
  ASSERT_TRUE(gameRef);
  Animator* ga = game->GetComponent<Animator>();
  // IsName also takes the state's name with its layer in front.
  EXPECT_TRUE(ga->GetCurrentAnimatorStateInfo().IsName("Base Layer.Open"));
  EXPECT_TRUE(ga->IsTriggerSet("Close"));

  Time::SetTimeScale(1);
  // 40 frames are about 0.67 s of game time, in which the trigger kept since the stop is taken and
  // the closing event is reached.
  eng.Frames(40);
  EXPECT_FALSE(gameRef);
}

// The exit time is a fraction of A's length: 0.5 of 2 s is passed at 1.1 s. The blend's duration
// is in seconds, since it is over after two steps of 0.25 s and not after half of A's length.
TEST_F(AnimatorTest, ExitTimeAndDurationShapeTheTransition) {
  Animator* a = Spawn(Controller(R"({"layers": [{"states": [
      {"name": "A", "length": 2},
      {"name": "B", "length": 1, "loop": true,
       "curves": [{"component": "Transform", "property": "localPosition.x", "keys": [{"time": 0, "value": 100}]}]}],
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0.5, "offset": 0.25}]}]})"));
  a->Advance(0.9f);  // 0.45 of A
  EXPECT_FALSE(a->IsInTransition());
  a->Advance(0.2f);  // 0.55: exit time passed, the blend starts
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("B"));
  // B starts at exactly its offset: the 0.1 s by which the step overshot the exit time is not
  // added.
  EXPECT_NEAR(a->GetNextAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f);
  a->Advance(0.25f);  // half of the blend: half of B's pose over a pose that A leaves alone
  EXPECT_NEAR(a->transform()->localPosition().x, 50.0f, 1e-3f);
  a->Advance(0.25f);
  EXPECT_FALSE(a->IsInTransition());
  auto info = a->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("B"));
  // The offset of 0.25 plus the 0.5 s of the blend, in a state of length 1: B's time runs on while
  // it is blended in.
  EXPECT_NEAR(info.normalizedTime, 0.75f, 1e-5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 100.0f, 1e-3f);
}

// With no default state named, the layer starts in Idle, the first one listed. Idle to Run needs
// both its conditions; Hidden is never set, so its IfNot holds and the Fast threshold alone
// decides.
TEST_F(AnimatorTest, AnyStateTransitionSkipsItsOwnTargetAndTestsConditions) {
  Animator* a = Spawn(Controller(R"({
    "parameters": [{"name": "Mode", "type": "Int", "int": 0}, {"name": "Fast", "type": "Float"},
                   {"name": "Hidden", "type": "Bool"}],
    "layers": [{"states": [{"name": "Idle", "loop": true},
                           {"name": "Two", "loop": true, "events": [{"time": 0, "method": "EnteredTwo"}]},
                           {"name": "Run", "loop": true}, {"name": "Gone", "loop": true}],
      "transitions": [
        {"from": "AnyState", "to": "Two", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Fast", "mode": "Greater", "threshold": 0.5},
                                                     {"parameter": "Hidden", "mode": "IfNot"}]},
        {"from": "Run", "to": "Gone", "conditions": [{"parameter": "Hidden", "mode": "If"}]}]}]})"));
  EventLog* log = a->gameObject()->AddComponent<EventLog>();
  log->Listen("EnteredTwo");
  a->SetFloat("Fast", 0.5f);
  a->Advance(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle")) << "0.5 is not greater than 0.5";
  a->SetFloat("Fast", 0.6f);
  a->Advance(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Run"));
  a->SetInteger("Mode", 2);
  // Mode stays 2 through all ten steps, so the any-state condition keeps holding while Two plays.
  // Without the rule for its own target, Two would be entered again and again and its event logged
  // each time.
  for (int i = 0; i < 10; ++i) a->Advance(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Two"));
  EXPECT_EQ(log->Count("EnteredTwo"), 1) << "an any-state transition does not restart its own target";
}

TEST_F(AnimatorTest, EventsFollowLoopsPlayAndLayerWeight) {
  Animator* a = Spawn(Controller(R"({"layers": [
    {"states": [{"name": "Loop", "length": 1, "loop": true,
                 "events": [{"time": 0.5, "method": "Tick", "string": "base"}]}]},
    {"name": "Upper", "weight": 0, "states": [{"name": "Wave", "length": 1, "loop": true,
                 "events": [{"time": 0.5, "method": "Tick", "string": "upper"}]}]}]})"));
  EventLog* log = a->gameObject()->AddComponent<EventLog>();
  log->Listen("Tick");
  // Two seconds in quarter steps pass 0.5 and 1.5: two events.
  for (int i = 0; i < 8; ++i) a->Advance(0.25f);
  EXPECT_EQ(log->Count("Tick:base"), 2);
  // From 2.0 to 5.0 in one step, over the events at 2.5, 3.5 and 4.5.
  a->Advance(3.0f);
  EXPECT_EQ(log->Count("Tick:base"), 5) << "a long step sends every loop's event";
  EXPECT_EQ(log->Count("Tick:upper"), 0) << "a layer of weight 0 sends nothing";

  a->SetLayerWeight(a->GetLayerIndex("Upper"), 1);
  a->Play("Loop", 0, 0.5f);  // an event at the very time played to is sent
  a->Advance(0.01f);
  EXPECT_EQ(log->Count("Tick:base"), 6);
  a->Play("Nowhere");  // unknown: nothing changes
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
}

TEST_F(AnimatorTest, DisablingResetsStatesAndParametersUnlessAskedToKeepThem) {
  Animator* a = Spawn(Controller(kTrigger));
  a->SetTrigger("Go");
  a->Advance(0.1f);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
  // B has no transition on Go and no step follows, so the trigger is certainly still waiting when
  // the animator is disabled. Finding it cleared afterwards shows that parameters are reset as
  // well as states.
  a->SetTrigger("Go");
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
  EXPECT_FALSE(a->IsTriggerSet("Go"));

  a->keepStateOnDisable = true;
  a->SetTrigger("Go");
  a->Advance(0.1f);
  // This time the whole object is switched off, not just the component; the flag keeps the state
  // on this path.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
}

TEST_F(AnimatorTest, LayersBlendTheirCurvesByWeight) {
  Animator* a = Spawn(Controller(R"({"layers": [
    {"states": [{"name": "Grow", "length": 1, "loop": true, "curves": [{"component": "Transform",
       "property": "localScale.x", "linear": true, "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}]}]},
    {"name": "Over", "weight": 0.5, "states": [{"name": "Big", "loop": true, "curves": [{"component": "Transform",
       "property": "localScale.x", "keys": [{"time": 0, "value": 10}]}]}]}]})"));
  a->Advance(0.5f);
  // The base curve gives 1 at half its length, and the upper layer moves that by its weight: 1 +
  // (10 - 1) * 0.5 = 5.5. No curve drives y, so it keeps its 1.
  EXPECT_NEAR(a->transform()->localScale().x, 5.5f, 1e-4f);  // 1 from the base, half way to 10 from above
  EXPECT_EQ(a->transform()->localScale().y, 1.0f);
}

// Angles come back from a rotation in 0..360, so a bone bent to -10 reads as 350: layers and transitions
// blend the way round that is shorter, or a limb half way between -10 and 20 would swing through 185.
TEST_F(AnimatorTest, RotationsBlendTheShortWayRoundAcrossZero) {
  Animator* a = Spawn(Controller(R"({"parameters": [{"name": "Go", "type": "Trigger"}], "layers": [
    {"defaultState": "Back", "states": [
      {"name": "Back", "loop": true, "curves": [{"component": "Transform", "property": "localEulerAngles.x",
        "keys": [{"time": 0, "value": -10}]}]},
      {"name": "Fore", "loop": true, "curves": [{"component": "Transform", "property": "localEulerAngles.x",
        "keys": [{"time": 0, "value": 30}]}]}],
     "transitions": [{"from": "Back", "to": "Fore", "duration": 1, "conditions": [{"parameter": "Go", "mode": "If"}]}]},
    {"name": "Over", "weight": 0.5, "states": [{"name": "Up", "loop": true, "curves": [{"component": "Transform",
       "property": "localEulerAngles.x", "keys": [{"time": 0, "value": 20}]}]}]}]})"));
  // Folds the angle into a signed one, so that 350 reads as -10 and can be compared with the keys.
  auto pitch = [&] { return Mathf::DeltaAngle(0, a->transform()->localEulerAngles().x); };
  a->Advance(0.1f);
  EXPECT_NEAR(pitch(), 5.0f, 1e-3f);  // half way from -10 to 20
  // Silences the upper layer, so the next check sees the transition alone.
  a->SetLayerWeight(1, 0);
  a->SetTrigger("Go");
  // This step only takes the trigger and starts the blend; the 0.5 s after it is half of the 1 s
  // duration: -10 + 40 * 0.5 = 10.
  a->Advance(0.1f);
  a->Advance(0.5f);
  EXPECT_NEAR(pitch(), 10.0f, 1e-3f);  // half way through the transition from -10 to 30
}

TEST_F(AnimatorTest, AnimatorsAdvanceInTheFrameAndUnknownNamesAreHarmless) {
  EventLog* log = nullptr;
  Animator* a = Spawn(Controller(kTrigger), &log);
  log->Listen("EnteredB");
  a->SetTrigger("Missing");
  a->SetBool("Go", true);  // wrong type
  EXPECT_FALSE(a->GetBool("Nothing"));
  a->SetTrigger("Go");
  // Here the engine's frame moves the animator on, with no call to Advance.
  eng.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
  eng.Step();
  EXPECT_EQ(log->Count("EnteredB"), 1);
  EXPECT_EQ(system->animatorCount(), 1u);
  Destroy(a->gameObject());
  // The count is read after a further frame, once the destroyed object's animator has left the
  // system. `a` must not be used from here on.
  eng.Step();
  EXPECT_EQ(system->animatorCount(), 0u);
}

// `what` names the case in a failure; `message` is a part of the expected error, not the whole
// text.
struct BadCase {
  const char* what;
  const char* json;
  const char* message;
};

TEST(AnimatorControllerTest, BadDocumentsAreRefusedWithTheFieldNamed) {
  // Each document is meant to break one rule only, so the error can be tied to it. The unknown
  // target, for example, has an exit time, or it would also lack a condition. Indices in the field
  // paths count from 0.
  const BadCase cases[] = {
      {"misspelt field", R"({"layers":[{"states":[{"name":"A","lenght":1}]}]})",
       "unknown field \"layers[0].states[0].lenght\""},
      {"wrong type", R"({"layers":[{"states":[{"name":"A","length":"long"}]}]})",
       "field \"layers[0].states[0].length\": expected a number"},
      {"no layers", R"({"parameters":[]})", "at least one layer"},
      {"unknown target", R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"C","hasExitTime":true}]}]})",
       "layers[0].transitions[0]: to \"C\": no such state"},
      {"undeclared parameter",
       R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A","conditions":[{"parameter":"X","mode":"If"}]}]}]})",
       "parameter \"X\" is not declared"},
      {"mode against type",
       R"({"parameters":[{"name":"B","type":"Bool"}],"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A","conditions":[{"parameter":"B","mode":"Greater"}]}]}]})",
       "does not suit parameter \"B\""},
      {"always true", R"({"layers":[{"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B"}]}]})",
       "needs a condition"},
      {"repeated key time",
       R"({"layers":[{"states":[{"name":"A","curves":[{"component":"Transform","property":"localScale.x","keys":[{"time":0},{"time":0}]}]}]}]})",
       "two keys at the same time"},
      {"event outside the clip", R"({"layers":[{"states":[{"name":"A","events":[{"time":1.5,"method":"M"}]}]}]})",
       "time must be between 0 and 1"},
      {"unknown parameter type", R"({"parameters":[{"name":"P","type":"Vector"}],"layers":[{"states":[{"name":"A"}]}]})",
       "is not Float, Int, Bool or Trigger"},
      {"not json", "{", "not a JSON object"},
  };
  for (auto& c : cases) {
    // A fresh list for each case, so an error from an earlier document cannot satisfy a later
    // check.
    std::vector<std::string> errors;
    EXPECT_FALSE(AnimatorController::Parse(c.json, "bad.json", errors)) << c.what;
    std::string all = Join(errors);
    EXPECT_NE(all.find(c.message), std::string::npos) << c.what << ": " << all;
    // The name given to Parse must appear too, so an error can be traced to its file.
    EXPECT_NE(all.find("bad.json"), std::string::npos) << c.what;
  }
}

}  // namespace
