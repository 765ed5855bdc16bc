/*
 * Maps scene names to files, parses a scene file when it is first wanted, and turns the kept
 * document into live objects. LoadScene does all this during the call, while the async methods
 * only queue a request that Process later carries out from the front. Both ways meet in Document,
 * which caches parsed files, and Activate, which changes the world and fires the callbacks. Scan
 * has to run first, since a name it did not register is refused.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

bool SceneHandle::IsValid() const { return get() != nullptr; }
Scene* SceneHandle::get() const {
  // Id 0 is what a default handle carries. With no current engine there is no world to search, so
  // the handle simply counts as invalid.
  if (id == 0 || !Engine::current()) return nullptr;
  return Engine::Get().world().FindScene(id);
}
std::string SceneHandle::name() const {
  Scene* s = get();
  return s ? s->name() : std::string();
}

void SceneManager::Scan(const std::string& scenesDir) {
  files_.clear();
  std::error_code ec;
  if (!fs::is_directory(scenesDir, ec)) return;
  for (auto& entry : fs::directory_iterator(scenesDir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    FileRead read = ReadWholeFile(entry.path().string());
    if (!read.ok()) {
      Log::Error("scene file: {}; it is not registered", read.error);
      continue;
    }
    auto j = ParseJson(read.bytes);
    if (!j || !j->is_object() || !j->contains("scene") || !(*j)["scene"].is_string()) {
      Log::Error("scene file {} has no \"scene\" name; it is not registered", entry.path().string());
      continue;
    }
    std::string name = (*j)["scene"].get<std::string>();
    // Directory iteration has no fixed order, so which of two files with the same scene name comes
    // first can differ between machines.
    if (files_.count(name)) {
      Log::Error("scene \"{}\" is named by both {} and {}; the first is kept", name, files_[name], entry.path().string());
      continue;
    }
    files_[name] = entry.path().string();
  }
}

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : files_) out.push_back(n);
  return out;
}

const Template* SceneManager::Document(std::string_view name) {
  if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
  auto f = files_.find(name);
  if (f == files_.end()) return nullptr;
  std::vector<std::string> errors;
  auto doc = Engine::Get().templates().LoadFile(f->second, true, errors);
  if (!doc) {
    for (auto& e : errors) Log::Error("{}", e);
    return nullptr;
  }
  // The pointer stays good after the move and as the map grows, because the map owns the template
  // through a unique_ptr.
  auto* raw = doc.get();
  documents_.emplace(std::string(name), std::move(doc));
  return raw;
}

SceneHandle SceneManager::Activate(const Template& doc, LoadSceneMode mode) {
  auto& world = Engine::Get().world();
  if (mode == LoadSceneMode::Single) {
    for (Scene* s : world.loadedScenes()) {
      // The id is read while the scene still exists; the callback then gets a handle that names an
      // unloaded scene.
      SceneHandle h{s->handle()};
      world.UnloadScene(s);
      if (sceneUnloaded) sceneUnloaded(h);
    }
  }
  Scene* scene = world.CreateScene(doc.name());
  // An additive load takes over as active only when no scene is active. This comes before
  // InstantiateRoots so that code run while the objects start already sees the right active scene.
  if (mode == LoadSceneMode::Single || !world.activeScene()) world.SetActiveScene(scene);
  InstantiateRoots(doc, scene);
  SceneHandle h{scene->handle()};
  if (sceneLoaded) sceneLoaded(h, mode);
  return h;
}

SceneHandle SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!Exists(name)) {
    Log::Error("there is no scene named \"{}\"", name);
    return {};
  }
  const Template* doc = Document(name);
  // A document that fails to load stops here, before Activate has unloaded anything, so a failed
  // Single load keeps the current scenes.
  if (!doc) return {};
  return Activate(*doc, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!Exists(name)) {
    Log::Error("there is no scene named \"{}\"", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Load;
  op->name_ = std::string(name);
  op->mode_ = mode;
  queue_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(SceneHandle scene) {
  Scene* s = scene.get();
  if (!s || s->isPersistent()) return nullptr;
  for (auto& q : queue_)
    if (q->kind_ == AsyncOperation::Kind::Unload && q->unloadHandle_ == scene.id) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->unloadHandle_ = scene.id;
  op->name_ = s->name();
  queue_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

SceneHandle SceneManager::GetActiveScene() const {
  Scene* s = Engine::Get().world().activeScene();
  return s ? SceneHandle{s->handle()} : SceneHandle{};
}

bool SceneManager::SetActiveScene(SceneHandle scene) {
  Scene* s = scene.get();
  if (!s || s->isPersistent()) return false;
  Engine::Get().world().SetActiveScene(s);
  return true;
}

SceneHandle SceneManager::GetSceneByName(std::string_view name) const {
  Scene* s = Engine::Get().world().FindSceneByName(name);
  return s ? SceneHandle{s->handle()} : SceneHandle{};
}

int SceneManager::sceneCount() const { return static_cast<int>(Engine::Get().world().loadedScenes().size()); }

void SceneManager::Process() {
  // Requests complete strictly in order; a held load keeps later requests waiting.
  while (!queue_.empty()) {
    // A shared copy keeps the request alive after it is erased from the queue, so completed can
    // still receive it.
    auto op = queue_.front();
    if (op->kind_ == AsyncOperation::Kind::Load) {
      const Template* doc = nullptr;
      if (!op->prepared_) {
        doc = Document(op->name_);
        op->prepared_ = true;
        if (!doc) {
          op->failed_ = true;
          op->done_ = true;
          op->progress_ = 1.0f;
          queue_.erase(queue_.begin());
          if (op->completed) op->completed(*op);
          continue;
        }
        op->progress_ = 0.9f;
      }
      // The request stays at the front with prepared_ set, so the next Process call skips the
      // parsing and comes straight back to this test.
      if (!op->allowSceneActivation) return;
      doc = Document(op->name_);
      op->scene_ = Activate(*doc, op->mode_);
      op->progress_ = 1.0f;
      op->done_ = true;
    } else {
      auto& world = Engine::Get().world();
      // The scene is looked up again because an earlier request may have removed it: with a Single
      // load queued ahead of this unload, the old scene is already gone and the unload ends as
      // failed.
      Scene* s = world.FindScene(op->unloadHandle_);
      if (s) {
        world.UnloadScene(s);
        if (sceneUnloaded) sceneUnloaded(SceneHandle{op->unloadHandle_});
      } else {
        op->failed_ = true;
      }
      op->progress_ = 1.0f;
      op->done_ = true;
    }
    // Erasing comes before the callback, so busy() no longer counts this request, and one queued
    // by the callback is handled by this same loop.
    queue_.erase(queue_.begin());
    if (op->completed) op->completed(*op);
  }
}

}  // namespace engine
