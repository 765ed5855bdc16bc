/*
 * Turns WAV bytes into interleaved 16-bit samples. LoadWav reads the file and derives the clip
 * name, then ParseWav walks the chunks, noting the format and the range of the sample data.
 * Conversion starts only after the walk, so those two chunks may come in either order. A failure
 * returns null and leaves the reason in the error string.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FileReader.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

float AudioClip::length() const {
  // A rate of zero or less gives length 0 instead of dividing by it; 44100 frames at 22050 Hz give
  // 2 seconds.
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate_) : 0.0f;
}

namespace {
uint32_t U32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  // Built byte by byte, so neither alignment nor the host's byte order matters. The top byte is
  // widened to unsigned first, because 128 or more shifted by 24 does not fit a signed int.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t U16(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    error = read.error;
    return nullptr;
  }
  const std::string& bytes = read.bytes;
  // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole path is taken.
  // "a/b.c.wav" ends up as "b.c".
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return ParseWav(bytes, name, error);
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string_view bytes, std::string name, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(pos, 4);
    uint32_t size = U32(bytes.data() + pos + 4);
    size_t body = pos + 8;
    // A chunk that claims more than the file holds is cut to what is there (some writers leave it unset).
    size_t avail = std::min<size_t>(size, bytes.size() - body);
    if (id == "fmt ") {
      if (avail < 16) {
        error = "format chunk too short";
        return nullptr;
      }
      format = U16(bytes.data() + body);
      channels = U16(bytes.data() + body + 2);
      rate = U32(bytes.data() + body + 4);
      bits = U16(bytes.data() + body + 14);
      if (format == 0xFFFE && avail >= 26) format = U16(bytes.data() + body + 24);  // extensible: sub-format
      haveFormat = true;
    } else if (id == "data") {
      data = bytes.substr(body, avail);
      haveData = true;
    }
    // Chunks are padded to an even length: a 5-byte body at offset 20 puts the next header at 26.
    pos = body + avail + (avail & 1);
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
  }
  bool pcm = format == 1 && (bits == 8 || bits == 16);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return nullptr;
  }
  if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
    error = "unsupported channel count or sample rate";
    return nullptr;
  }
  size_t bytesPerSample = bits / 8;
  size_t count = data.size() / bytesPerSample;
  // Drops an incomplete last frame, so 7 stereo samples become 6.
  count -= count % channels;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const char* p = data.data() + i * bytesPerSample;
    if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<unsigned char>(*p)) - 128) * 256);
    } else if (bits == 16) {
      samples[i] = static_cast<int16_t>(U16(p));
    } else {
      float f;
      uint32_t u = U32(p);
      std::memcpy(&f, &u, 4);
      // NaN would pass through the clamp and has no meaningful rounding, so it becomes silence, as
      // do infinities.
      if (!std::isfinite(f)) f = 0;
      samples[i] = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
  }
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

}  // namespace engine::audio
