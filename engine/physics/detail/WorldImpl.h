#pragma once
// The Bullet side of the physics world: what each component stands for inside Bullet, and the world that
// keeps them in step with the game's transforms. Only engine/physics sources and the physics benchmark
// include this header; no header that game code includes does.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletSettings.h"

namespace engine {
class CharacterController;
class Joint;
class Rigidbody;
class Rope;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyState;

// What a Bullet collision object stands for; its user pointer points here.
struct Proxy {
  enum class Kind { Body, Collider };
  explicit Proxy(Kind k) : kind(k) {}
  Kind kind;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;  // moved by the simulation
  bool moving = false;   // a body, or a collider carried by a body or a character
  BodyState* owner = nullptr;  // the body the object moves with
  // Parts of one mover (a body and its triggers, a character and what it carries) never pair up.
  const void* family = nullptr;
  // The water volume: its overlaps are worked out from boxes (see CollectWater), never by Bullet's
  // narrow phase, which would measure how deep every body sits inside a volume hundreds of metres deep.
  bool water = false;
};

struct ColliderState : Proxy {
  ColliderState() : Proxy(Kind::Collider) {}
  Collider* collider = nullptr;
  uint64_t serial = 0;

  // The built shape, sized by the object's scale, and what it points into.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> meshArrays;
  std::unique_ptr<btTriangleInfoMap> edges;  // ground: which triangle edges are inner seams
  std::shared_ptr<const void> keepAlive;
  btTransform shapeOffset = btTransform::getIdentity();  // from the collider's pose to the shape's origin
  Collider::Shape desc;
  Vector3 scale{1, 1, 1};

  // Where it lives: a child of a body's compound shape, or an object of its own (static, trigger or
  // character).
  BodyState* body = nullptr;
  int childIndex = -1;
  btTransform localToBody = btTransform::getIdentity();
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  const ColliderState* character = nullptr;  // the character controller that carries it

  uint64_t version = ~0ull;
  bool shapeDirty = true;
  bool attachDirty = true;
  bool objectDirty = true;
};

// Bullet reads a kinematic body's target pose from here at the start of each step.
struct KinematicMotion final : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
};

struct BodyState : Proxy {
  BodyState() : Proxy(Kind::Body) { owner = this; }
  Rigidbody* body = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  KinematicMotion motion;
  std::vector<ColliderState*> children;
  std::vector<ColliderState*> slots;  // the compound's child shapes, by child index
  uint64_t version = ~0ull;
  bool rebuild = true;
  bool inWorld = false;
  bool fresh = true;
  bool wasKinematic = false;
  // A body of one convex collider at its origin uses that shape directly (Bullet sweeps only convex
  // shapes against tunnelling); others use the compound.
  bool usesCompound = false;
  // Gathered until the next step.
  btVector3 force{0, 0, 0}, torque{0, 0, 0};
  btVector3 deltaVelocity{0, 0, 0}, angularImpulse{0, 0, 0}, deltaAngularVelocity{0, 0, 0};
};

struct JointState {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool dirty = true;
  // The joint's body in the connected body's frame (or the world's) when the joint was made or reconnected:
  // the pose a fixed or locked joint holds.
  btTransform relative = btTransform::getIdentity();
  ObjectId capturedWith;  // the connected body that pose was taken against (none: the world)
};

// A hit as the queries gather it, before it becomes a RaycastHit.
struct QueryHit {
  ColliderState* collider = nullptr;
  float fraction = 1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
};

// What the character controller's sweeps leave out.
struct SweepFilter {
  const ColliderState* self = nullptr;
  const Transform* ignoreBelow = nullptr;  // colliders on this object or its children
  int layer = 0;                           // the mover's layer, for the collision matrix
  btVector3 direction{0, 0, 0};            // hits on surfaces the move leaves are passed over
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // Components come and go.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void BodyChanged(Rigidbody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void ColliderShapeChanged(Collider* collider);
  void ColliderPlacementChanged(Collider* collider);
  void ColliderMaterialChanged(Collider* collider);
  void AddJoint(Joint* joint);
  void RemoveJoint(Joint* joint);
  // With `reconnected`, the bodies' relative pose (and an automatic connected anchor) is taken afresh.
  void JointChanged(Joint* joint, bool reconnected);
  void JointRetuned(Joint* joint);
  void AddRope(Rope* rope);
  void RemoveRope(Rope* rope);

  // The step and the transform sync.
  void Step(float dt);
  void Sync();

