#pragma once
// Every live object and scene of the running engine, the lifecycle rules, and the per-frame component lists.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  static World& current();

  // Scenes.
  Scene* CreateScene(std::string name);
  Scene* persistentScene() { return persistent_; }
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene* scene) { if (scene && scene->loaded_) active_ = scene; }
  Scene* FindScene(uint32_t handle) const;
  Scene* FindSceneByName(std::string_view name) const;
  std::vector<Scene*> loadedScenes() const;
  // Destroys the scene's objects at once and forgets the scene; handles to it turn invalid.
  void UnloadScene(Scene* scene);

  // Objects.
  GameObject* CreateObject(std::string name, Scene* scene, bool constructing = false);
  void Attach(GameObject* g, std::unique_ptr<Component> c, uint32_t callbacks);
  // Ends construction of a tree built from a template and runs its lifecycle (Awake, OnEnable).
  void FinishConstruction(GameObject* root);
  void SetActive(GameObject* g, bool active);
  void SetEnabled(Component* c, bool enabled);
  // After a re-parent: the subtree's active-in-hierarchy may change.
  void RefreshActive(GameObject* g);
  void MoveToScene(GameObject* root, Scene* scene);
  void OnParentChanged(GameObject* g, Transform* oldParent);

  void Destroy(GameObject* g);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* g);
  void DestroyImmediate(Component* c);

  // Frame phases, called only by Engine::Frame.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunAfterFrame();
  void ProcessDestroys();
  // Engine shutdown: every object of every scene, with OnDisable and OnDestroy.
  void DestroyAll();

  // Objects in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& g : objects_) {
      if (!g || (!includeInactive && !g->activeInHierarchy())) continue;
      if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& g : objects_) {
      if (!g || (!includeInactive && !g->activeInHierarchy())) continue;
      for (auto* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // An active object by name, or by a "/"-separated path from a scene root.
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  size_t objectCount() const;

 private:
  // Lists hold bare pointers so the update loop walks 8 bytes per component; order and serial sit in
  // the component for sorting new entries in.
  struct Listed {
    Component* component;
  };
  using List = std::vector<Listed>;

  void Activate(GameObject* g);    // subtree became active in hierarchy
  void Deactivate(GameObject* g);  // subtree became inactive in hierarchy
  void Wake(Component* c);
  void EnableCall(Component* c);
  void DisableCall(Component* c);
  void MergePending(List& list, List& pending);
  template <class Fn>
  static void ForEachInTree(GameObject* root, Fn&& fn);
  void DestroyTree(GameObject* g);
  void FreeObject(GameObject* g);
  void Purge();
  // The end of a component: its coroutines and delayed calls stop, then OnDestroy (once, if it woke).
  void EndComponent(Component* c);
  // A component destroyed on its own: OnDisable, its end, and its memory handed to the graveyard.
  void DestroyComponentNow(Component* c);
  void FreeComponent(GameObject* g, Component* c);
  template <class Fn>
  void RunList(List& list, List& pending, Fn&& call);
  void Compact(List& list);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  uint32_t nextSceneHandle_ = 1;

  List update_, fixed_, late_, after_;
  List updatePending_, fixedPending_, latePending_, afterPending_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  size_t tombstones_ = 0;
  int destroyDepth_ = 0;
  bool listsDirty_ = false;     // some list entry was emptied and awaits compaction
  bool shuttingDown_ = false;   // DestroyAll: the scenes' root lists are already cleared
};

}  // namespace engine
