#include "engine/core/Engine.h"

#include "engine/core/EngineAccess.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current_) Log::Warn("a second engine was made while one runs; the new one takes over");
  current_ = this;
  ObjectTable::SetCurrent(&objects_);
  if (config_.clock) {
    clock_ = config_.clock;
  } else {
    ownClock_ = std::make_unique<SteadyClock>();
    clock_ = ownClock_.get();
  }
  time_.lastRealSeconds = clock_->Seconds();
  uint64_t seed = config_.seed;
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  scheduler_ = std::make_unique<Scheduler>();
  world_ = std::make_unique<World>();
  if (!config_.dataDir.empty()) {
    layers_.Load(DataPath("layers.json"));
    templates_.Scan(DataPath("templates"));
    scenes_.Scan(DataPath("scenes"));
  }
}

Engine::~Engine() {
  // Objects go first, with their OnDisable and OnDestroy, while every service still exists.
  world_->DestroyAll();
  world_.reset();
  scheduler_.reset();
  systems_.clear();
  services_.clear();
  while (!owned_.empty()) owned_.pop_back();  // last added, first gone
  if (current_ == this) current_ = nullptr;
  if (ObjectTable::current() == &objects_) ObjectTable::SetCurrent(nullptr);
}

void Engine::AddSystem(EngineSystem* system) {
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system,
                             [](const EngineSystem* a, const EngineSystem* b) { return a->slot() < b->slot(); });
  systems_.insert(at, system);
}

std::string Engine::DataPath(std::string_view relative) const {
  std::string p = config_.dataDir;
  if (!p.empty() && p.back() != '/') p += '/';
  p.append(relative);
  return p;
}

void Engine::Frame() {
  time_.BeginFrame(clock_->Seconds());
  // Inside each step the systems run in the order of their slots (EngineSystem::Slot).

  // 1. Input: the main thread's hand-overs, the devices, the interface's events, the network.
  for (EngineSystem* s : systems_) s->PollInput();

  // 2. Fixed steps: FixedUpdate, the physics step and its callbacks, once per whole 0.02 s of game time.
  world_->RunPendingStarts();
  while (time_.TakeFixedStep()) {
    time_.inFixedStep = true;
    world_->RunFixedUpdate();
    for (EngineSystem* s : systems_) s->PhysicsStep(TimeState::kFixedDeltaTime);
    time_.inFixedStep = false;
  }

  // 3. Update.
  world_->RunPendingStarts();
  world_->RunUpdate();

  // 4. Delayed calls, delayed destroys and coroutines waiting on game time, real time or the next frame.
  scheduler_->RunTimers();

  // 5. Animators.
  for (EngineSystem* s : systems_) s->Animate(time_.deltaTime, time_.unscaledDeltaTime);

  // 6. LateUpdate, then the after-frame hooks.
  world_->RunLateUpdate();
  world_->RunAfterFrame();

  // 7. End-of-frame waits, then the interface's layout, the picture and the sound.
  scheduler_->RunEndOfFrame();
  for (EngineSystem* s : systems_) s->Render();

  // 8. Deferred destroys, then scene requests (activations allowed during this frame).
  world_->ProcessDestroys();
  scenes_.Process();
  world_->ProcessDestroys();
  for (EngineSystem* s : systems_) s->EndFrame();
}

void Engine::Step(double seconds) {
  if (auto* manual = dynamic_cast<ManualClock*>(clock_)) manual->Advance(seconds);
  Frame();
}

void* detail::RunningService(std::type_index type) {
  Engine* e = Engine::current();
  return e ? e->ServiceByType(type) : nullptr;
}

World* detail::RunningWorld() {
  Engine* e = Engine::current();
  return e ? &e->world() : nullptr;
}

SceneManager& Scenes() { return Engine::Get().scenes(); }
void OnQuit(std::function<void()> callback) { Engine::Get().OnQuit(std::move(callback)); }

void Engine::RequestQuit() {
  if (quit_) return;
  for (auto& cb : quitCallbacks_) cb();
  quit_ = true;
}

}  // namespace engine
