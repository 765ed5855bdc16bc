#pragma once
// The engine: owns the services and runs the frame. One engine runs at a time; tests make their own with
// headless backends, a seeded random source and a manual clock.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

struct EngineConfig {
  std::string dataDir;        // the folder holding scenes/, templates/, layers.json, ...
  uint64_t seed = 0;          // 0: from the clock
  Clock* clock = nullptr;     // real time; a steady clock when not given
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get() { return *current_; }
  static Engine* current() { return current_; }

  const EngineConfig& config() const { return config_; }
  const std::string& dataDir() const { return config_.dataDir; }
  // A path inside the data folder from a fixed, authored relative name.
  std::string DataPath(std::string_view relative) const;

  ObjectTable& objects() { return objects_; }
  World& world() { return *world_; }
  TimeState& time() { return time_; }
  Scheduler& scheduler() { return *scheduler_; }
  SceneManager& scenes() { return scenes_; }
  TemplateLibrary& templates() { return templates_; }
  LayerTable& layers() { return layers_; }
  Clock& clock() { return *clock_; }

  // Services by type. The engine owns them; they live until the engine ends (after every object is gone).
  template <class S>
  S* AddService(std::unique_ptr<S> service) {
    S* raw = service.get();
    services_[std::type_index(typeid(S))] = raw;
    if constexpr (std::is_base_of_v<EngineSystem, S>) AddSystem(raw);
    owned_.push_back(std::shared_ptr<void>(std::move(service)));
    return raw;
  }
  template <class S>
  S* GetService() const {
    return static_cast<S*>(ServiceByType(std::type_index(typeid(S))));
  }
  void* ServiceByType(std::type_index type) const {
    auto it = services_.find(type);
    return it == services_.end() ? nullptr : it->second;
  }
  // Registers an existing service under an interface type as well.
  template <class I, class S>
  void Provide(S* service) { services_[std::type_index(typeid(I))] = static_cast<I*>(service); }

  // One frame, in the order that nothing else changes.
  void Frame();
  // Advances a manual clock by `seconds` and runs a frame (tests and the headless autoplay).
  void Step(double seconds);

  // Quit: the game's callbacks run first, then the loop stops.
  void RequestQuit();
  bool quitRequested() const { return quit_; }
  void OnQuit(std::function<void()> callback) { quitCallbacks_.push_back(std::move(callback)); }

 private:
  // Kept in the order of their slots; a system added later into a slot already taken runs after it.
  void AddSystem(EngineSystem* system);
  static inline Engine* current_ = nullptr;
  EngineConfig config_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_ = nullptr;
  ObjectTable objects_;
  TimeState time_;
  LayerTable layers_;
  TemplateLibrary templates_;
  SceneManager scenes_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<World> world_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::shared_ptr<void>> owned_;
  std::vector<std::function<void()>> quitCallbacks_;
  bool quit_ = false;
};

}  // namespace engine
