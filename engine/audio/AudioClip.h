#pragma once
// Sound data in memory: 16-bit samples, one or two channels, from a WAV file or synthesised from a recipe.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Interleaved when there are two channels.
  const std::vector<int16_t>& samples() const { return samples_; }
  size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
  // Seconds at pitch 1.
  float length() const;

  // Reads a RIFF WAVE file: PCM 8 or 16 bit, or 32-bit float, mono or stereo. Nothing, with the reason in
  // `error`, for anything else or a damaged file.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
  static std::shared_ptr<AudioClip> ParseWav(std::string_view bytes, std::string name, std::string& error);

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

}  // namespace engine::audio
