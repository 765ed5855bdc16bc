/*
 * Owns the scenes and game objects and drives component lifecycles through creation, activation,
 * frame phases and destruction. New components wait in pending lists that each phase merges into
 * its sorted list before running it, and a component is updated only once RunPendingStarts has
 * started it. Destroy marks and queues, and ProcessDestroys later runs the callbacks and frees.
 * Dead objects pass through a graveyard until Purge has cleared the phase lists' pointers to them.
 * Callbacks can re-enter almost any of this, so flags are set before a callback runs and state is
 * checked again after it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

World::World() {
  persistent_ = CreateScene("DontDestroyOnLoad");
  // The flag keeps this scene out of name lookup, loadedScenes, UnloadScene and the choice of a
  // new active scene.
  persistent_->persistent_ = true;
}

World::~World() = default;

World& World::current() { return Engine::Get().world(); }

// Every object of the tree, the root first, then each child's subtree in sibling order.
template <class Fn>
void World::ForEachInTree(GameObject* root, Fn&& fn) {
  // Children are pushed in reverse so that the first one is popped first: R with children A
  // (holding A1) and B is visited as R, A, A1, B.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    fn(g);
    const auto& children = g->transform_->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

Scene* World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, std::move(name), false));
  return scenes_.back().get();
}

Scene* World::FindScene(uint32_t handle) const {
  for (auto& s : scenes_)
    if (s->handle_ == handle && s->loaded_) return s.get();
  return nullptr;
}

Scene* World::FindSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_ && s->name_ == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_) out.push_back(s.get());
  return out;
}

void World::UnloadScene(Scene* scene) {
  if (!scene || scene->persistent_) return;
  // Copied because destroying a root erases it from the scene's own list.
  auto roots = scene->roots_;
  for (GameObject* g : roots) DestroyImmediate(g);
  scene->loaded_ = false;
  if (active_ == scene) {
    // The last remaining ordinary scene in the list takes over. With none left this stays null,
    // and CreateObject makes a new scene when it next needs one.
    active_ = nullptr;
    for (auto& s : scenes_)
      if (s->loaded_ && !s->persistent_ && s.get() != scene) active_ = s.get();
  }
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// Only roots can be moved, since a child has to stay in its parent's scene. Moving a root to the
// scene it is already in puts it last among the roots.
void World::MoveToScene(GameObject* root, Scene* scene) {
  if (!root || !scene || root->transform_->parent_) return;
  if (root->scene_) std::erase(root->scene_->roots_, root);
  ForEachInTree(root, [scene](GameObject* g) { g->scene_ = scene; });
  scene->roots_.push_back(root);
}

// ---------------------------------------------------------------------------------------------------------
// Objects and lifecycle

GameObject* World::CreateObject(std::string name, Scene* scene, bool constructing) {
  if (!scene) scene = active_ ? active_ : nullptr;
  if (!scene) {
    // Before any scene is loaded, objects live in an untitled scene that becomes the active one.
    active_ = CreateScene("Untitled");
    scene = active_;
  }
  auto& table = Engine::Get().objects();
  auto g = std::unique_ptr<GameObject>(new GameObject());
  g->id_ = table.Add(g.get());
  g->serial_ = table.NextSerial();
  g->name_ = std::move(name);
  g->scene_ = scene;
  g->constructing_ = constructing;
  // An object under construction starts inactive, so components attached to it get no callbacks
  // until FinishConstruction activates the tree.
  g->activeInHierarchy_ = !constructing;
  auto t = std::make_unique<Transform>();
  Transform* tr = t.get();
  g->transform_ = tr;
  t->gameObject_ = g.get();
  t->id_ = table.Add(tr);
  t->serial_ = table.NextSerial();
  // Marked as awake so that Wake passes the transform by. On an object that is active from the
  // start, the enable call counts as done too.
  t->awoken_ = true;
  t->enableCalled_ = !constructing;
  g->components_.push_back(std::move(t));
  GameObject* raw = g.get();
  // Appending keeps objects_ sorted by serial, which FreeObject's binary search uses.
  objects_.push_back(std::move(g));
  scene->roots_.push_back(raw);
  return raw;
}

void World::Attach(GameObject* g, std::unique_ptr<Component> c, uint32_t callbacks) {
  auto& table = Engine::Get().objects();
  Component* raw = c.get();
  raw->gameObject_ = g;
  raw->callbacks_ = callbacks;
  raw->id_ = table.Add(raw);
  raw->serial_ = table.NextSerial();
  g->components_.push_back(std::move(c));
  // The order is read once and kept; MergePending sorts by this stored value.
  raw->order_ = raw->executionOrder();
  Listed entry{raw};
  // Entries go to the pending lists because a phase may be running its main list right now, and
  // inserting there would shift the entries under its loop.
  if (callbacks & Component::kUpdate) updatePending_.push_back(entry);
  if (callbacks & Component::kFixedUpdate) fixedPending_.push_back(entry);
  if (callbacks & Component::kLateUpdate) latePending_.push_back(entry);
  if (callbacks & Component::kAfterFrame) afterPending_.push_back(entry);
  if (g->activeInHierarchy_ && !g->destroying_) {
    Wake(raw);
    // Checked again because Awake may have disabled the component or switched its object off.
    if (raw->enabled_ && g->activeInHierarchy_) EnableCall(raw);
  }
}

void World::Wake(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so that an Awake which activates its own object does not run a second
  // time.
  c->awoken_ = true;
  c->Awake();
}

void World::EnableCall(Component* c) {
  if (c->enableCalled_ || c->destroyed_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  // Start is queued once: turning a component off and on before its Start finds startQueued_ still
  // set and adds no second entry.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
}

void World::DisableCall(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared first, so each OnDisable answers one OnEnable even if the callback causes another
  // disable.
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::Activate(GameObject* g) {
  g->activeInHierarchy_ = true;
  // Indexed and measured again on each pass because a callback may add components and reallocate
  // the vector.
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->destroyed_) continue;
    Wake(c);
    if (!g->activeInHierarchy_) return;  // Awake turned the object off again
    if (c->enabled_) EnableCall(c);
    if (!g->activeInHierarchy_) return;
  }
  // The loop works on a copy, as callbacks may change the child list. The test below then skips a
  // child that has meanwhile been activated or moved to another parent.
  auto children = g->transform_->children_;
  for (Transform* t : children) {
    GameObject* ch = t->gameObject();
    if (ch->activeSelf_ && !ch->activeInHierarchy_ && t->parent_ == g->transform_) Activate(ch);
  }
}

void World::Deactivate(GameObject* g) {
  // Only the derived state changes. activeSelf_ is left alone, so when the parent comes back,
  // Activate restores just the children that were switched on themselves.
  g->activeInHierarchy_ = false;
  auto& sched = Engine::Get().scheduler();
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    DisableCall(c);
    sched.StopAll(c);
  }
  auto children = g->transform_->children_;
  for (Transform* t : children) {
    GameObject* ch = t->gameObject();
    if (ch->activeInHierarchy_ && t->parent_ == g->transform_) Deactivate(ch);
  }
}

void World::FinishConstruction(GameObject* root) {
  if (!root) return;
  // Cleared over the whole tree before activation, because SetActive and RefreshActive do nothing
  // more for objects still under construction, and callbacks may call them on any object of the
  // tree.
  ForEachInTree(root, [](GameObject* g) { g->constructing_ = false; });
  Transform* p = root->transform_->parent_;
  bool parentActive = !p || p->gameObject()->activeInHierarchy_;
  if (root->activeSelf_ && parentActive) Activate(root);
}

void World::SetActive(GameObject* g, bool active) {
  if (g->activeSelf_ == active) return;
  g->activeSelf_ = active;
  // During construction only the wish is recorded; FinishConstruction and Activate read it later.
  if (g->constructing_) return;
  Transform* p = g->transform_->parent_;
  bool parentActive = !p || p->gameObject()->activeInHierarchy_;
  // Under an inactive parent nothing runs now; activating the parent picks up activeSelf_.
  if (!parentActive) return;
  if (active && !g->activeInHierarchy_) Activate(g);
  else if (!active && g->activeInHierarchy_) Deactivate(g);
}

void World::RefreshActive(GameObject* g) {
  if (g->constructing_) return;
  Transform* p = g->transform_->parent_;
  bool should = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (should && !g->activeInHierarchy_) Activate(g);
  else if (!should && g->activeInHierarchy_) Deactivate(g);
}

void World::OnParentChanged(GameObject* g, Transform* oldParent) {
  Transform* p = g->transform_->parent_;
  // A null old parent means the object was a root, so it leaves the roots list here.
  if (!oldParent && g->scene_) std::erase(g->scene_->roots_, g);
  if (p) {
    // A child lives in its parent's scene.
    Scene* s = p->gameObject()->scene_;
    ForEachInTree(g, [s](GameObject* x) { x->scene_ = s; });
    // An object that joins a tree under construction waits with it. RefreshActive then returns
    // early, and FinishConstruction on that tree's root clears the mark.
    if (p->gameObject()->constructing_) g->constructing_ = true;
  } else if (g->scene_) {
    g->scene_->roots_.push_back(g);
  }
  RefreshActive(g);
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  GameObject* g = c->gameObject_;
  // On an inactive object only the flag changes, and Activate reads it when the object comes on.
  if (!g || !g->activeInHierarchy_ || !c->awoken_) return;
  if (enabled) EnableCall(c);
  else DisableCall(c);
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(GameObject* g) {
  if (!g || g->destroying_) return;
  // Marking the whole tree drops its waiting Starts and makes a later Destroy of a descendant a
  // no-op. Updates of its started components go on until ProcessDestroys.
  ForEachInTree(g, [](GameObject* x) { x->destroying_ = true; });
  // Queued by id, because the object may be gone by the time the queue is worked off.
  destroyQueue_.push_back(g->id_);
}

void World::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Warn("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  // RunList skips the component from here on, while OnDisable and OnDestroy wait for
  // ProcessDestroys.
  c->destroying_ = true;
  destroyQueue_.push_back(c->id_);
}

void World::DestroyTree(GameObject* g) {
  // While the depth is above zero, DestroyImmediate only queues and Purge does nothing, so
  // callbacks cannot free memory this function still uses.
  ++destroyDepth_;
  // Deactivating first gives the whole tree its OnDisable before the first OnDestroy. The order is
  // collected afterwards, since those callbacks may change the hierarchy.
  if (g->activeInHierarchy_) Deactivate(g);
  std::vector<GameObject*> order;
  ForEachInTree(g, [&order](GameObject* x) { order.push_back(x); });
  for (GameObject* x : order) {
    x->destroying_ = true;
    for (size_t i = 0; i < x->components_.size(); ++i) EndComponent(x->components_[i].get());
  }
  // Detach the whole tree from its parent or scene, then free it children first.
  Transform* t = g->transform_;
  if (t->parent_) {
    std::erase(t->parent_->children_, t);
    t->parent_ = nullptr;
  } else if (g->scene_ && !shuttingDown_) {
    std::erase(g->scene_->roots_, g);
  }
  // Reversing parent-first order puts children first: R, A, A1, B is freed as B, A1, A, R.
  for (auto it = order.rbegin(); it != order.rend(); ++it) FreeObject(*it);
  --destroyDepth_;
}

void World::FreeObject(GameObject* g) {
  auto& table = Engine::Get().objects();
  // Ids leave the table first, so a lookup by id no longer finds the object although its memory
  // lives on until Purge.
  for (auto& c : g->components_) table.Remove(c->id_);
  table.Remove(g->id_);
  // Objects are kept in creation order, so the serial finds the slot.
  auto it = std::lower_bound(objects_.begin(), objects_.end(), g->serial_,
                             [](const std::unique_ptr<GameObject>& o, uint64_t s) { return o ? o->serial_ < s : true; });
  // Tombstones break the order for lower_bound, so fall back to a scan when needed.
  if (it == objects_.end() || it->get() != g)
    it = std::find_if(objects_.begin(), objects_.end(), [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
  if (it != objects_.end()) {
    // The move leaves a null slot in objects_ instead of shifting the rest. tombstones_ counts
    // these slots for objectCount and for the clean-up in ProcessDestroys.
    graveyard_.push_back(std::move(*it));
    ++tombstones_;
  }
}

void World::EndComponent(Component* c) {
  if (c->destroyed_) return;
  // Set before OnDestroy, so that a second call returns at once and EnableCall refuses the
  // component.
  c->destroyed_ = true;
  auto& sched = Engine::Get().scheduler();
  sched.StopAll(c);
  sched.CancelInvoke(c, {});
  // A component that never woke, such as one on an object that was never active, gets no
  // OnDestroy.
  if (c->awoken_) c->OnDestroy();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* g = c->gameObject_;
  if (g && g->activeInHierarchy_) DisableCall(c);
  EndComponent(c);
  if (g) FreeComponent(g, c);
}

void World::FreeComponent(GameObject* g, Component* c) {
  Engine::Get().objects().Remove(c->id_);
  auto it = std::find_if(g->components_.begin(), g->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != g->components_.end()) {
    // The phase lists may still point at the component, so its memory is kept until Purge has
    // emptied those entries.
    componentGraveyard_.push_back(std::move(*it));
    g->components_.erase(it);
  }
}

void World::DestroyImmediate(GameObject* g) {
  if (!g) return;
  // Asked from inside another destruction (an OnDestroy): finish that one first.
  if (destroyDepth_ > 0) {
    Destroy(g);
    return;
  }
  DestroyTree(g);
  // Frees the memory at once, so the caller's pointer is dangling after this.
  Purge();
}

void World::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  if (dynamic_cast<Transform*>(c)) return;
  if (destroyDepth_ > 0) {
    Destroy(c);
    return;
  }
  DestroyComponentNow(c);
  Purge();
}

void World::Purge() {
  if (destroyDepth_ > 0) return;
  // Null out list entries of destroyed components (their memory is still in the graveyard), then free.
  auto clear = [this](List& list) {
    for (auto& e : list)
      if (e.component && e.component->destroyed_) {
        // Emptied rather than erased, because RunList may be in the middle of this list and counts
        // on its indices.
        e.component = nullptr;
        listsDirty_ = true;
      }
  };
  for (List* l : {&update_, &fixed_, &late_, &after_, &updatePending_, &fixedPending_, &latePending_, &afterPending_})
    clear(*l);
  graveyard_.clear();
  componentGraveyard_.clear();
}

void World::ProcessDestroys() {
  // OnDestroy may queue more, which the next round handles. The cap stops an endless chain, and
  // what is left waits for the next call.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto& table = Engine::Get().objects();
    for (ObjectId id : queue) {
      Object* o = table.Get(id);
      // The id may be gone already, for example a component queued after its object in the same
      // batch.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        DestroyTree(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
    Purge();
  }
  if (listsDirty_) {
    for (List* l : {&update_, &fixed_, &late_, &after_}) Compact(*l);
    listsDirty_ = false;
  }
  // Compacts only when more than 64 slots, and more than half of the list, are empty: 100 empty of
  // 150 compacts, 100 of 300 does not. Removal keeps creation order.
  if (tombstones_ > 64 && tombstones_ * 2 > objects_.size()) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    tombstones_ = 0;
  }
}

void World::DestroyAll() {
  // OnDestroy may make objects; a few rounds catch those too.
  for (int round = 0; round < 8; ++round) {
    std::vector<GameObject*> roots;
    for (auto& s : scenes_) {
      roots.insert(roots.end(), s->roots_.begin(), s->roots_.end());
      s->roots_.clear();
    }
    if (roots.empty()) break;
    shuttingDown_ = true;  // the roots lists are already cleared
    // A callback may have moved a later root into an earlier root's tree, where it was freed too.
    // Its memory stays readable until the Purge below, so its id can still be checked.
    for (GameObject* g : roots)
      if (Engine::Get().objects().Get(g->id_) == g) DestroyTree(g);
    shuttingDown_ = false;
    Purge();
  }
  objects_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Frame phases

void World::Compact(List& list) {
  std::erase_if(list, [](const Listed& e) { return e.component == nullptr; });
}

void World::MergePending(List& list, List& pending) {
  if (pending.empty()) return;
  // Sorted insertion needs a list without emptied entries.
  Compact(list);
  // Lower execution order runs first, and equal orders run by serial, so the older component goes
  // first.
  auto before = [](const Listed& a, const Listed& b) {
    const Component* x = a.component;
    const Component* y = b.component;
    if (!x || !y) return false;
    return x->order_ != y->order_ ? x->order_ < y->order_ : x->serial_ < y->serial_;
  };
  for (auto& e : pending) {
    if (!e.component) continue;
    // An entry that belongs last is simply appended. Otherwise a binary search finds its place:
    // order 5 joining 0, 0, 10 lands before the 10.
    if (list.empty() || !before(e, list.back())) list.push_back(e);
    else list.insert(std::upper_bound(list.begin(), list.end(), e, before), e);
  }
  pending.clear();
}

void World::RunPendingStarts() {
  // A Start may create components that need their own Start, and further rounds run those in the
  // same call. After 32 rounds the rest stay queued.
  for (int round = 0; round < 32 && !startQueue_.empty(); ++round) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component that was disabled before its Start can be queued
      // again by its next EnableCall.
      c->startQueued_ = false;
      if (c->started_ || !c->enableCalled_ || c->destroying_ || c->gameObject_->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

template <class Fn>
void World::RunList(List& list, List& pending, Fn&& call) {
  MergePending(list, pending);
  // Components added while the list runs wait in `pending` for the next phase.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].component;
    // An entry may be null when an earlier call in this run destroyed its component. Requiring
    // started_ guarantees that Start comes before the first update.
    if (c && c->enableCalled_ && c->started_ && !c->destroying_) call(c);
  }
}

void World::RunFixedUpdate() {
  RunList(fixed_, fixedPending_, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
  RunList(update_, updatePending_, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
  RunList(late_, latePending_, [](Component* c) { c->LateUpdate(); });
}
void World::RunAfterFrame() {
  RunList(after_, afterPending_, [](Component* c) { c->AfterFrame(); });
}

// ---------------------------------------------------------------------------------------------------------
// Queries

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    auto slash = nameOrPath.find('/');
    // "Canvas/Panel/Button" looks for a root named "Canvas" and then for "Panel/Button" below it.
    // Further active roots of the same name are tried when one lacks the path.
    std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (auto& s : scenes_) {
      if (!s->loaded_) continue;
      for (GameObject* r : s->roots_) {
        if (r->name_ != first || !r->activeInHierarchy_) continue;
        if (Transform* t = r->transform_->Find(rest); t && t->gameObject()->activeInHierarchy_) return t->gameObject();
      }
    }
    return nullptr;
  }
  // A plain name matches at any depth, and the earliest created active object wins.
  for (auto& g : objects_)
    if (g && g->activeInHierarchy_ && g->name_ == nameOrPath) return g.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& g : objects_)
    if (g && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g.get());
  return out;
}

// Null slots are not counted; inactive objects and those waiting in the destroy queue are.
size_t World::objectCount() const { return objects_.size() - tombstones_; }

}  // namespace engine
