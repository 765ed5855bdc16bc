/*
 * Drives a VideoDecoder from a clock of unscaled time and copies each new picture into a texture,
 * which the overlay callback draws. Play opens the decoder and uploads the first picture; Update
 * advances the clock, then uploads, rewinds or finishes. The decoder exists only between a
 * successful Play and the Stop, Finish or OnDisable that ends it. Stop and OnDisable end playback
 * without running onEnd.
 */
#include "engine/render/video/VideoPlayer.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/video/VideoDecoder.h"

namespace engine::render::video {

// The match is exact, case included. If two files share a stem, such as intro.mp4 and intro.webm,
// the first one the directory iteration yields wins, and that order is unspecified.
std::string FindClip(const std::string& videoDir, std::string_view name) {
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_directory(videoDir, ec)) return {};
  for (auto& e : std::filesystem::directory_iterator(videoDir, ec))
    if (e.is_regular_file() && e.path().stem().string() == name) return e.path().string();
  return {};
}

// Defined here because the header only forward-declares VideoDecoder, and unique_ptr needs the
// complete type to destroy it.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Visit(FieldVisitor& v) {
  Field(v, "clip", clip);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "loop", loop);
  Field(v, "fullScreen", fullScreen);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
  playing_ = false;
  decoder_.reset();
  ShowOverlay(false);
}

void VideoPlayer::Play() {
  // Drops any earlier decoder, so the check of decoder_ below tells whether this clip opened.
  Stop();
  Engine* e = Engine::current();
  std::string path = e ? FindClip(e->DataPath("video"), clip) : std::string();
  std::string error;
  if (path.empty()) {
    Log::Warn("video: there is no clip named \"{}\"; it ends at once", clip);
  } else {
    decoder_ = VideoDecoder::Open(path, error);
    if (!decoder_) Log::Warn("video: clip \"{}\" cannot play ({}); it ends at once", clip, error);
  }
  if (!decoder_) {
    if (onEnd) onEnd(*this);
    return;
  }
  length_ = decoder_->duration();
  time_ = 0;
  decoderDone_ = false;
  playing_ = true;
  // A texture of the right size is kept, so holders of the shared pointer see the next clip too;
  // another size makes a new texture.
  if (!texture_ || texture_->width() != decoder_->width() || texture_->height() != decoder_->height()) {
    texture_ = std::make_shared<Texture2D>(decoder_->width(), decoder_->height(), Color::black());
    texture_->mipmaps = false;
    texture_->repeat = false;
  }
  if (decoder_->AdvanceTo(0, pixels_) == VideoDecoder::Result::NewFrame)
    texture_->SetPixels(decoder_->width(), decoder_->height(), pixels_);
  ShowOverlay(fullScreen);
}

void VideoPlayer::Stop() {
  playing_ = false;
  decoder_.reset();
  time_ = 0;
  ShowOverlay(false);
}

void VideoPlayer::Finish() {
  // State is cleared before onEnd runs, so a handler that calls Play does not have its new clip
  // torn down afterwards.
  playing_ = false;
  decoder_.reset();
  ShowOverlay(false);
  if (onEnd) onEnd(*this);
}

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  // Clips run on real time: a paused game does not freeze the intro.
  time_ += Time::unscaledDeltaTime();
  if (!decoderDone_) {
    auto r = decoder_->AdvanceTo(time_, pixels_);
    if (r == VideoDecoder::Result::NewFrame) texture_->SetPixels(decoder_->width(), decoder_->height(), pixels_);
    if (r == VideoDecoder::Result::Error) {
      Log::Warn("video: clip \"{}\" broke off while playing", clip);
      return Finish();
    }
    decoderDone_ = r == VideoDecoder::Result::End;
  }
  // The last picture stays until the clip's length has passed.
  if (decoderDone_ && time_ >= length_) {
    // A failed rewind falls through to Finish. With an unknown length of 0, this point is reached
    // in the same Update that sees End.
    if (loop && decoder_->Rewind()) {
      time_ = 0;
      decoderDone_ = false;
      return;
    }
    Finish();
  }
}

void VideoPlayer::ShowOverlay(bool on) {
  Renderer* r = Renderer::Get();
  if (!r) return;
  // An overlay_ of 0 means none is registered, so repeated calls change nothing. The callback
  // captures this and must be removed before the player is destroyed.
  if (overlay_ && !on) {
    r->RemoveOverlay(overlay_);
    overlay_ = 0;
  } else if (on && !overlay_) {
    // Above every canvas: an intro covers the whole screen.
    overlay_ = r->AddOverlay(1 << 20, [this](DrawList2D& list, Vector2Int screen) {
      float sw = static_cast<float>(screen.x), sh = static_cast<float>(screen.y);
      list.AddRect({0, 0, sw, sh}, Color::black());
      if (!texture_) return;
      // The smaller ratio fits the whole picture: 1920x1080 on a 1600x1200 screen scales by 0.833
      // to 1600x900, leaving bars of 150 above and below.
      float scale = std::min(sw / static_cast<float>(texture_->width()), sh / static_cast<float>(texture_->height()));
      float w = texture_->width() * scale, h = texture_->height() * scale;
      list.AddQuad({(sw - w) * 0.5f, (sh - h) * 0.5f, w, h}, {0, 0, 1, 1}, Color::white(), texture_);
    });
  }
}

}  // namespace engine::render::video
