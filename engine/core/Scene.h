#pragma once
// A loaded scene and the handle that names it; a handle turns invalid once its scene is unloaded or replaced.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(uint32_t handle, std::string name, bool persistent) : handle_(handle), name_(std::move(name)), persistent_(persistent) {}
  uint32_t handle() const { return handle_; }
  const std::string& name() const { return name_; }
  bool isPersistent() const { return persistent_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in sibling order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

 private:
  friend class World;
  friend class SceneManager;
  friend class Transform;
  uint32_t handle_;
  std::string name_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

struct SceneHandle {
  uint32_t id = 0;
  bool IsValid() const;
  Scene* get() const;
  // The scene's name; empty once the handle is invalid.
  std::string name() const;
  bool operator==(const SceneHandle&) const = default;
};

}  // namespace engine
