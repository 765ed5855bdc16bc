// One fixed step of a location-like world: a 257 x 257 height field, 60 small bodies (groundbait balls,
// feeders, floats) tumbling and resting on it, two rod tips each swinging a line of three spring joints, and
// three ropes of 40 particles. BM_PhysicsStep steps it through our facade (transform sync, write-back, ropes,
// the water and the callbacks, with a lake over the low ground); BM_BulletStepBaseline steps the same bodies,
// joints and ropes built on Bullet directly with the same settings, constraint and rope code, and no lake,
// so the difference is what the facade and its water cost.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Water.h"
#include "engine/physics/detail/BulletSettings.h"
#include "engine/physics/detail/RopeSolver.h"
#include "engine/physics/detail/SpringDistanceConstraint.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
// Three seconds of simulated time, in which the bodies drop from their 4 to 5.2 m start and the
// lines, which begin folded into one point, fall out to their length. Without it the timed steps
// would include that one-off start.
constexpr int kWarmUpSteps = 150;
// Both builds time the same stretch of the same world: ten seconds of play after the warm-up.
constexpr int kMeasuredSteps = 500;
constexpr int kBodies = 60;
constexpr int kRopeParticles = 40;

// ---- The world, described once for both builds ----------------------------------------------------------

TerrainData Ground() {
  // 257 samples a side span 256 m, so neighbouring samples lie 1 m apart, and the origin at -128
  // centres the field on the world's zero.
  return TerrainData::FromFunction(257, 257, {256, 256}, {-128, 0, -128}, [](float x, float z) {
    // A gentle bank sloping down into the lake, with low swells.
    return 0.02f * x - 1.5f + 0.6f * std::sin(0.05f * x) * std::cos(0.04f * z);
  });
}

// Holds neither a component nor a Bullet object, so that each build can make its own body from the
// same entry. Both builds treat a shape other than 0 or 1 as a capsule.
struct BodySpec {
  int shape;  // 0 sphere, 1 box, 2 capsule
  Vector3 position;
  float mass;
};

std::vector<BodySpec> Bodies() {
  std::vector<BodySpec> out;
  for (int i = 0; i < kBodies; ++i) {
    // Ten columns by six rows. Body 37 gets column 7 and row 3, so it is a box at (3.9, 4.4, 0.4)
    // of mass 0.2. Shape, height and mass repeat every 3, 4 and 5 bodies, which share no factor,
    // so the 60 bodies hold each combination exactly once.
    float col = static_cast<float>(i % 10), row = static_cast<float>(i / 10);
    out.push_back({i % 3, {-8.0f + 1.7f * col, 4.0f + 0.4f * static_cast<float>(i % 4), -5.0f + 1.8f * row},
                   0.1f + 0.05f * static_cast<float>(i % 5)});
  }
  return out;
}

Vector3 TipPosition(int line, int step) {
  float t = kStep * static_cast<float>(step);
  return {-3.0f + 6.0f * static_cast<float>(line) + 0.5f * std::sin(t), 3.0f, -12.0f + 0.3f * std::cos(t)};
}

// The greatest distance of each container from the one before it, starting at the tip: 3 m, then
// 0.5 m, then 0.3 m. A line hanging straight thus reaches 3.8 m below its tip, before any stretch
// of the springs.
const float kLineDistances[3] = {3.0f, 0.5f, 0.3f};
constexpr float kSpring = 200.0f, kDamper = 2.0f, kContainerMass = 0.02f;
constexpr float kFriction = 0.6f;  // the facade's default for colliders

// Damping, stiffness and iterations repeat what addRope sets on the facade's ropes; change them in
// both places or the two builds no longer do the same work.
detail::RopeStep RopeStepFor(const Vector3& first, const Vector3& last, Vector3 gravity) {
  detail::RopeStep s;
  s.dt = kStep;
  s.gravity = gravity;
  s.damping = 0.1f;
  s.stiffness = 0.5f;
  s.iterations = 3;
  s.pinFirst = s.pinLast = true;
  s.first = first;
  s.last = last;
  // 40 particles have 39 segments between them, so ends 3 m apart give segments of about 0.077 m.
  // The length follows the ends at each step and is zero while they coincide, as they do at the
  // start.
  s.segmentLength = Vector3::Distance(first, last) / static_cast<float>(kRopeParticles - 1);
  return s;
}

