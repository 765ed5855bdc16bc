#pragma once
// Plays a clip from data/video (by name, the file name without its extension) into a texture, in real
// time. When the clip ends (and does not loop) `onEnd` runs once. A clip that is missing or cannot be
// decoded ends at once: Play logs why and runs `onEnd` before it returns.
// With `fullScreen` the player draws its picture over everything, letterboxed on black, while it plays.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine::render::video {

class VideoDecoder;

class VideoPlayer final : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;
  ENGINE_TYPE_NAME("VideoPlayer")
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  std::string clip;
  bool playOnAwake = false;
  bool loop = false;
  bool fullScreen = false;
  std::function<void(VideoPlayer&)> onEnd;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds since Play, and the clip's length (0 when unknown or not open).
  double time() const { return time_; }
  double length() const { return length_; }
  // The current picture; nothing before the first frame.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 private:
  void Finish();
  void ShowOverlay(bool on);
  std::unique_ptr<VideoDecoder> decoder_;
  std::shared_ptr<Texture2D> texture_;
  std::vector<uint8_t> pixels_;
  bool playing_ = false;
  bool decoderDone_ = false;
  double time_ = 0, length_ = 0;
  int overlay_ = 0;
};

// The clip files of a folder by name; nothing for an unknown name (a name never becomes a path).
std::string FindClip(const std::string& videoDir, std::string_view name);

}  // namespace engine::render::video
