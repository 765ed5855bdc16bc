/*
 * Checks the order and timing of component lifecycle calls by comparing the lines that probes
 * write with exact expected lists. The fixture points the shared probe log at its own vector; a
 * test then builds objects by hand or from a template, steps the engine frame by frame, and clears
 * the log between phases so that one comparison covers one phase. Where call order is not the
 * point, tests read references, lookups and counters instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "TestSupport.h"
#include "engine/core/SingleInstance.h"

using namespace engine;
using enginetest::Probe;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // The body runs once eng is built. The probe type has to be registered before a test
  // instantiates a template that names it.
  LifecycleTest() { enginetest::RegisterProbe(); }
  enginetest::TestEngine eng;
  Lines log;
  void SetUp() override { enginetest::ProbeLog() = &log; }
  // log is declared after eng and so is destroyed first. Clearing the pointer here keeps probe
  // calls made while the engine shuts down from writing to a dead vector.
  void TearDown() override { enginetest::ProbeLog() = nullptr; }
};

TEST_F(LifecycleTest, ObjectMadeAtRunTime) {
  auto* g = GameObject::Create("A");
  g->AddComponent<Probe>()->label = "a";
  // Awake and OnEnable run inside AddComponent, before the label is set.
  EXPECT_EQ(log, (Lines{"p.Awake", "p.OnEnable"}));
  log.clear();
  // A frame of 0.02 s holds exactly one fixed step, so FixedUpdate appears once. The frames of 0.0
  // s used elsewhere add no fixed step.
  eng.Step(0.02);
  EXPECT_EQ(log, (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  Destroy(g);
  EXPECT_TRUE(log.empty());
  // Destroy has only marked the object, so it still gets Update and LateUpdate in this frame and
  // is torn down at the frame's end.
  eng.Step(0.0);
  EXPECT_EQ(log, (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectMadeFromTemplateGetsItsFieldsBeforeAwake) {
  GameObject* root = Instantiate("ProbeTree");
  ASSERT_NE(root, nullptr);
  // Fields are set before any lifecycle call; the inactive child is woken only when it becomes active.
  EXPECT_EQ(log, (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  auto* probe = root->GetComponent<Probe>();
  ASSERT_TRUE(probe->target);
  EXPECT_EQ(probe->target->name(), "Child");
  EXPECT_EQ(probe->target->transform()->localPosition(), (Vector3{1, 2, 3}));
  log.clear();
  eng.Step(0.0);
  // Calls go phase by phase over the whole tree, not object by object: both Starts come before
  // either Update, and the parent precedes the child within a phase.
  EXPECT_EQ(log, (Lines{"root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"}));
  log.clear();
  root->transform()->Find("Off")->gameObject()->SetActive(true);
  EXPECT_EQ(log, (Lines{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsUpdates) {
  GameObject* root = Instantiate("ProbeTree");
  eng.Step(0.0);
  log.clear();
  root->SetActive(false);
  EXPECT_EQ(log, (Lines{"root.OnDisable", "child.OnDisable"}));
  log.clear();
  eng.Step(0.1);
  EXPECT_TRUE(log.empty());
  root->SetActive(true);
  // Only OnEnable comes back: Awake and Start ran earlier and are not repeated when the tree is
  // switched on again.
  EXPECT_EQ(log, (Lines{"root.OnEnable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsWokenButNotEnabledOrStarted) {
  auto* g = GameObject::Create("A");
  auto* p = g->AddComponent<Probe>();
  p->SetEnabled(false);
  log.clear();
  // Adding p already ran its Awake and OnEnable, and those lines were cleared. What is tested here
  // is that Start stays pending while p is disabled and runs in the first frame after it is
  // enabled.
  eng.Frames(2);
  EXPECT_TRUE(log.empty());
  p->SetEnabled(true);
  eng.Step(0.0);
  EXPECT_EQ(log, (Lines{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Probe* made = nullptr;
    void Update() override {
      // The null check makes one probe only, so the counter read after each frame belongs to the
      // same component.
      if (!made) made = GameObject::Create("late")->AddComponent<Probe>();
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Spawner>();
  eng.Step(0.0);
  ASSERT_NE(s->made, nullptr);
  EXPECT_EQ(s->made->updates, 0);
  eng.Step(0.0);
  EXPECT_EQ(s->made->updates, 1);
}

TEST_F(LifecycleTest, DestroyedChildCountsUntilTheFrameEndsThenItsRefIsEmpty) {
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform());
  Ref<GameObject> ref(child);
  Ref<Probe> probeRef(child->AddComponent<Probe>());
  Destroy(child);
  // Until the frame ends the child is still counted, found by name and held by its references;
  // isDestroying is what tells it apart from a live object.
  EXPECT_EQ(parent->transform()->childCount(), 1u);
  EXPECT_EQ(World::current().Find("Child"), child);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(child->isDestroying());
  eng.Step(0.0);
  EXPECT_EQ(parent->transform()->childCount(), 0u);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(World::current().Find("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAnObjectDestroysItsChildren) {
  GameObject* root = Instantiate("ProbeTree");
  Ref<GameObject> child(root->transform()->Find("Child")->gameObject());
  // Takes effect inside the call, so the checks below need no Step.
  DestroyImmediate(root);
  EXPECT_FALSE(child);
  // OnDestroy runs for every object that was awake; the never-activated one was not.
  EXPECT_EQ(std::count(log.begin(), log.end(), "child.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "off.OnDestroy"), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto* g = GameObject::Create("A");
  Ref<GameObject> ref(g);
  Destroy(g, 1.0f);
  // Five frames make 0.5 s, short of the 1 s delay. The six that follow bring the total to 1.1 s
  // and not 1.0, so rounding in the sum of 0.1 s steps cannot decide the result.
  eng.Frames(5, 0.1);
  EXPECT_TRUE(ref);
  eng.Frames(6, 0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefToAReusedSlotStaysEmpty) {
  auto* a = GameObject::Create("A");
  Ref<GameObject> old(a);
  DestroyImmediate(a);
  auto* b = GameObject::Create("B");  // may take the freed slot
  // A reference has to tell the old occupant of a slot from the new one; otherwise old would now
  // resolve to B.
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, FindByTypeFollowsCreationOrderAndSkipsInactive) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  auto* c = GameObject::Create("C");
  // Probes are added in the order c, a, b, yet the expected lists run a, b, c: results follow the
  // creation of the objects, not of their components.
  auto* pc = c->AddComponent<Probe>();
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  b->SetActive(false);
  EXPECT_EQ(World::current().FindObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pc}));
  EXPECT_EQ(World::current().FindObjectsOfType<Probe>(true), (std::vector<Probe*>{pa, pb, pc}));
  EXPECT_EQ(World::current().FindObjectOfType<Probe>(), pa);
}

TEST_F(LifecycleTest, UpdateOrderFollowsExecutionOrderThenCreation) {
  // A lower number runs earlier, so -10 puts this probe ahead of the plain ones although its
  // object is created second.
  struct Early : Probe {
    int executionOrder() const override { return -10; }
  };
  GameObject::Create("1")->AddComponent<Probe>()->label = "first";
  GameObject::Create("2")->AddComponent<Early>()->label = "early";
  GameObject::Create("3")->AddComponent<Probe>()->label = "third";
  // This frame uses up the Start calls, so the log of the next one holds an ordinary frame.
  eng.Step(0.0);
  log.clear();
  eng.Step(0.0);
  Lines updates;
  // The leading dot in the suffix keeps out the other update phases: "first.LateUpdate" ends in
  // "Update" but not in ".Update".
  for (auto& l : log)
    if (l.ends_with(".Update")) updates.push_back(l);
  EXPECT_EQ(updates, (Lines{"early.Update", "first.Update", "third.Update"}));
}

class Manager : public SingleInstance<Manager> {
 public:
  bool started = false;
  // Awake runs inside AddComponent, so the first manager is already the instance when the second
  // one registers.
  void Awake() override { RegisterInstance(); }
  void Start() override { started = true; }
};

TEST_F(LifecycleTest, SecondSingleInstanceDestroysItselfAndNeverStarts) {
  auto* first = GameObject::Create("M1")->AddComponent<Manager>();
  auto* secondObject = GameObject::Create("M2");
  // Held through a Ref because the duplicate is gone after the next frame, when a raw pointer
  // would dangle.
  Ref<Manager> second(secondObject->AddComponent<Manager>());
  EXPECT_EQ(Manager::instance(), first);
  eng.Step(0.0);
  EXPECT_TRUE(first->started);
  EXPECT_FALSE(second);
  DestroyImmediate(first->gameObject());
  EXPECT_EQ(Manager::instance(), nullptr);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesASingleSceneLoad) {
  eng->scenes().LoadScene("Scene A");
  auto* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keep(keeper);
  // LoadScene has finished when it returns, so A1 can be looked up without a Step.
  Ref<GameObject> a1(World::current().Find("A1"));
  ASSERT_TRUE(a1);
  eng->scenes().LoadScene("Scene B");
  EXPECT_TRUE(keep);
  EXPECT_FALSE(a1);
  EXPECT_NE(World::current().Find("B1"), nullptr);
}

TEST_F(LifecycleTest, CopyOfALiveTreeRemapsInnerReferences) {
  GameObject* root = Instantiate("ProbeTree");
  // Changed after instantiation, so finding this label in the copy shows that live state is copied
  // and not the template's.
  root->GetComponent<Probe>()->label = "changed";
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, root);
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->label, "changed");
  ASSERT_TRUE(p->target);
  // The target lies inside the copied tree, so the copy must point at its own child and not at the
  // original's.
  EXPECT_NE(p->target.get(), root->GetComponent<Probe>()->target.get());
  EXPECT_TRUE(p->target->transform()->IsChildOf(copy->transform()));
}

// A reference to an object outside the copied tree keeps its target while the target lives; a disabled
// component stays disabled in the copy and an enabled one stays enabled.
TEST_F(LifecycleTest, CopyKeepsOutsideReferencesAndEnabledFlags) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  auto* on = root->AddComponent<Probe>();
  auto* off = root->AddComponent<Probe>();
  on->target = outside;
  off->target = outside;
  off->SetEnabled(false);

  GameObject* copy = Instantiate(root);
  // Components come back in the order they were added, so index 0 is the copy of on and index 1
  // the copy of off.
  auto copies = copy->GetComponents<Probe>();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0]->enabled());
  EXPECT_FALSE(copies[1]->enabled());
  EXPECT_FALSE(copies[1]->isActiveAndEnabled());
  for (Probe* p : copies) EXPECT_EQ(p->target.get(), outside);

  // Copied again once the outside object is gone, the reference reads empty.
  DestroyImmediate(outside);
  GameObject* later = Instantiate(root);
  for (Probe* p : later->GetComponents<Probe>()) EXPECT_FALSE(p->target);
}

}  // namespace
