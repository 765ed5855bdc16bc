#pragma once
// Scenes by name from data/scenes, loaded singly or on top of others, at once or in the background.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Template;

enum class LoadSceneMode { Single, Additive };

// A background scene request. A load's progress stops at 0.9 while its activation is held; activation
// happens at the end of the frame in which it is allowed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // The scene the request made or removed (valid once a load is done).
  SceneHandle scene() const { return scene_; }
  bool failed() const { return failed_; }
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload } kind_ = Kind::Load;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool prepared_ = false;
  uint32_t unloadHandle_ = 0;
  SceneHandle scene_;
};

class SceneManager {
 public:
  // Builds the registry from every scene file's "scene" name.
  void Scan(const std::string& scenesDir);
  bool Exists(std::string_view name) const { return files_.count(std::string(name)) > 0; }
  std::vector<std::string> names() const;

  // Loads now (objects made and started on this call). Unknown names give an invalid handle and a log line.
  SceneHandle LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Nothing for an unknown name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Nothing (a failed no-op) for a scene that is not loaded or is already being unloaded.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneHandle scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  SceneHandle GetActiveScene() const;
  bool SetActiveScene(SceneHandle scene);
  SceneHandle GetSceneByName(std::string_view name) const;
  int sceneCount() const;
  bool busy() const { return !queue_.empty(); }

  // Callbacks for the game: a scene was made active by a load, or unloaded.
  std::function<void(SceneHandle, LoadSceneMode)> sceneLoaded;
  std::function<void(SceneHandle)> sceneUnloaded;

  // Frame step 8: advances the requests in the order they were made.
  void Process();

 private:
  const Template* Document(std::string_view name);
  SceneHandle Activate(const Template& doc, LoadSceneMode mode);
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> documents_;
  std::vector<std::shared_ptr<AsyncOperation>> queue_;
};

}  // namespace engine
