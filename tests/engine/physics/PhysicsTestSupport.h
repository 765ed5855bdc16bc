#pragma once
// A headless engine with the physics world installed and the game's own layer table and collision matrix.
#include <string>

#include "../core/TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace enginetest {

struct PhysicsEngine {
  TestEngine eng{FISHING_DATA_DIR};
  engine::PhysicsWorld* world = nullptr;

  PhysicsEngine() {
    engine::physics::RegisterComponents();
    world = engine::physics::Install(*eng.engine);
  }
  // One frame of exactly one fixed step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) eng.Step(engine::TimeState::kFixedDeltaTime);
  }
  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
  static engine::GameObject* Object(const char* name, engine::Vector3 position, const char* layer = nullptr) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(position);
    if (layer) g->SetLayer(Layer(layer));
    return g;
  }
};

}  // namespace enginetest
