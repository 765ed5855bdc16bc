/*
 * Stands between game code and one backend, holding the sound library, the listener's pose and
 * gain, and the enabled sources. The constructor only indexes file names; GetClip loads or
 * synthesises a clip at its first request and caches the result, failures included. Each Render
 * takes the pose from the first listener on an active object, pushes it, lets positioned sources
 * follow their objects and ticks the backend last.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine::audio {

// A null backend is replaced by the headless one, so backend_ always points to something and is
// used without checks.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::string soundsDir)
    : backend_(backend ? std::move(backend) : MakeHeadlessBackend()) {
  std::error_code ec;
  if (soundsDir.empty() || !std::filesystem::is_directory(soundsDir, ec)) return;
  for (auto& entry : std::filesystem::directory_iterator(soundsDir, ec)) {
    auto ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".json" && ext != ".wav")) continue;
    std::string name = entry.path().stem().string();
    // A recorded file wins over a recipe of the same name.
    if (ext == ".json" && files_.count(name)) continue;
    // Folder order is not specified. A WAV found after its recipe overwrites the entry here, and
    // one found before it makes the recipe be skipped above.
    files_[name] = entry.path().string();
  }
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Get() {
  return Service<AudioSystem>();
}

std::unique_ptr<AudioBackend> AudioSystem::MakeHeadlessBackend() {
  return std::make_unique<HeadlessAudioBackend>([] {
    // The engine is looked up at each clock reading, so the backend can be made before there is
    // one; the clock reads 0 until then.
    Engine* e = Engine::current();
    return e ? e->time().unscaledTime : 0.0;
  });
}

std::vector<std::string> AudioSystem::clipNames() const {
  std::vector<std::string> out;
  for (auto& [n, f] : files_) out.push_back(n);
  return out;
}

std::shared_ptr<AudioClip> AudioSystem::GetClip(std::string_view name) {
  // A cached null is returned as well, so a name that failed once is neither searched nor logged
  // again.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto file = files_.find(name);
  if (file == files_.end()) {
    Log::Warn("audio: there is no sound named \"{}\"", name);
    clips_[std::string(name)] = nullptr;  // said once
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  const std::string& path = file->second;
  if (path.ends_with(".wav")) {
    std::string error;
    clip = AudioClip::LoadWav(path, error);
    if (!clip) Log::Warn("audio: {}: {}", path, error);
  } else {
    FileRead read = ReadWholeFile(path);
    auto json = read.ok() ? ParseJson(read.bytes) : std::nullopt;
    if (!read.ok()) {
      Log::Warn("audio: {}", read.error);
    } else if (!json || !json->is_object()) {
      Log::Warn("audio: {}: not a JSON recipe", path);
    } else {
      SoundRecipe recipe;
      JsonReadVisitor r(*json);
      recipe.Visit(r);
      clip = Synthesize(recipe, std::string(name));
    }
  }
  // Stored even when loading failed, so a bad file is read once. HasClip still answers true for
  // it, as it looks at file names only.
  clips_[std::string(name)] = clip;
  return clip;
}

void AudioSystem::SetListenerVolume(float volume) {
  volume_ = Mathf::Clamp01(volume);
  PushListener();
}

void AudioSystem::SetListenerEnabled(bool on) {
  listenerOn_ = on;
  PushListener();
}

void AudioSystem::PushListener() {
  // Switching the listener off sends gain 0 but leaves volume_ alone, so switching it on again
  // restores the level.
  backend_->SetListener(listenerPosition_, listenerRotation_, listenerOn_ ? volume_ : 0.0f);
}

VoiceId AudioSystem::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) return 0;
  // Distances stay at the defaults of 1 and 500. The voice belongs to no source, so Render does
  // not move it afterwards.
  VoiceParams p;
  p.volume = volume;
  p.positioned = true;
  p.position = position;
  return backend_->Play(std::move(clip), p);
}

void AudioSystem::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void AudioSystem::Register(AudioListener* l) {
  Ref<AudioListener> ref(l);
  if (std::find(listeners_.begin(), listeners_.end(), ref) != listeners_.end()) return;
  // Orders by the object's serial, then by the component's within one object: a listener on object
  // 3 goes ahead of one on object 7 even if it awoke later. Render relies on this order to choose
  // the listener that counts.
  auto later = [](const Ref<AudioListener>& a, const AudioListener* b) {
    const AudioListener* x = a.get();
    if (!x) return true;
    uint64_t xo = x->gameObject()->serial(), bo = b->gameObject()->serial();
    return xo != bo ? xo < bo : x->serial() < b->serial();
  };
  listeners_.insert(std::lower_bound(listeners_.begin(), listeners_.end(), l, later), ref);
}

void AudioSystem::Unregister(AudioListener* l) {
  Ref<AudioListener> ref(l);
  // Entries whose listener is already gone are swept out along with the one asked for.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r == ref || !r; });
}

void AudioListener::Awake() {
  // Registers at Awake, not on enabling, so a switched-off listener keeps its place in the list.
  if (auto* audio = AudioSystem::Get()) audio->Register(this);
}

void AudioListener::OnDestroy() {
  if (auto* audio = AudioSystem::Get()) audio->Unregister(this);
}

void AudioSystem::Render() {
  for (auto& ref : listeners_) {
    AudioListener* l = ref.get();
    if (!l || !l->gameObject()->activeInHierarchy()) continue;
    if (l->enabled()) {
      listenerPosition_ = l->transform()->position();
      listenerRotation_ = l->transform()->rotation();
    }
    // Reached for a disabled listener too: it ends the search with the pose unchanged, and no
    // later listener takes over.
    break;
  }
  PushListener();
  // These are plain pointers, valid because a source unregisters when it is disabled or destroyed.
  for (AudioSource* s : sources_) s->FollowObject();
  backend_->Tick();
}

}  // namespace engine::audio