// ---- Through the facade ---------------------------------------------------------------------------------

void BM_PhysicsStep(benchmark::State& state) {
  Log::SetQuiet(true);
  ManualClock clock;
  EngineConfig config;
  config.dataDir = FISHING_DATA_DIR;
  config.seed = 1;
  config.clock = &clock;
  Engine eng(config);
  physics::RegisterComponents();
  // The loop steps this world directly and never the engine, so the work of a whole frame stays
  // out of the figure.
  PhysicsWorld* world = physics::Install(eng);

  auto* ground = GameObject::Create("Ground");
  ground->SetLayer(LayerMask::NameToLayer("Terrain"));
  ground->AddComponent<TerrainCollider>()->SetTerrainData(std::make_shared<TerrainData>(Ground()));
  GameObject::Create("Lake")->AddComponent<Water>();
  for (const BodySpec& b : Bodies()) {
    auto* g = GameObject::Create("Body");
    g->transform()->SetPosition(b.position);
    if (b.shape == 0) g->AddComponent<SphereCollider>()->SetRadius(0.05f);
    else if (b.shape == 1) g->AddComponent<BoxCollider>()->SetSize({0.12f, 0.1f, 0.16f});
    else {
      auto* c = g->AddComponent<CapsuleCollider>();
      c->SetRadius(0.03f);
      // The height includes both round caps: 0.15 m less two radii of 0.03 m leaves a straight
      // part of 0.09 m, which is the length the baseline hands to Bullet.
      c->SetHeight(0.15f);
    }
    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(b.mass);
    body->SetAngularDrag(0);  // the baseline's bodies have no damping either
  }
  std::vector<Transform*> tips;
  std::vector<std::vector<Rigidbody*>> lines;
  for (int line = 0; line < 2; ++line) {
    auto* tip = GameObject::Create("Tip");
    tip->transform()->SetPosition(TipPosition(line, 0));
    tip->AddComponent<SphereCollider>()->SetRadius(0.01f);
    auto* tipBody = tip->AddComponent<Rigidbody>();
    tipBody->SetKinematic(true);
    tips.push_back(tip->transform());
    // Each container is joined to the body made before it, the first one to the tip, which makes a
    // chain and not three separate springs on the tip.
    Rigidbody* previous = tipBody;
    lines.emplace_back();
    for (float d : kLineDistances) {
      auto* c = GameObject::Create("Container");
      c->transform()->SetPosition(TipPosition(line, 0));
      c->AddComponent<SphereCollider>()->SetRadius(0.01f);
      auto* body = c->AddComponent<Rigidbody>();
      body->SetMass(kContainerMass);
      body->SetAngularDrag(0);
      auto* j = c->AddComponent<SpringJoint>();
      j->SetConnectedBody(previous);
      j->SetSpring(kSpring);
      j->SetDamper(kDamper);
      j->SetMaxDistance(d);
      previous = body;
      lines.back().push_back(body);
    }
  }
  auto addRope = [](Transform* first, Rigidbody* last) {
    auto* rope = GameObject::Create("Rope")->AddComponent<Rope>();
    rope->SetFirstConnection(first);
    rope->SetLastBody(last);
    rope->SetParticleCount(kRopeParticles);
    rope->SetStiffness(0.5f);
    rope->iterations = 3;
    rope->damping = 0.1f;
    rope->ResetParticles(first->position());
  };
  addRope(tips[0], lines[0][0]);
  addRope(tips[1], lines[1][0]);
  addRope(lines[0][0]->transform(), lines[0][2]);

  int step = 0;
  // The tips move before the step, so the step already sees their new place. Step 0 was used to
  // build the scene; the warm-up takes steps 1 to 150 and the timed loop goes on with 151 to 650.
  auto advance = [&] {
    ++step;
    for (int line = 0; line < 2; ++line) tips[static_cast<size_t>(line)]->SetPosition(TipPosition(line, step));
    world->PhysicsStep(kStep);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) advance();
  for (auto _ : state) advance();
  state.SetItemsProcessed(state.iterations());
}

