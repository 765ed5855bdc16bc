/*
 * Checks loading, activating and unloading scenes from the fixture data. A direct load shows its
 * result as soon as the call returns, while background loads and unloads take effect at the end of
 * a frame, so those tests step the engine between request and check. Progress, handle validity,
 * the active scene's name and world lookups serve as evidence.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"

using namespace engine;

namespace {

struct SceneTest : ::testing::Test {
  SceneTest() { enginetest::RegisterProbe(); }
  enginetest::TestEngine eng;
  SceneManager& scenes() { return eng->scenes(); }
};

TEST_F(SceneTest, RegistryKnowsScenesByTheirNames) {
  EXPECT_TRUE(scenes().Exists("Scene A"));
  EXPECT_FALSE(scenes().Exists("SceneA"));  // the file name is not the scene's name
  EXPECT_FALSE(scenes().LoadScene("../scenes/SceneA").IsValid());
  EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, HeldBackgroundLoadStopsAtNineTenthsAndActivatesAtTheEndOfTheAllowingFrame) {
  scenes().LoadScene("Scene A");
  auto op = scenes().LoadSceneAsync("Scene B");
  ASSERT_NE(op, nullptr);
  // Set before any frame runs, so the load cannot activate early.
  op->allowSceneActivation = false;
  eng.Frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(scenes().GetActiveScene().name(), "Scene A");

  // Allowed during a frame: the scene becomes active at that frame's end, not before.
  struct Allower : Component {
    std::shared_ptr<AsyncOperation> op;
    std::string activeDuringUpdate;
    void Update() override {
      if (!op) return;
      op->allowSceneActivation = true;
      activeDuringUpdate = Engine::Get().scenes().GetActiveScene().name();
      // Dropping the pointer makes the component act once. The test's own op keeps the operation
      // alive for the checks after the frame.
      op.reset();
    }
  };
  auto* keeper = GameObject::Create("Keeper");
  // Scene B replaces Scene A and its objects. Without this the allower would be destroyed as well,
  // and reading activeDuringUpdate afterwards would touch freed memory.
  DontDestroyOnLoad(keeper);
  auto* allower = keeper->AddComponent<Allower>();
  allower->op = op;
  eng.Step();
  EXPECT_EQ(allower->activeDuringUpdate, "Scene A");
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes().GetActiveScene().name(), "Scene B");
  EXPECT_EQ(World::current().Find("A1"), nullptr);
}

TEST_F(SceneTest, HandleTurnsInvalidAfterUnload) {
  SceneHandle a = scenes().LoadScene("Scene A");
  // Additive leaves Scene A loaded, so both handles are valid and the count is 2.
  SceneHandle b = scenes().LoadScene("Scene B", LoadSceneMode::Additive);
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(scenes().sceneCount(), 2);
  auto op = scenes().UnloadSceneAsync(b);
  ASSERT_NE(op, nullptr);
  // Unloading what is already being unloaded is a failed no-op.
  EXPECT_EQ(scenes().UnloadSceneAsync(b), nullptr);
  // The unload is only requested so far; the handle stays valid until the frame ends.
  EXPECT_TRUE(b.IsValid());
  eng.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(b.IsValid());
  // An invalid handle can still be asked for its name and answers with an empty one.
  EXPECT_EQ(b.name(), "");
  EXPECT_EQ(scenes().UnloadSceneAsync(b), nullptr);
  // A single load replaces the other scenes: their handles turn invalid too.
  scenes().LoadScene("Scene B");
  EXPECT_FALSE(a.IsValid());
}

TEST_F(SceneTest, RequestsCompleteInTheOrderMade) {
  std::vector<std::string> order;
  auto first = scenes().LoadSceneAsync("Scene A");
  first->allowSceneActivation = false;
  auto second = scenes().LoadSceneAsync("Scene B", LoadSceneMode::Additive);
  // Both callbacks are attached before the first frame, as completion is reported while frames
  // run.
  first->completed = [&](AsyncOperation&) { order.push_back("A"); };
  second->completed = [&](AsyncOperation&) { order.push_back("B"); };
  eng.Frames(3);
  EXPECT_TRUE(order.empty());  // the held load keeps the later one waiting
  first->allowSceneActivation = true;
  eng.Step();
  // Releasing the first load lets both finish within one frame, in request order. B is additive,
  // so Scene A is the active one afterwards.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(scenes().GetActiveScene().name(), "Scene A");
}

TEST_F(SceneTest, SceneObjectsComeFromTheDocumentWithLayers) {
  scenes().LoadScene("Scene A");
  GameObject* a2 = World::current().Find("A2");
  ASSERT_NE(a2, nullptr);
  // Compared through the layer's name, so the test does not depend on the number given to it.
  EXPECT_EQ(a2->layer(), LayerMask::NameToLayer("Water"));
  EXPECT_EQ(a2->scene()->name(), "Scene A");
}

}  // namespace