  // Body access for the Rigidbody component.
  void SetVelocity(BodyState& s, const btVector3& v);
  void SetAngularVelocity(BodyState& s, const btVector3& w);
  void ApplyGravity(BodyState& s);

  // Queries.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool triggers,
               const ColliderState* only, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     bool triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                  bool triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers);
  // The nearest surface a convex shape meets on its way from `from` to `to`.
  bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const SweepFilter& filter,
             QueryHit& hit);
  // How far, and which way, a convex shape at a pose must move to stop overlapping what the filter lets
  // through; false when it overlaps nothing.
  bool Penetration(const btConvexShape& shape, const btTransform& pose, const SweepFilter& filter,
                   btVector3& push);

  // Settings.
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  void SetIgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool IgnoresCollision(const Collider* a, const Collider* b) const;
  int solverIterations() const;
  void SetSolverIterations(int iterations);

  // For the components.
  RaycastHit MakeHit(const QueryHit& h, float length) const;
  Rigidbody* AttachedBody(const ColliderState& s) const;
  Bounds WorldBounds(const ColliderState& s) const;
  btTransform ShapeWorldTransform(const ColliderState& s) const;
  float JointDistance(const Joint* joint) const;
  btDiscreteDynamicsWorld& dynamics() { return dynamics_; }

  // The broadphase's test for a new pair.
  bool PairWanted(const Proxy& a, const Proxy& b) const;
  ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) const;
  bool Inside(const ColliderState& s, const btVector3& point) const;
  // A ray's length when it is asked to go as far as the world goes: to the edge of everything there is.
  float ReachOfWorld(const btVector3& origin, const btVector3& direction) const;

 private:
  struct PairKey {
    uint64_t a, b;  // the two colliders' serials, smaller first
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const = default;
  };
  // One contact point (or one trigger overlap) found this step, before the pairs are grouped.
  struct Touch {
    PairKey key;
    ColliderState* a;
    ColliderState* b;
    bool trigger;
    bool hasPoint;
    ContactPoint point;  // normal toward a
    btVector3 impulseOnA;
    btVector3 relativeVelocityOfB;
  };
  // Two colliders touching this step; its contact points lie in contacts_.
  struct PairRecord {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
    uint32_t firstContact = 0, contactCount = 0;
    btVector3 impulseOnA{0, 0, 0};
    btVector3 relativeVelocityOfB{0, 0, 0};  // b's velocity minus a's at the first contact
  };
  struct Event {
    enum class Kind { Enter, Stay, Exit } kind;
    PairRecord record;
  };

  void SyncStructure();
  void SyncPoses();
  void BuildShape(ColliderState& s);
  void Attach(ColliderState& s);
  void Detach(ColliderState& s);
  void RebuildBody(BodyState& s);
  void RebuildObject(ColliderState& s);
  void RebuildJoint(JointState& s);
  void CaptureJoint(JointState& s);
  void DropConstraint(JointState& s);
  void AddToWorld(BodyState& s);
  void RemoveFromWorld(BodyState& s);
  void AddToWorld(ColliderState& s);
  void RemoveFromWorld(ColliderState& s);
  void ColliderPose(const ColliderState& s, btTransform& pose) const;
  btTransform BodyPose(const BodyState& s) const;
  BodyState* WantedBody(const ColliderState& s, const ColliderState*& character) const;
  BodyState* WantedBodyOf(const ColliderState& s) const;
  void ApplyGathered(BodyState& s, float dt);
  void WriteBack();
  void CollectContacts();
  void CollectWater();
  void GroupTouches();
  void DeliverEvents();
  void Deliver(const Event& e);
  void ForgetPairsOf(uint64_t serial);

  btDefaultCollisionConfiguration config_;
  BulletSettings settings_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
  struct Filter final : btOverlapFilterCallback {
    const WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  } filter_;
  btEmptyShape emptyShape_;

  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<JointState>> joints_;
  std::vector<Rope*> ropes_;
  std::vector<BodyState*> writeOrder_;
  bool structureDirty_ = true;
  bool writeOrderDirty_ = true;

  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> layerCollides_;
  std::set<std::pair<uint64_t, uint64_t>> ignoredPairs_;
  // Touching pairs sorted by key: last step's (kept for the exits) and this step's; the scratch lists keep
  // their room from step to step so that a step allocates nothing.
  std::vector<PairRecord> pairs_;
  std::vector<PairRecord> current_;
  std::vector<Touch> touches_;
  std::vector<uint32_t> touchOrder_;
  std::vector<ContactPoint> contacts_;
  std::vector<Event> events_;
};

}  // namespace engine::detail
