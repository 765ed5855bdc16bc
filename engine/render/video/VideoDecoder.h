#pragma once
// Decodes a video file's picture (FFmpeg: libavformat, libavcodec, libswscale) frame by frame into RGBA,
// bottom row first, as textures take it. Sound tracks are ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render::video {

class VideoDecoder {
 public:
  enum class Result { NewFrame, SameFrame, End, Error };

  // Nothing, with the reason, for a missing file or one without a picture that can be decoded.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int width() const;
  int height() const;
  // Seconds; 0 when the file does not say.
  double duration() const;

  // Decodes up to `seconds` from the start and leaves the latest frame shown by then in `rgba`
  // (width * height * 4 bytes). End once the last frame has been handed out.
  Result AdvanceTo(double seconds, std::vector<uint8_t>& rgba);
  // Back to the start (for looping); false when the file cannot seek.
  bool Rewind();

 private:
  VideoDecoder();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render::video
