/*
 * Checks that the layer collision matrix and gravity are loaded from data and shape what bodies
 * do, and that a settings file that fails to load changes nothing. The first test reads the matrix
 * and then drops two bodies to see it at work. The second feeds broken files to LoadSettings and
 * looks at the same values afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using enginetest::PhysicsEngine;

TEST(SettingsTest, TheGamesCollisionMatrixComesFromData) {
  PhysicsEngine p;
  auto layer = PhysicsEngine::Layer;
  // True means that the pair is ignored and passes through each other, so the false results are
  // the pairs that do collide.
  EXPECT_FALSE(p.world->GetIgnoreLayerCollision(layer("ForColidersPlayer"), layer("Player")));
  EXPECT_TRUE(p.world->GetIgnoreLayerCollision(layer("ForColidersPlayer"), layer("Default")));
  EXPECT_TRUE(p.world->GetIgnoreLayerCollision(layer("ItemDrop"), layer("Default")));
  EXPECT_TRUE(p.world->GetIgnoreLayerCollision(layer("ItemDrop"), layer("ItemDrop")));
  EXPECT_FALSE(p.world->GetIgnoreLayerCollision(layer("Fish"), layer("Terrain")));
  EXPECT_EQ(p.world->gravity(), Vector3(0, -9.81f, 0));

  // A drop target's collider on a falling piece passes through the ground; a normal body lands.
  PhysicsEngine::Object("Ground", {0, -0.5f, 0}, "Terrain")->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  auto* ghost = PhysicsEngine::Object("Ghost", {0, 1, 0}, "ItemDrop");
  ghost->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ghost->AddComponent<Rigidbody>();
  // Two units from the ghost, so the two spheres never touch, and still above the ground, which
  // spans x = -5 to 5.
  auto* stone = PhysicsEngine::Object("Stone", {2, 1, 0});
  stone->AddComponent<SphereCollider>()->SetRadius(0.2f);
  stone->AddComponent<Rigidbody>();
  p.Steps(60);
  EXPECT_LT(ghost->transform()->position().y, -1.0f);
  // The ground's top is at -0.5 + 0.5 = 0, so a resting sphere of radius 0.2 has its centre at
  // 0.2.
  EXPECT_NEAR(stone->transform()->position().y, 0.2f, 0.02f);
}

struct BadFile {
  const char* what;
  const char* text;
};

// Loading is all or nothing. The fourth case has a valid gravity of -1 ahead of an unknown layer,
// and gravity must still read -9.81 afterwards.
TEST(SettingsTest, ABadSettingsFileKeepsEverySettingAsItWas) {
  const BadFile cases[] = {
      {"not JSON", "{ gravity: "},
      {"gravity of two numbers", R"({"gravity": [0, -1]})"},
      {"an unknown layer", R"({"layerCollisions": {"Nowhere": []}})"},
      {"an unknown layer in a list", R"({"gravity": [0, -1, 0], "layerCollisions": {"UI": ["Nowhere"]}})"},
      {"a list that is not one", R"({"layerCollisions": {"UI": "Player"}})"},
  };
  std::string path = std::string(FISHING_BINARY_DIR) + "/physics-settings-test.json";
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new engine, so a value changed by one bad file cannot carry over into the
    // next.
    PhysicsEngine p;
    {
      // The inner block closes the stream, which writes the text to disk before LoadSettings opens
      // the same path.
      std::ofstream out(path, std::ios::binary);
      out << c.text;
    }
    EXPECT_FALSE(p.world->LoadSettings(path, p.eng->layers()));
    EXPECT_EQ(p.world->gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(p.world->GetIgnoreLayerCollision(PhysicsEngine::Layer("UI"), PhysicsEngine::Layer("Default")));
    EXPECT_FALSE(p.world->GetIgnoreLayerCollision(PhysicsEngine::Layer("Player"), PhysicsEngine::Layer("Default")));
  }
  // Removing the file cleans up and also sets up the last case, a path where nothing exists.
  std::remove(path.c_str());
  PhysicsEngine p;
  EXPECT_FALSE(p.world->LoadSettings(path, p.eng->layers()));  // missing
}

}  // namespace
