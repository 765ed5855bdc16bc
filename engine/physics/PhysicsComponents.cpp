// Registration of the physics components by name, and installing the physics world in an engine.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ChainIK.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/LookAtIK.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/physics/Water.h"

namespace engine::physics {

// A new physics component has to be added here as well, or the registry cannot find it by name.
// The Joint base is left out because only its concrete kinds are put on objects.
void RegisterComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<Rigidbody>();
  r.Register<SphereCollider>();
  r.Register<BoxCollider>();
  r.Register<CapsuleCollider>();
  r.Register<MeshCollider>();
  r.Register<TerrainCollider>();
  r.Register<Water>();
  r.Register<SpringJoint>();
  r.Register<FixedJoint>();
  r.Register<ConfigurableJoint>();
  r.Register<CharacterController>();
  r.Register<CharacterInput>();
  r.Register<ThirdPersonController>();
  r.Register<Rope>();
  r.Register<ChainIK>();
  r.Register<LookAtIK>();
}

PhysicsWorld* Install(Engine& engine) {
  // A second call returns the first world and does not read the settings again, so gravity and
  // layer changes made since then survive.
  if (PhysicsWorld* existing = engine.GetService<PhysicsWorld>()) return existing;
  // The engine takes ownership; the returned pointer is only borrowed.
  PhysicsWorld* world = engine.AddService(std::make_unique<PhysicsWorld>());
  // The layer names in the file are resolved against engine.layers() right here, so the layer
  // table must be filled before Install. The result is not checked: a missing or refused file
  // still leaves a working world with its built-in settings.
  if (!engine.dataDir().empty()) world->LoadSettings(engine.DataPath("physics.json"), engine.layers());
  return world;
}

}  // namespace engine::physics
