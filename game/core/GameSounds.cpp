/*
 * Turns an interface sound id into a clip and plays it on a source the caller supplies. Both play
 * methods go through ClipOf, which takes the name from ClipName and asks the audio system for the
 * clip. A missing source, name or clip means that nothing is played and the source keeps its
 * settings.
 */
#include "game/core/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

std::string_view GameSounds::ClipName(Clips clip) const {
  auto index = static_cast<int32_t>(clip);
  // The table is filled from data and may be shorter than the enum: with 10 names, id 12 gives an
  // empty name.
  if (index < 0 || static_cast<size_t>(index) >= audioClips.size()) return {};
  return audioClips[static_cast<size_t>(index)];
}

std::shared_ptr<engine::audio::AudioClip> GameSounds::ClipOf(Clips clip) const {
  std::string_view name = ClipName(clip);
  auto* audio = engine::audio::AudioSystem::Get();
  // An empty entry inside the table is logged like an id outside it; a missing audio system gives
  // null without a log line.
  if (name.empty()) {
    engine::Log::Error("no interface sound {}", static_cast<int32_t>(clip));
    return nullptr;
  }
  return audio ? audio->GetClip(name) : nullptr;
}

void GameSounds::PlayOneShot(engine::audio::AudioSource* source, Clips clip, float volume) const {
  if (!source) return;
  auto c = ClipOf(clip);
  if (!c) return;
  source->SetVolume(volume);
  source->PlayOneShot(c);
}

void GameSounds::Play(engine::audio::AudioSource* source, Clips clip, bool isLoop, float volume) const {
  if (!source) return;
  auto c = ClipOf(clip);
  if (!c) return;
  source->SetLoop(isLoop);
  source->SetVolume(volume);
  source->SetClip(c);
  source->Play();
}