// ---- Bullet directly ------------------------------------------------------------------------------------

struct KinematicTarget final : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = pose; }
  void setWorldTransform(const btTransform&) override {}
};

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Back(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

void BM_BulletStepBaseline(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  detail::BulletSettings settings;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  const btVector3 gravity(0, -9.81f, 0);
  world.setGravity(gravity);
  // The facade's settings, so that both step the same simulation.
  settings.Apply(dispatcher, world);

  // Bullet's world keeps bare pointers, so these vectors own the objects and must hold them until
  // they have been removed from the world at the end.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<KinematicTarget>> motions;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  TerrainData terrain = Ground();
  float lo = terrain.minHeight(), hi = terrain.maxHeight();
  // The shape reads the heights in place and does not copy them, so `terrain` must stay alive and
  // unchanged while the world is stepped. The 1 makes y the up axis.
  auto field = std::make_unique<btHeightfieldTerrainShape>(terrain.resolutionX, terrain.resolutionZ,
                                                           terrain.heights.data(), lo, hi, 1, false);
  field->setLocalScaling(btVector3(terrain.cellSizeX(), 1, terrain.cellSizeZ()));
  btTriangleInfoMap edges;
  // Notes how neighbouring triangles meet, which contact code needs to correct normals at shared
  // edges. It measures the triangles as scaled, so it has to follow setLocalScaling, and the shape
  // goes on pointing to `edges`.
  btGenerateInternalEdgeInfo(field.get(), &edges);
  auto ground = std::make_unique<btCollisionObject>();
  ground->setCollisionShape(field.get());
  ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  detail::BulletSettings::MarkGround(*ground);
  ground->setFriction(kFriction);
  // Bullet centres a height field on the middle of its own box, in height too. The object is
  // therefore moved to the middle of the terrain: -128 + 128 = 0 along x and z, and halfway
  // between lowest and highest sample along y.
  ground->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        btVector3(terrain.origin.x + terrain.size.x * 0.5f, (lo + hi) * 0.5f,
                                                  terrain.origin.z + terrain.size.y * 0.5f)));
  ground->forceActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(ground.get());
  shapes.push_back(std::move(field));
  statics.push_back(std::move(ground));

  auto addBody = [&](btCollisionShape* shape, Vector3 at, float mass, bool kinematic) {
    auto motion = std::make_unique<KinematicTarget>();
    motion->pose = btTransform(btQuaternion::getIdentity(), Bt(at));
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, motion.get(), shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    if (kinematic) {
      // A mass of zero makes Bullet flag the body as static. The flag is exchanged for the
      // kinematic one before the body enters the world, so that Bullet follows its moves and
      // passes their speed on to the joints.
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      detail::BulletSettings::SetSweep(*body, *shape);
    }
    body->setFriction(kFriction);
    // A body that came to rest would otherwise fall asleep and drop out of the step, making later
    // steps cheaper than earlier ones.
    body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    btRigidBody* raw = body.get();
    bodies.push_back(std::move(body));
    motions.push_back(std::move(motion));
    return raw;
  };

  btSphereShape sphere(0.05f);
  // Bullet takes half extents: these are half of the facade's 0.12 x 0.1 x 0.16 box.
  btBoxShape box(btVector3(0.06f, 0.05f, 0.08f));
  btCapsuleShape capsule(0.03f, 0.15f - 0.06f);
  btSphereShape bead(0.01f);
  btSphereShape tipShape(0.01f);
  for (const BodySpec& b : Bodies()) {
    btCollisionShape* shape = b.shape == 0 ? static_cast<btCollisionShape*>(&sphere)
                              : b.shape == 1 ? static_cast<btCollisionShape*>(&box)
                                             : static_cast<btCollisionShape*>(&capsule);
    addBody(shape, b.position, b.mass, false);
  }
  std::vector<btRigidBody*> tips;
  std::vector<KinematicTarget*> tipMotions;
  std::vector<std::vector<btRigidBody*>> lines;
  for (int line = 0; line < 2; ++line) {
    btRigidBody* tip = addBody(&tipShape, TipPosition(line, 0), 0, true);
    tips.push_back(tip);
    // addBody has just appended the tip's motion state, so it is the last one; it must be picked
    // up before the containers add theirs.
    tipMotions.push_back(motions.back().get());
    btRigidBody* previous = tip;
    lines.emplace_back();
    for (float d : kLineDistances) {
      btRigidBody* c = addBody(&bead, TipPosition(line, 0), kContainerMass, false);
      auto joint = std::make_unique<detail::SpringDistanceConstraint>(*c, *previous, btVector3(0, 0, 0),
                                                                      btVector3(0, 0, 0));
      joint->spring = kSpring;
      joint->damper = kDamper;
      joint->maxDistance = d;
      // The true turns off collision between the two joined bodies, which start at the very same
      // point and would otherwise push each other apart.
      world.addConstraint(joint.get(), true);
      constraints.push_back(std::move(joint));
      previous = c;
      lines.back().push_back(c);
    }
  }

  struct RopeRun {
    btRigidBody* first;
    btRigidBody* last;
    std::vector<Vector3> positions, previous, velocities;
    detail::RopeScratch scratch;
  };
  std::vector<RopeRun> ropes(3);
  ropes[0].first = tips[0], ropes[0].last = lines[0][0];
  ropes[1].first = tips[1], ropes[1].last = lines[1][0];
  ropes[2].first = lines[0][0], ropes[2].last = lines[0][2];
  for (RopeRun& r : ropes) {
    Vector3 at = Back(r.first->getWorldTransform().getOrigin());
    r.positions.assign(kRopeParticles, at);
    r.previous = r.positions;
    r.velocities.assign(kRopeParticles, Vector3::zero());
  }

  int step = 0;
  auto advance = [&] {
    ++step;
    for (int line = 0; line < 2; ++line) {
      btTransform pose(btQuaternion::getIdentity(), Bt(TipPosition(line, step)));
      tipMotions[static_cast<size_t>(line)]->pose = pose;
      tips[static_cast<size_t>(line)]->setWorldTransform(pose);
    }
    // With zero substeps Bullet advances by exactly the time given, one step per call, instead of
    // gathering time and sometimes taking no step or two.
    world.stepSimulation(kStep, 0, kStep);
    // Ropes come after the bodies, so their ends are pinned to the poses this step produced. They
    // only read those poses and put no force back on the bodies.
    for (RopeRun& r : ropes) {
      detail::RopeStep s = RopeStepFor(Back(r.first->getWorldTransform().getOrigin()),
                                       Back(r.last->getWorldTransform().getOrigin()), Back(gravity));
      detail::StepRope(r.positions, r.previous, r.velocities, r.scratch, s);
    }
  };
  for (int i = 0; i < kWarmUpSteps; ++i) advance();
  for (auto _ : state) advance();
  state.SetItemsProcessed(state.iterations());

  // The owning vectors are destroyed before the world, whose destructor still walks its objects,
  // so everything is taken out first; constraints lead because they refer to the bodies.
  for (auto& c : constraints) world.removeConstraint(c.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

}  // namespace

// Other work on the machine only ever slows a run down, so the fastest of several repetitions is the
// figure to compare: run with --benchmark_repetitions=N.
double Fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// The fixed iteration count matters because the scene changes as it runs: a count chosen by the
// library could make the two builds time different stretches.
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BulletStepBaseline)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredSteps)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_MAIN();
