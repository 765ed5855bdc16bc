#pragma once
// The audio service: the clip library (recipes and WAV files under data/sounds, by name), the listener and
// the backend that sounds play on. Sources (AudioSource) register with it while they are enabled.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Quaternion.h"

namespace engine::audio {

class AudioListener;
class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Sound; }
  // `soundsDir` holds NAME.json recipes and NAME.wav files; an empty folder name gives an empty library.
  AudioSystem(std::unique_ptr<AudioBackend> backend, std::string soundsDir);
  ~AudioSystem() override;

  static AudioSystem* Get();
  // A backend that keeps time on the engine's real-time clock (what tests and --headless use).
  static std::unique_ptr<AudioBackend> MakeHeadlessBackend();

  AudioBackend& backend() { return *backend_; }

  // A clip by its name in the library: made (or read) once, then kept. Nothing, with a log line, for an
  // unknown name or a bad file.
  std::shared_ptr<AudioClip> GetClip(std::string_view name);
  bool HasClip(std::string_view name) const { return files_.count(std::string(name)) > 0; }
  std::vector<std::string> clipNames() const;

  // The global listener volume, 0..1.
  float listenerVolume() const { return volume_; }
  void SetListenerVolume(float volume);
  // A switched-off listener hears nothing; sounds still play and end on time.
  bool listenerEnabled() const { return listenerOn_; }
  // Where the listener is: the pose of the counting AudioListener's object as of the last frame.
  Vector3 listenerPosition() const { return listenerPosition_; }
  void SetListenerEnabled(bool on);

  // Plays the clip once at a world point, as its own positioned sound.
  VoiceId PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

  // Frame step 7: the listener follows its object, positioned sources follow theirs, ended voices go.
  void Render() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void Register(AudioListener* l);
  void Unregister(AudioListener* l);
  void PushListener();

  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::string, std::less<>> files_;  // name -> file
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::vector<AudioSource*> sources_;
  // Every listener from its Awake to its OnDestroy, in the order its object was made.
  std::vector<Ref<AudioListener>> listeners_;
  float volume_ = 1;
  bool listenerOn_ = true;
  Vector3 listenerPosition_;
  Quaternion listenerRotation_;
};

// Marks the object whose pose the listener takes (usually the main camera). Of several, the one on the
// earliest made active object counts; while it is switched off the listener stays where it was.
class AudioListener final : public Component {
 public:
  ENGINE_TYPE_NAME("AudioListener")
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine::audio
