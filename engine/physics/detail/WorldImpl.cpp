/*
 * Mirrors bodies, colliders and joints in a Bullet world and steps it. Changes from components
 * mostly set dirty flags; Sync then rebuilds shapes, attachments, bodies, stand-alone objects and
 * joints, in that order. Step brings transforms in, applies gathered forces, runs Bullet, writes
 * dynamic poses back, moves the ropes and gathers contacts and water overlaps. These become one
 * sorted list of collider pairs, and its difference from the last step's list gives the enter,
 * stay and exit events. Transform versions stored in the records tell moves made outside from the
 * world's own writes.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/Water.h"
#include "engine/physics/detail/SpringDistanceConstraint.h"

namespace engine::detail {

namespace {

// How close two colliders must come for a collision to count as touching; triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

// Two colliders' serials as an ordered pair (by value: std::minmax hands back references).
std::pair<uint64_t, uint64_t> SerialPair(uint64_t x, uint64_t y) { return x < y ? std::pair(x, y) : std::pair(y, x); }

// The pointer passes through void*, so it must be stored as exactly a Proxy* (hence the casts
// before setUserPointer) for this cast to be valid.
Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Quaternions q and -q are the same rotation, so the dot product's sign is dropped: (0,0,0,1) and
// (0,0,0,-1) give -1, which counts as equal. The dot is the cosine of half the angle between them,
// so turns below roughly 0.009 radians pass too.
bool NearlySame(const btTransform& a, const btTransform& b) {
  constexpr float kEpsilon = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < kEpsilon;
}

// Erasing destroys the record, so callers clear the pointers to it first. Other records stay where
// they are in memory; only the list of owners shifts.
template <class T>
void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const std::unique_ptr<T>& p) { return p.get() == item; });
  if (it != list.end()) list.erase(it);
}

// Calls every component of an object; a callback may add components, switch the object off or destroy it.
template <class Fn>
void CallOnObject(GameObject* g, Fn&& call) {
  // The object and the component count are read again before each call, so the loop ends when a
  // callback destroys the object or switches it off, and components added meanwhile are called
  // too.
  Ref<GameObject> alive(g);
  for (size_t i = 0;; ++i) {
    GameObject* o = alive.get();
    if (!o || !o->activeInHierarchy() || i >= o->components().size()) return;
    if (Component* c = o->components()[i].get()) call(c);
  }
}

}  // namespace

// Bullet asks this when it is about to add a pair. A pair it already holds is not dropped when the
// answer changes, so whatever changes the answer must take the object out of the world and put it
// back.
bool WorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  Proxy* pa = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  Proxy* pb = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (!pa || !pb) return false;
  return world->PairWanted(*pa, *pb);
}

WorldImpl::WorldImpl() {
  // All 32 bits of each row are set, so at first the layers all meet one another. The filter goes
  // in before any object does, so no pair can form without being asked about.
  layerCollides_.fill(0xffffffffu);
  filter_.world = this;
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  dynamics_.setGravity(ToBt(gravity_));
  settings_.Apply(dispatcher_, dynamics_);
}

// Constraints go first because they refer to the rigid bodies. Clearing the components' pointers
// leaves none of them pointing at a destroyed record if the component outlives the world.
WorldImpl::~WorldImpl() {
  for (auto& j : joints_) {
    DropConstraint(*j);
    j->joint->state_ = nullptr;
    j->joint->world_ = nullptr;
  }
  for (auto& b : bodies_) {
    RemoveFromWorld(*b);
    b->body->state_ = nullptr;
    b->body->world_ = nullptr;
  }
  for (auto& c : colliders_) {
    RemoveFromWorld(*c);
    c->collider->state_ = nullptr;
    c->collider->world_ = nullptr;
  }
}

// ---- Registration --------------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody* rb) {
  if (!rb || rb->state_) return;
  auto s = std::make_unique<BodyState>();
  s->body = rb;
  s->serial = rb->serial();
  s->family = s.get();
  s->compound = std::make_unique<btCompoundShape>(true, 0);
  // Mass 0 and the empty shape are placeholders until RebuildBody sets the real ones. The rigid
  // body itself is kept through later rebuilds, so constraints may hold references to it.
  btRigidBody::btRigidBodyConstructionInfo info(0, &s->motion, &emptyShape_, btVector3(0, 0, 0));
  s->rigid = std::make_unique<btRigidBody>(info);
  s->rigid->setUserPointer(static_cast<Proxy*>(s.get()));
  rb->state_ = s.get();
  Transform* t = rb->transform();
  // Colliders below this object may now have a nearer body than before, so each looks for its body
  // again in Attach.
  for (auto& c : colliders_) {
    if (!c->collider->transform()->IsChildOf(t)) continue;
    c->attachDirty = true;
    // A mesh on a body collides as its hull, so its shape is made again.
    if (c->desc.kind == Collider::Shape::Kind::Mesh) c->shapeDirty = true;
  }
  // A joint without a constraint may have been waiting for this very body, as its own or as the
  // connected one, so it gets another try.
  for (auto& j : joints_)
    if (!j->constraint) j->dirty = true;
  bodies_.push_back(std::move(s));
  structureDirty_ = true;
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
  if (!rb || !rb->state_) return;
  BodyState* s = rb->state_;
  for (auto& j : joints_) {
    if (j->a == s || j->b == s) {
      DropConstraint(*j);
      j->dirty = true;
    }
  }
  RemoveFromWorld(*s);
  for (auto& c : colliders_) {
    if (c->owner != s) continue;
    // `owner` is set for everything that belongs to the body, also for triggers, which keep an
    // object of their own; `body` is set only for colliders that are part of its shape. Both must
    // be cleared before the record is erased below.
    if (c->body == s) {
      c->body = nullptr;
      c->childIndex = -1;
    }
    c->owner = nullptr;
    c->attachDirty = true;
    if (c->desc.kind == Collider::Shape::Kind::Mesh) c->shapeDirty = true;
  }
  s->children.clear();
  s->slots.clear();
  rb->state_ = nullptr;
  EraseOwned(bodies_, static_cast<const BodyState*>(s));
  structureDirty_ = true;
}

void WorldImpl::BodyChanged(Rigidbody* rb) {
  if (!rb || !rb->state_) return;
  rb->state_->rebuild = true;
  structureDirty_ = true;
}

void WorldImpl::AddCollider(Collider* c) {
  if (!c || c->state_) return;
  auto s = std::make_unique<ColliderState>();
  s->collider = c;
  s->serial = c->serial();
  s->water = dynamic_cast<Water*>(c) != nullptr;
  c->state_ = s.get();
  colliders_.push_back(std::move(s));
  structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider* c) {
  if (!c || !c->state_) return;
  ColliderState* s = c->state_;
  // The body may collide with this very shape, so Detach takes the body out of the world before
  // the record that owns the shape is destroyed.
  Detach(*s);
  RemoveFromWorld(*s);
  ForgetPairsOf(s->serial);
  c->state_ = nullptr;
  EraseOwned(colliders_, static_cast<const ColliderState*>(s));
  structureDirty_ = true;
}

void WorldImpl::ColliderShapeChanged(Collider* c) {
  if (!c || !c->state_) return;
  c->state_->shapeDirty = true;
  structureDirty_ = true;
}

void WorldImpl::ColliderPlacementChanged(Collider* c) {
  if (!c || !c->state_) return;
  ColliderState& s = *c->state_;
  // The change may turn a part of a body into an object of its own or the reverse, so the
  // attachment is decided again. If it stays a part, the body still has to work out where the
  // shape sits.
  s.attachDirty = true;
  s.objectDirty = true;
  if (s.body) s.body->rebuild = true;
  structureDirty_ = true;
}

void WorldImpl::ColliderMaterialChanged(Collider* c) {
  if (!c || !c->state_) return;
  ColliderState& s = *c->state_;
  if (s.object) {
    s.object->setFriction(c->friction_);
    s.object->setRestitution(c->bounciness_);
  }
  // A body takes friction and bounciness from the first collider in its slots, so the rebuild
  // decides whether this change has any effect on it.
  if (s.body) {
    s.body->rebuild = true;
    structureDirty_ = true;
  }
}

void WorldImpl::AddJoint(Joint* j) {
  if (!j || j->state_) return;
  auto s = std::make_unique<JointState>();
  s->joint = j;
  j->state_ = s.get();
  // The relative pose is taken now, before a step can move the bodies; the constraint itself is
  // made at the next Sync and holds them to this pose.
  CaptureJoint(*s);
  joints_.push_back(std::move(s));
  structureDirty_ = true;
}

void WorldImpl::RemoveJoint(Joint* j) {
  if (!j || !j->state_) return;
  JointState* s = j->state_;
  DropConstraint(*s);
  j->state_ = nullptr;
  EraseOwned(joints_, static_cast<const JointState*>(s));
}

void WorldImpl::JointChanged(Joint* j, bool reconnected) {
  if (!j || !j->state_) return;
  // Only a new connection takes the pose again. After other changes the joint keeps the pose it
  // was made with, so a changed limit does not make the bodies' present position the new rest
  // position.
  if (reconnected) CaptureJoint(*j->state_);
  j->state_->dirty = true;
  structureDirty_ = true;
}

void WorldImpl::JointRetuned(Joint* j) {
  if (!j || !j->state_) return;
  auto* spring = dynamic_cast<SpringDistanceConstraint*>(j->state_->constraint.get());
  auto* sj = dynamic_cast<SpringJoint*>(j);
  if (!spring || !sj) {
    JointChanged(j, false);
    return;
  }
  // The live constraint reads these fields at each solve, so writing them is enough and nothing is
  // rebuilt. Other joints, and springs whose constraint is not made yet, took the way through
  // JointChanged above.
  spring->spring = sj->spring();
  spring->damper = sj->damper();
  spring->minDistance = sj->minDistance();
  spring->maxDistance = sj->maxDistance();
}

void WorldImpl::AddRope(Rope* rope) {
  // The world keeps plain pointers and does not own the ropes, so a rope has to be removed before
  // it is destroyed. The search keeps a rope added twice from being simulated twice a step.
  if (rope && std::find(ropes_.begin(), ropes_.end(), rope) == ropes_.end()) ropes_.push_back(rope);
}

void WorldImpl::RemoveRope(Rope* rope) { std::erase(ropes_, rope); }

// ---- Settings ------------------------------------------------------------------------------------------

void WorldImpl::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  dynamics_.setGravity(ToBt(gravity));
  // The bodies carry a flag that makes Bullet's world gravity pass them by, so each one has to be
  // handed the new value.
  for (auto& b : bodies_) ApplyGravity(*b);
}

bool WorldImpl::LayersCollide(int a, int b) const {
  // A layer outside 0..31 has no row and meets everything. Otherwise bit b of row a answers: for
  // layers 3 and 5, row 3 is shifted right by 5 and its lowest bit is read.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layerCollides_[static_cast<size_t>(a)] >> b) & 1u;
}

void WorldImpl::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // The table stays symmetric because both rows are written: parting 3 and 5 clears bit 5 of row 3
  // and bit 3 of row 5. LayersCollide reads one row and relies on that.
  auto set = [collide](uint32_t& row, int bit) {
    if (collide) row |= 1u << bit;
    else row &= ~(1u << bit);
  };
  set(layerCollides_[static_cast<size_t>(a)], b);
  set(layerCollides_[static_cast<size_t>(b)], a);
  // Pairs already found keep touching until their objects re-enter the broadphase.
  for (auto& body : bodies_)
    if (body->inWorld && (body->layer == a || body->layer == b)) {
      RemoveFromWorld(*body);
      AddToWorld(*body);
    }
  for (auto& c : colliders_)
    if (c->inWorld && (c->layer == a || c->layer == b)) {
      RemoveFromWorld(*c);
      AddToWorld(*c);
    }
}

void WorldImpl::SetIgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  // The key is made of serials, not records, so a pair can be ignored before either collider has
  // joined the world and stays ignored when one leaves and returns.
  auto key = SerialPair(a->serial(), b->serial());
  if (ignore) ignoredPairs_.insert(key);
  else ignoredPairs_.erase(key);
  // The pair is found again (or dropped) once both objects enter the broadphase afresh.
  for (Collider* c : {a, b}) {
    ColliderState* s = c->state_;
    if (!s) continue;
    if (s->body && s->body->inWorld) {
      RemoveFromWorld(*s->body);
      AddToWorld(*s->body);
    } else if (s->inWorld) {
      RemoveFromWorld(*s);
      AddToWorld(*s);
    }
  }
}

bool WorldImpl::IgnoresCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return ignoredPairs_.count(SerialPair(a->serial(), b->serial())) != 0;
}

int WorldImpl::solverIterations() const { return dynamics_.getSolverInfo().m_numIterations; }

void WorldImpl::SetSolverIterations(int iterations) {
  dynamics_.getSolverInfo().m_numIterations = std::clamp(iterations, 1, 255);
}

bool WorldImpl::PairWanted(const Proxy& a, const Proxy& b) const {
  // CollectWater tests the water on its own, so Bullet need not keep pairs for it.
  if (a.water || b.water) return false;
  if (!a.moving && !b.moving) return false;
  // A family is one body with all that belongs to it, or a character with what it carries. Scenery
  // has none, and the null test keeps two such things from counting as related.
  if (a.family && a.family == b.family) return false;
  // Two kinematic things (or one and the scenery) neither push each other nor report touching.
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  if (!ignoredPairs_.empty()) {
    auto collidersOf = [](const Proxy& p, std::vector<const ColliderState*>& out) {
      if (p.kind == Proxy::Kind::Collider) out.push_back(static_cast<const ColliderState*>(&p));
      else
        for (auto* c : static_cast<const BodyState&>(p).slots) out.push_back(c);
    };
    std::vector<const ColliderState*> ca, cb;
    collidersOf(a, ca);
    collidersOf(b, cb);
    // Bullet pairs a body as a whole, so one ignored pair among their colliders rules out the two
    // bodies together.
    for (auto* x : ca)
      for (auto* y : cb)
        if (ignoredPairs_.count(SerialPair(x->serial, y->serial))) return false;
  }
  return true;
}

// ---- Structure -----------------------------------------------------------------------------------------

BodyState* WorldImpl::WantedBody(const ColliderState& s, const ColliderState*& character) const {
  character = nullptr;
  // Walks from the collider toward the root and stops at the nearest body that is in the world;
  // disabled ones have no state and are passed over. On the way it notes the nearest character,
  // looking before the body on each object, so a controller on the body's own object is found too.
  // A character's own collider gets none.
  for (Transform* t = s.collider->transform(); t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!character && !s.collider->isCharacter())
      for (auto* cc : g->GetComponents<CharacterController>())
        if (cc->state_) {
          character = cc->state_;
          break;
        }
    for (auto* rb : g->GetComponents<Rigidbody>())
      if (rb->state_) return rb->state_;
  }
  return nullptr;
}

void WorldImpl::Detach(ColliderState& s) {
  if (s.body) {
    BodyState* b = s.body;
    // The body may use this shape directly; it leaves the world until it is set up again without it.
    RemoveFromWorld(*b);
    // The compound and the slots hold plain pointers to this shape and record. Erasing a slot
    // shifts those behind it, so the remaining colliders' childIndex values hold again only after
    // the rebuild asked for here.
    std::erase(b->children, &s);
    if (s.shape) b->compound->removeChildShape(s.shape.get());
    std::erase(b->slots, &s);
    b->rebuild = true;
    structureDirty_ = true;
  }
  s.body = nullptr;
  s.childIndex = -1;
  s.owner = nullptr;
}

void WorldImpl::Attach(ColliderState& s) {
  s.attachDirty = false;
  const ColliderState* character = nullptr;
  BodyState* want = WantedBody(s, character);
  // Triggers, characters and terrain keep their own collision object even below a body. They still
  // get `owner`, which puts them in the body's family and lets events reach the body's object.
  bool asChild = want && !s.collider->isTrigger() && !s.collider->isCharacter() &&
                 s.desc.kind != Collider::Shape::Kind::Terrain;
  if (asChild) {
    if (s.body != want) {
      Detach(s);
      RemoveFromWorld(s);
      // Now that the collider is part of the body's shape, an object of its own would make it
      // collide twice.
      s.object.reset();
      s.body = want;
      want->children.push_back(&s);
      want->rebuild = true;
    }
  } else if (s.body) {
    Detach(s);
  }
  s.owner = want;
  s.character = character;
  s.objectDirty = true;
}

void WorldImpl::SyncStructure() {
  // Cleared first, so that a stage that asks for more work (Detach does) is seen by the next
  // check. The order matters: attaching reads the kind of shape just built, bodies gather the
  // attached shapes, and joints come last because they link bodies that are already set up.
  structureDirty_ = false;
  for (auto& c : colliders_)
    if (c->shapeDirty) BuildShape(*c);
  for (auto& c : colliders_)
    if (c->attachDirty) Attach(*c);
  for (auto& b : bodies_)
    if (b->rebuild) RebuildBody(*b);
  for (auto& c : colliders_)
    if (c->objectDirty) RebuildObject(*c);
  for (auto& j : joints_)
    if (j->dirty) RebuildJoint(*j);
}

btTransform WorldImpl::BodyPose(const BodyState& s) const {
  Transform* t = s.body->transform();
  return ToBt(t->position(), t->rotation());
}

void WorldImpl::ColliderPose(const ColliderState& s, btTransform& pose) const {
  Vector3 p;
  Quaternion q;
  s.collider->WorldPose(p, q);
  // The offset is multiplied on the right, so it is applied along the collider's own axes, not the
  // world's.
  pose = ToBt(p, q) * s.shapeOffset;
}

// Gives the pose Bullet is using: through the body for a part of its shape, from the collider's
// own object otherwise. A collider that has neither yet falls back on its transform.
btTransform WorldImpl::ShapeWorldTransform(const ColliderState& s) const {
  if (s.body && s.body->rigid) return s.body->rigid->getWorldTransform() * s.localToBody;
  if (s.object) return s.object->getWorldTransform();
  btTransform pose;
  ColliderPose(s, pose);
  return pose;
}

void WorldImpl::AddToWorld(BodyState& s) {
  if (s.inWorld) return;
  // With an overlap filter callback set, Bullet asks that instead of comparing these masks, so
  // they decide no pairs.
  dynamics_.addRigidBody(s.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
}

void WorldImpl::RemoveFromWorld(BodyState& s) {
  if (!s.inWorld) return;
  dynamics_.removeRigidBody(s.rigid.get());
  s.inWorld = false;
}

void WorldImpl::AddToWorld(ColliderState& s) {
  if (s.inWorld || !s.object) return;
  dynamics_.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
}

void WorldImpl::RemoveFromWorld(ColliderState& s) {
  if (!s.inWorld) return;
  dynamics_.removeCollisionObject(s.object.get());
  s.inWorld = false;
}

void WorldImpl::RebuildBody(BodyState& s) {
  Rigidbody* rb = s.body;
  s.rebuild = false;
  // Mass, flags and shape are changed while the body is out of the world, so it enters afresh with
  // the new ones. The same btRigidBody is kept, and with it a dynamic body's velocity and the
  // constraints that refer to it.
  RemoveFromWorld(s);

  btCompoundShape* compound = s.compound.get();
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  btTransform bodyPose = BodyPose(s);
  btTransform toBody = bodyPose.inverse();
  s.slots.clear();
  for (ColliderState* c : s.children) {
    c->childIndex = -1;
    if (!c->shape) continue;
    btTransform pose;
    ColliderPose(*c, pose);
    c->localToBody = toBody * pose;
    compound->addChildShape(c->localToBody, c->shape.get());
    // Slots and compound children are filled in step, so a child index from a contact is also a
    // slot index. With three children of which the second has no shape, the childIndex values are
    // 0, -1 and 1.
    c->childIndex = static_cast<int>(s.slots.size());
    c->version = c->collider->transform()->version();
    s.slots.push_back(c);
  }
  compound->recalculateLocalAabb();
  bool empty = s.slots.empty();
  btCollisionShape* shape = compound;
  s.usesCompound = true;
  if (empty) {
    shape = &emptyShape_;
    s.usesCompound = false;
  } else if (s.slots.size() == 1 && s.slots.front()->shape->isConvex() &&
             NearlySame(s.slots.front()->localToBody, btTransform::getIdentity())) {
    // A single convex shape sitting exactly on the body needs no compound around it. usesCompound
    // records the choice, because a shape used directly cannot be shifted later without a rebuild.
    shape = s.slots.front()->shape.get();
    s.usesCompound = false;
  }
  s.rigid->setCollisionShape(shape);

  bool kinematic = rb->isKinematic_;
  if (kinematic) {
    s.rigid->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // A body without shapes needs some inertia, since Bullet takes zero to mean that it cannot be
    // turned. A mass of 2 gives 0.2 about each axis.
    if (empty) inertia = btVector3(1, 1, 1) * (0.1f * rb->mass_);
    else shape->calculateLocalInertia(rb->mass_, inertia);
    s.rigid->setMassProps(rb->mass_, inertia);
  }
  // setMassProps marks a massless body static; a kinematic one must stay among the moving bodies so that
  // Bullet reads its target pose each step.
  int flags = s.rigid->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  s.rigid->setCollisionFlags(flags);
  // Gravity is set per body in ApplyGravity; without this flag the world would put its own on
  // bodies that have gravity switched off.
  s.rigid->setFlags(s.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  s.rigid->updateInertiaTensor();

  int k = rb->constraints_;
  // A frozen axis gets the factor 0, which cancels whatever the solver would add along it.
  // Constraints of 18 (2 + 16) give (0, 1, 1) for both moving and turning.
  auto axis = [k](int bit) { return (k & bit) ? 0.0f : 1.0f; };
  s.rigid->setLinearFactor(btVector3(axis(Rigidbody::FreezePositionX), axis(Rigidbody::FreezePositionY),
                                     axis(Rigidbody::FreezePositionZ)));
  s.rigid->setAngularFactor(btVector3(axis(Rigidbody::FreezeRotationX), axis(Rigidbody::FreezeRotationY),
                                      axis(Rigidbody::FreezeRotationZ)));
  // Drag is ours (see ApplyGathered); Bullet's own damping follows another rule.
  s.rigid->setDamping(0, 0);
  Collider* first = empty ? nullptr : s.slots.front()->collider;
  s.rigid->setFriction(first ? first->friction_ : 0.6f);
  s.rigid->setRestitution(first ? first->bounciness_ : 0.0f);

  // The interpolation pose is set along with the actual one, so Bullet does not read the jump
  // between the old and the new pose as speed.
  s.rigid->setWorldTransform(bodyPose);
  s.rigid->setInterpolationWorldTransform(bodyPose);
  s.motion.target = bodyPose;
  if (kinematic) {
    s.rigid->setLinearVelocity(btVector3(0, 0, 0));
    s.rigid->setAngularVelocity(btVector3(0, 0, 0));
    s.rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    s.rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    s.rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (s.wasKinematic) {
      // A body let go by a hand starts from rest, not with the hand's last speed.
      s.rigid->setLinearVelocity(btVector3(0, 0, 0));
      s.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Velocities set before the body joined the world are used once, at the first build. Later
    // rebuilds leave a dynamic body's velocity as it is, so a change of mass does not stop it.
    if (s.fresh) {
      s.rigid->setLinearVelocity(ToBt(rb->pendingVelocity_) * s.rigid->getLinearFactor());
      s.rigid->setAngularVelocity(ToBt(rb->pendingAngularVelocity_) * s.rigid->getAngularFactor());
    }
    s.rigid->forceActivationState(rb->canSleep_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    s.rigid->setDeactivationTime(0);
  }
  if (!empty && !kinematic) {
    BulletSettings::SetSweep(*s.rigid, *shape);
  } else {
    s.rigid->setCcdMotionThreshold(0);
    s.rigid->setCcdSweptSphereRadius(0);
  }
  s.fresh = false;
  s.wasKinematic = kinematic;
  s.layer = rb->gameObject()->layer();
  s.dynamic = !kinematic;
  s.moving = true;
  s.trigger = false;
  AddToWorld(s);
  ApplyGravity(s);
  s.version = rb->transform()->version();
}

void WorldImpl::RebuildObject(ColliderState& s) {
  s.objectDirty = false;
  RemoveFromWorld(s);
  if (s.body || !s.shape) {
    s.object.reset();
    return;
  }
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserPointer(static_cast<Proxy*>(&s));
  }
  Collider* c = s.collider;
  s.object->setCollisionShape(s.shape.get());
  // What hangs on a body or a character may move at any time, so it is kinematic; the rest is
  // scenery.
  bool moving = s.owner || s.character || c->isCharacter();
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  if (s.edges) BulletSettings::MarkGround(*s.object);
  // Bullet skips a pair when both sides are inactive. Scenery is therefore put to sleep, so that a
  // sleeping body resting on it costs no contact work.
  s.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.object->setFriction(c->friction_);
  s.object->setRestitution(c->bounciness_);
  btTransform pose;
  ColliderPose(s, pose);
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  s.layer = c->gameObject()->layer();
  s.trigger = c->isTrigger();
  s.moving = moving;
  s.dynamic = false;
  // Pointers are compared as plain addresses in PairWanted. The owning body comes first; a
  // character without one is its own family, and colliders below a character take that character's
  // address, so it does not bump into what it carries.
  s.family = s.owner ? static_cast<const void*>(s.owner)
                     : (c->isCharacter() ? static_cast<const void*>(&s) : static_cast<const void*>(s.character));
  s.version = c->transform()->version();
  AddToWorld(s);
}

void WorldImpl::DropConstraint(JointState& s) {
  if (s.constraint) dynamics_.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.a = s.b = nullptr;
}

void WorldImpl::RebuildJoint(JointState& s) {
  DropConstraint(s);
  // Cleared before the early returns, so a joint that cannot be built is not retried at each Sync.
  // It waits until something marks it again, as AddBody does.
  s.dirty = false;
  Joint* j = s.joint;
  Rigidbody* own = nullptr;
  for (auto* rb : j->gameObject()->GetComponents<Rigidbody>())
    if (rb->state_) own = rb;
  if (!own) {
    Log::Warn("a joint on \"{}\" has no Rigidbody on its object and holds nothing", j->gameObject()->path());
    return;
  }
  BodyState* a = own->state_;
  Rigidbody* other = j->connectedBody_.get();
  // A connected body destroyed since the pose was taken: the joint now holds to the world, from where the
  // bodies stand, rather than reading a pose relative to the gone body as one relative to the world.
  if ((other ? other->id() : ObjectId{}) != s.capturedWith) CaptureJoint(s);
  BodyState* b = nullptr;
  if (other) {
    if (!other->state_) return;  // waits until the connected body joins the world
    b = other->state_;
    if (b == a) return;
  }
  btRigidBody& ra = *a->rigid;
  // Without a connected body the joint holds to Bullet's fixed body at the origin, so the second
  // pivot is a point in world space.
  btRigidBody& rbB = b ? *b->rigid : btTypedConstraint::getFixedBody();
  // Bullet's poses carry no scale, so it goes into the pivot: an anchor of (0, 1, 0) on an object
  // scaled by 2 becomes (0, 2, 0).
  btVector3 pivotA = ToBt(Vector3::Scale(own->transform()->lossyScale(), j->anchor_));
  Vector3 scaleB = other ? other->transform()->lossyScale() : Vector3::one();
  btVector3 pivotB = ToBt(Vector3::Scale(scaleB, j->connectedAnchor_));

  if (auto* sj = dynamic_cast<SpringJoint*>(j)) {
    auto c = std::make_unique<SpringDistanceConstraint>(ra, rbB, pivotA, pivotB);
    c->spring = sj->spring();
    c->damper = sj->damper();
    c->minDistance = sj->minDistance();
    c->maxDistance = sj->maxDistance();
    s.constraint = std::move(c);
  } else if (dynamic_cast<FixedJoint*>(j)) {
    btTransform frameA(btQuaternion::getIdentity(), pivotA);
    // `relative` is the first body's pose seen from the second when the joint was captured. Frame
    // B is thus the same place as frame A in that pose, and the joint pulls nothing while the
    // bodies keep it.
    btTransform frameB = s.relative * frameA;
    s.constraint = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
  } else if (auto* cj = dynamic_cast<ConfigurableJoint*>(j)) {
    btVector3 x = ToBt(cj->axis()).safeNormalize();
    btVector3 y = ToBt(cj->secondaryAxis());
    // Takes out the part of the second axis that lies along the first, to leave a right angle: (1,
    // 0, 0) and (1, 1, 0) give y = (0, 1, 0). If nothing is left, because the axes are parallel or
    // zero, any perpendicular will do.
    y = (y - x * x.dot(y));
    if (y.length2() < 1e-8f) {
      btVector3 unused;
      btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frameA(basis, pivotA);
    btTransform frameB = s.relative * frameA;
    // The rotation comes from the captured pose, but the position from the connected anchor, which
    // may have been set by hand.
    frameB.setOrigin(pivotB);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rbB, frameA, frameB, RO_XYZ);
    using Motion = ConfigurableJoint::Motion;
    auto range = [](Motion m, float lo, float hi, float& outLo, float& outHi) {
      if (m == Motion::Locked) outLo = outHi = 0;
      else if (m == Motion::Limited) outLo = lo, outHi = hi;
      else outLo = 1, outHi = -1;  // lower above upper: free
    };
    float lo[6], hi[6];
    float l = cj->linearLimit();
    for (int i = 0; i < 3; ++i) range(cj->motion(i), -l, l, lo[i], hi[i]);
    float d2r = Mathf::Deg2Rad;
    range(cj->motion(3), cj->lowAngularXLimit() * d2r, cj->highAngularXLimit() * d2r, lo[3], hi[3]);
    range(cj->motion(4), -cj->angularYLimit() * d2r, cj->angularYLimit() * d2r, lo[4], hi[4]);
    range(cj->motion(5), -cj->angularZLimit() * d2r, cj->angularZLimit() * d2r, lo[5], hi[5]);
    c->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
    c->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
    c->setAngularLowerLimit(btVector3(lo[3], lo[4], lo[5]));
    c->setAngularUpperLimit(btVector3(hi[3], hi[4], hi[5]));
    s.constraint = std::move(c);
  } else {
    return;
  }
  dynamics_.addConstraint(s.constraint.get(), !j->enableCollision_);
  // Set only once the constraint exists; RemoveBody finds the joints it must cut by these two.
  s.a = a;
  s.b = b;
}

void WorldImpl::CaptureJoint(JointState& s) {
  Joint* j = s.joint;
  Transform* ta = j->transform();
  Rigidbody* other = j->connectedBody_.get();
  btTransform poseA = ToBt(ta->position(), ta->rotation());
  btTransform poseB = other ? ToBt(other->transform()->position(), other->transform()->rotation())
                            : btTransform::getIdentity();
  s.relative = poseB.inverse() * poseA;
  s.capturedWith = other ? other->id() : ObjectId{};
  if (!j->autoConfigureConnectedAnchor_) return;
  // The connected anchor is where this joint's anchor stands now, seen from the connected body.
  btVector3 worldAnchor = poseA * ToBt(Vector3::Scale(ta->lossyScale(), j->anchor_));
  Vector3 p = FromBt(poseB.inverse() * worldAnchor);
  Vector3 scaleB = other ? other->transform()->lossyScale() : Vector3::one();
  // Undoes the scaling that RebuildJoint applies: an offset of 2 on a scale of 4 is stored as 0.5,
  // and 0.5 x 4 gives 2 again. An axis scaled to 0 keeps the plain offset rather than dividing by
  // it.
  auto div = [](float x, float y) { return y != 0.0f ? x / y : x; };
  j->connectedAnchor_ = Vector3(div(p.x, scaleB.x), div(p.y, scaleB.y), div(p.z, scaleB.z));
}

float WorldImpl::JointDistance(const Joint* j) const {
  if (!j || !j->state_) return 0.0f;
  auto* spring = dynamic_cast<const SpringDistanceConstraint*>(j->state_->constraint.get());
  return spring ? spring->distance() : 0.0f;
}

// ---- Poses ---------------------------------------------------------------------------------------------

void WorldImpl::Sync() {
  if (structureDirty_) SyncStructure();
  SyncPoses();
  // A scale or a parent that changed may have asked for new shapes or another body.
  if (structureDirty_) {
    SyncStructure();
    SyncPoses();
  }
}

void WorldImpl::SyncPoses() {
  for (auto& sp : bodies_) {
    BodyState& s = *sp;
    if (!s.inWorld) continue;
    Transform* t = s.body->transform();
    int layer = s.body->gameObject()->layer();
    // Layers are compared on each pass, whether or not the transform moved. Entering the world
    // again makes Bullet ask the filter with the new layer.
    if (layer != s.layer) {
      s.layer = layer;
      RemoveFromWorld(s);
      AddToWorld(s);
    }
    // An unchanged version means that nothing moved the object since the last sync or since
    // WriteBack stored it, so the simulated pose stands.
    if (t->version() == s.version) continue;
    s.version = t->version();
    btTransform pose = BodyPose(s);
    if (!Finite(pose)) {
      // A pose that is not a number would poison the whole simulation; the body stays where it was.
      Log::Warn("\"{}\" was moved to a pose that is not a number; its body stays where it was",
                s.body->gameObject()->path());
      continue;
    }
    if (s.body->isKinematic_) {
      // Bullet works out the kinematic body's speed from its last pose to this one at the next step.
      s.motion.target = pose;
      s.rigid->setWorldTransform(pose);
    } else {
      s.rigid->setWorldTransform(pose);
      s.rigid->setInterpolationWorldTransform(pose);
      s.rigid->activate(true);
    }
    // The settings keep Bullet from refreshing the boxes of inactive objects by itself, so a moved
    // one is refreshed here; otherwise it would still be found at its old place.
    dynamics_.updateSingleAabb(s.rigid.get());
  }
  for (auto& cp : colliders_) {
    ColliderState& s = *cp;
    Transform* t = s.collider->transform();
    if (s.object && s.inWorld) {
      int layer = s.collider->gameObject()->layer();
      if (layer != s.layer) {
        s.layer = layer;
        RemoveFromWorld(s);
        AddToWorld(s);
      }
    }
    if (t->version() == s.version) continue;
    s.version = t->version();
    // Scale is compared without its sign, so mirroring an axis from 1 to -1 does not ask for a new
    // shape.
    if (s.collider->usesScale() && !(Abs(t->lossyScale()) == s.scale)) {
      s.shapeDirty = true;
      structureDirty_ = true;
      continue;
    }
    const ColliderState* character = nullptr;
    // A changed parent can put the collider under another body or character. The version is
    // already stored, so this move is not seen again; the rebuild that follows reads the pose
    // afresh.
    if (WantedBody(s, character) != s.owner || character != s.character) {
      s.attachDirty = true;
      structureDirty_ = true;
      continue;
    }
    btTransform pose;
    ColliderPose(s, pose);
    if (!Finite(pose)) {
      Log::Warn("\"{}\" was moved to a pose that is not a number; its collider stays where it was",
                s.collider->gameObject()->path());
      continue;
    }
    if (s.body) {
      if (s.childIndex < 0) continue;
      // Seen from its body the collider stands still when the whole body moves, so that common
      // case ends at the next check. Only a collider that moved on the body itself goes on.
      btTransform local = BodyPose(*s.body).inverse() * pose;
      if (NearlySame(local, s.localToBody)) continue;
      s.localToBody = local;
      // A shape used directly has nowhere to keep an offset; the rebuild wraps it in a compound.
      if (!s.body->usesCompound) {
        s.body->rebuild = true;
        structureDirty_ = true;
        continue;
      }
      s.body->compound->updateChildTransform(s.childIndex, local, true);
      if (s.body->inWorld) dynamics_.updateSingleAabb(s.body->rigid.get());
    } else if (s.object && s.inWorld) {
      s.object->setWorldTransform(pose);
      s.object->setInterpolationWorldTransform(pose);
      dynamics_.updateSingleAabb(s.object.get());
    }
  }
}

void WorldImpl::SetVelocity(BodyState& s, const btVector3& v) {
  // The factors are 0 on frozen axes, so a velocity set from code cannot move the body along them.
  // Waking it matters, since a sleeping body would ignore the new value.
  s.rigid->setLinearVelocity(v * s.rigid->getLinearFactor());
  s.rigid->activate(true);
}

void WorldImpl::SetAngularVelocity(BodyState& s, const btVector3& w) {
  s.rigid->setAngularVelocity(w * s.rigid->getAngularFactor());
  s.rigid->activate(true);
}

void WorldImpl::ApplyGravity(BodyState& s) {
  bool on = s.body && s.body->useGravity_ && !s.body->isKinematic_;
  s.rigid->setGravity(on ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void WorldImpl::ApplyGathered(BodyState& s, float dt) {
  btRigidBody& r = *s.rigid;
  Rigidbody* rb = s.body;
  btVector3 v = r.getLinearVelocity();
  btVector3 w = r.getAngularVelocity();
  // Drag comes before this step's impulses, so a fresh push is not weakened by it. At a speed of
  // 10 with drag 2 and a step of 0.02 the body keeps 10 / 1.04, about 9.62, and only then is
  // deltaVelocity added.
  if (rb->drag_ > 0) v /= (1.0f + dt * rb->drag_);
  if (rb->angularDrag_ > 0) w /= (1.0f + dt * rb->angularDrag_);
  v += s.deltaVelocity * r.getLinearFactor();
  // An angular impulse is turned into speed by the inverse inertia, so heavy bodies turn less;
  // deltaAngularVelocity is added as it stands, whatever the mass.
  w += (r.getInvInertiaTensorWorld() * s.angularImpulse + s.deltaAngularVelocity) * r.getAngularFactor();
  r.setLinearVelocity(v);
  r.setAngularVelocity(w);
  if (!s.force.isZero()) r.applyCentralForce(s.force);
  if (!s.torque.isZero()) r.applyTorque(s.torque);
  // The sums count for one step only; left standing they would push again in the next.
  s.force.setZero();
  s.torque.setZero();
  s.deltaVelocity.setZero();
  s.angularImpulse.setZero();
  s.deltaAngularVelocity.setZero();
}

void WorldImpl::WriteBack() {
  writeOrder_.clear();
  for (auto& b : bodies_)
    if (b->inWorld && b->dynamic) writeOrder_.push_back(b.get());
  // Parents first: writing a parent's pose moves its children, so each child is written after.
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyState* x, const BodyState* y) {
    return Depth(x->body->transform()) < Depth(y->body->transform());
  });
  for (BodyState* s : writeOrder_) {
    const btTransform& w = s->rigid->getWorldTransform();
    Transform* t = s->body->transform();
    if (!Finite(w)) {
      // A body blown apart by its numbers goes back to where its object stands, at rest, rather than
      // carrying the object off to nowhere.
      Log::Warn("the body of \"{}\" came out of the step with a pose that is not a number; it is put back at rest",
                s->body->gameObject()->path());
      btTransform back = BodyPose(*s);
      s->rigid->setWorldTransform(back);
      s->rigid->setInterpolationWorldTransform(back);
      s->rigid->setLinearVelocity(btVector3(0, 0, 0));
      s->rigid->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    t->SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    // Storing the versions after the write marks it as the world's own, so the next SyncPoses does
    // not take it for a move from outside and set the body again.
    s->version = t->version();
    for (ColliderState* c : s->children) c->version = c->collider->transform()->version();
  }
}

// ---- The step ------------------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
  Sync();
  for (auto& b : bodies_)
    if (b->inWorld && b->dynamic) ApplyGathered(*b, dt);
  // With 0 substeps Bullet takes a single step of exactly dt, with no clock of its own and no
  // interpolated poses.
  dynamics_.stepSimulation(dt, 0, dt);
  WriteBack();
  // Walks a copy, so a rope added or removed meanwhile does not disturb the loop. The ropes come
  // after WriteBack because their ends follow the transforms it has just moved.
  for (Rope* rope : std::vector<Rope*>(ropes_)) rope->Simulate(dt, gravity_);
  CollectContacts();
  CollectWater();
  GroupTouches();
  // Callbacks run last because they may remove colliders, and the touches hold plain pointers to
  // the records. By now those have been turned into pairs.
  DeliverEvents();
}

ColliderState* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
  Proxy* p = ProxyOf(object);
  if (!p) return nullptr;
  if (p->kind == Proxy::Kind::Collider) return static_cast<ColliderState*>(p);
  auto* b = static_cast<BodyState*>(p);
  // With one slot the answer is clear without the index, which matters for a shape used directly:
  // it is no compound, so the index does not name a child.
  if (b->slots.size() == 1) return b->slots.front();
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->slots.size())
    return b->slots[static_cast<size_t>(childIndex)];
  return nullptr;
}

void WorldImpl::CollectContacts() {
  touches_.clear();
  int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    Proxy* p0 = ProxyOf(m->getBody0());
    Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) continue;
    bool trigger = p0->trigger || p1->trigger;
    // Bullet reports points before the surfaces meet, with the gap as a positive distance. A gap
    // of 0.008 already counts as a collision and 0.015 does not; a trigger needs 0 or less.
    float threshold = trigger ? 0.0f : kContactOffset;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > threshold) continue;
      ColliderState* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderState* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower serial becomes side a, whichever order Bullet kept the two in, so a pair has the
      // same key in each step and can be found again.
      bool swap = c0->serial > c1->serial;
      Touch t;
      t.a = swap ? c1 : c0;
      t.b = swap ? c0 : c1;
      t.key = PairKey{t.a->serial, t.b->serial};
      t.trigger = t.a->collider->isTrigger() || t.b->collider->isTrigger();
      t.hasPoint = !t.trigger;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from the manifold's second object toward its first.
      btVector3 towardA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      t.point = ContactPoint{FromBt(point), FromBt(towardA), pt.getDistance()};
      t.impulseOnA = towardA * pt.getAppliedImpulse();
      // Velocity of the body at the contact point, its turning included. A collider that belongs
      // to no body counts as standing still.
      auto velocityAt = [&point](const ColliderState* c) {
        if (!c->owner || !c->owner->rigid) return btVector3(0, 0, 0);
        const btRigidBody& body = *c->owner->rigid;
        return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
      };
      t.relativeVelocityOfB = velocityAt(t.b) - velocityAt(t.a);
      touches_.push_back(t);
    }
  }
}

void WorldImpl::CollectWater() {
  for (auto& wp : colliders_) {
    ColliderState& w = *wp;
    if (!w.water || !w.inWorld) continue;
    btVector3 wlo, whi;
    w.object->getCollisionShape()->getAabb(w.object->getWorldTransform(), wlo, whi);
    int waterLayer = w.collider->gameObject()->layer();
    for (auto& cp : colliders_) {
      ColliderState& c = *cp;
      if (c.water || !c.shape) continue;
      // Only what moves meets the water, as with every other trigger.
      bool moving = c.body || c.owner || c.character || c.collider->isCharacter();
      if (!moving || (!c.body && !c.inWorld)) continue;
      // A part of a body has no object of its own, so the body must be in the world and the part
      // must have a place in its shape.
      if (c.body && (!c.body->inWorld || c.childIndex < 0)) continue;
      if (!LayersCollide(waterLayer, c.collider->gameObject()->layer())) continue;
      if (!ignoredPairs_.empty() && ignoredPairs_.count(SerialPair(w.serial, c.serial))) continue;
      btVector3 lo, hi;
      c.shape->getAabb(ShapeWorldTransform(c), lo, hi);
      // The shapes are convex primitives, so the box's lowest point is the shape's lowest point.
      if (!(lo.y() < whi.y() && hi.y() > wlo.y() && lo.x() < whi.x() && hi.x() > wlo.x() && lo.z() < whi.z() &&
            hi.z() > wlo.z()))
        continue;
      Touch t{};
      // Same order by serial as in CollectContacts, which the keys need to match from step to
      // step.
      bool waterFirst = w.serial < c.serial;
      t.a = waterFirst ? &w : &c;
      t.b = waterFirst ? &c : &w;
      t.key = PairKey{t.a->serial, t.b->serial};
      t.trigger = true;
      touches_.push_back(t);
    }
  }
}

void WorldImpl::GroupTouches() {
  // Points keep Bullet's order within a pair, so that runs repeat exactly. The touches are large; their
  // indices are what gets sorted.
  touchOrder_.resize(touches_.size());
  for (uint32_t i = 0; i < touchOrder_.size(); ++i) touchOrder_[i] = i;
  std::sort(touchOrder_.begin(), touchOrder_.end(), [this](uint32_t x, uint32_t y) {
    const PairKey& kx = touches_[x].key;
    const PairKey& ky = touches_[y].key;
    // The index breaks ties, so points of one pair keep the order they were found in although
    // std::sort itself does not promise it. The pairs come out sorted by key, as DeliverEvents
    // needs.
    return kx == ky ? x < y : kx < ky;
  });
  current_.clear();
  contacts_.clear();
  for (size_t i = 0; i < touchOrder_.size();) {
    const Touch& first = touches_[touchOrder_[i]];
    PairRecord r;
    r.key = first.key;
    r.a = first.a->collider;
    r.b = first.b->collider;
    r.trigger = first.trigger;
    r.relativeVelocityOfB = first.relativeVelocityOfB;
    // Points of all pairs share one list, and a pair remembers its stretch of it: after a pair
    // with 2 points, one with 3 gets firstContact 2 and contactCount 3. The impulses are summed
    // over the points, while the relative velocity is the first one's.
    r.firstContact = static_cast<uint32_t>(contacts_.size());
    for (; i < touchOrder_.size() && touches_[touchOrder_[i]].key == r.key; ++i) {
      const Touch& t = touches_[touchOrder_[i]];
      if (!t.hasPoint) continue;
      contacts_.push_back(t.point);
      r.impulseOnA += t.impulseOnA;
    }
    r.contactCount = static_cast<uint32_t>(contacts_.size()) - r.firstContact;
    current_.push_back(std::move(r));
  }
}

void WorldImpl::ForgetPairsOf(uint64_t serial) {
  std::erase_if(pairs_, [serial](const PairRecord& r) { return r.key.a == serial || r.key.b == serial; });
}

void WorldImpl::DeliverEvents() {
  events_.clear();
  // Leaving comes before entering, so a body that moves from one trigger to the next hears it in that order.
  size_t j = 0;
  // Both lists are sorted by key, so one walk through them finds the differences. With old pairs
  // 1-2 and 1-5 and new pairs 1-5 and 3-4, pair 1-2 exits, 3-4 enters, and 1-5 stays if it is a
  // trigger.
  for (const PairRecord& old : pairs_) {
    while (j < current_.size() && current_[j].key < old.key) ++j;
    if (j == current_.size() || !(current_[j].key == old.key)) events_.push_back({Event::Kind::Exit, old});
  }
  j = 0;
  for (const PairRecord& now : current_) {
    while (j < pairs_.size() && pairs_[j].key < now.key) ++j;
    bool known = j < pairs_.size() && pairs_[j].key == now.key;
    if (!known) events_.push_back({Event::Kind::Enter, now});
    else if (now.trigger) events_.push_back({Event::Kind::Stay, now});
  }
  // The new set is in place before any callback runs, so a collider switched off by a callback is
  // forgotten at once and reports no exit later.
  std::swap(pairs_, current_);
  // A callback may start another step's worth of queries; the events are delivered from a list of their own.
  std::vector<Event> events;
  // Events carry copies of the pair records, so a callback that removes a collider, and with it
  // entries of pairs_, does not disturb this loop.
  events.swap(events_);
  for (const Event& e : events) Deliver(e);
  events.clear();
  // Hands the emptied list's storage back for the next step, unless a callback has put new events
  // there.
  if (events_.empty()) events_.swap(events);
}

void WorldImpl::Deliver(const Event& e) {
  Collider* a = e.record.a.get();
  Collider* b = e.record.b.get();
  // If either collider is gone by now, neither side hears of the pair.
  if (!a || !b) return;
  auto sides = [](Collider* self, auto&& call) {
    GameObject* own = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    CallOnObject(own, call);
    // The collider's object hears first, then the body's. When they are the same object it is
    // called once, not twice.
    if (bodyObject && bodyObject != own) CallOnObject(bodyObject, call);
  };
  if (e.record.trigger) {
    auto call = [&e](Collider* other) {
      return [&e, other](Component* c) {
        if (e.kind == Event::Kind::Enter) c->OnTriggerEnter(other);
        else if (e.kind == Event::Kind::Stay) c->OnTriggerStay(other);
        else c->OnTriggerExit(other);
      };
    };
    sides(a, call(b));
    // The first side's callbacks may have destroyed either collider, so both are asked for again
    // before the second side is called.
    if ((a = e.record.a.get()) && (b = e.record.b.get())) sides(b, call(a));
    return;
  }
  if (e.kind == Event::Kind::Stay) return;
  auto collisionFor = [this, &e](Collider* other, bool forA) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    // The record is kept as side a sees it, and side b gets the signs turned: an impulse of (0, 3,
    // 0) on a is (0, -3, 0) on b.
    c.relativeVelocity = FromBt(forA ? e.record.relativeVelocityOfB : -e.record.relativeVelocityOfB);
    c.impulse = FromBt(forA ? e.record.impulseOnA : -e.record.impulseOnA);
    // An exit record comes from an earlier step, and its range points into a contact list that has
    // been filled anew since, so only an enter may read the points.
    if (e.kind == Event::Kind::Enter) {
      c.contacts.assign(contacts_.begin() + e.record.firstContact,
                        contacts_.begin() + e.record.firstContact + e.record.contactCount);
      if (!forA)
        for (auto& p : c.contacts) p.normal = -p.normal;
    }
    return c;
  };
  auto call = [&e](const Collision& info) {
    return [&e, &info](Component* c) {
      if (e.kind == Event::Kind::Enter) c->OnCollisionEnter(info);
      else c->OnCollisionExit(info);
    };
  };
  Collision forA = collisionFor(b, true);
  sides(a, call(forA));
  if ((a = e.record.a.get()) && (b = e.record.b.get())) {
    Collision forB = collisionFor(a, false);
    sides(b, call(forB));
  }
}

// Uses `owner` rather than `body`, so a trigger on a body reports that body as well.
Rigidbody* WorldImpl::AttachedBody(const ColliderState& s) const { return s.owner ? s.owner->body : nullptr; }

Bounds WorldImpl::WorldBounds(const ColliderState& s) const {
  Bounds b;
  if (!s.shape) {
    b.center = s.collider->transform()->position();
    return b;
  }
  btVector3 lo, hi;
  s.shape->getAabb(ShapeWorldTransform(s), lo, hi);
  b.center = FromBt((lo + hi) * 0.5f);
  b.extents = FromBt((hi - lo) * 0.5f);
  return b;
}

}  // namespace engine::detail
