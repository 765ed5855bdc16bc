#pragma once
// A splash on the water: scaled by its size, with a small, medium or large sound.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/RefField.h"

class WaterSplash : public engine::Component {
 public:
  ENGINE_TYPE_NAME("WaterSplash")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::audio::AudioSource> audioSource;
  std::vector<std::string> audioClip;  // small, medium, large
  // How long the splash stays before it removes itself, in game seconds.
  float lifetime = 3;

  void Setup(float scale);
  // Which of the three clips the splash plays: 0 small, 1 medium, 2 large.
  static int ClipIndexFor(float scale);
  float volume() const { return volume_; }
  int playedClip() const { return playedClip_; }

 private:
  float volume_ = 0;
  int playedClip_ = -1;
};
