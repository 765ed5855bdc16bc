/*
 * Scans the pictures folder once into a map from authored name to picture, then answers requests
 * from that map alone. Pixels are not kept: they are read and decoded at each call to LoadPixels.
 * A name that is not found leads to the fallback picture, and a picture that cannot be read or
 * decoded leads to a generated checker, so callers get something to draw in both cases.
 */
#include "engine/platform/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsPictureFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

PicturePixels Checker() {
  // Magenta and black squares: plainly a missing picture, never mistaken for content.
  PicturePixels p;
  p.width = p.height = 8;
  p.rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Squares are four pixels wide: (0,0) gives 0 and is magenta, (4,0) gives 1 and is black,
      // (4,4) gives 2 and is magenta again.
      bool on = ((x / 4) + (y / 4)) % 2 == 0;
      uint8_t* px = &p.rgba[static_cast<size_t>((y * 8 + x) * 4)];
      px[0] = on ? 255 : 0;
      px[1] = 0;
      px[2] = on ? 255 : 0;
      px[3] = 255;
    }
  return p;
}

}  // namespace

Resources::Resources(std::string picturesFolder) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Links are not followed: the registry holds only what lies inside the folder.
  for (fs::recursive_directory_iterator it(picturesFolder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // is_regular_file looks through a link at its target, so links to files need the separate
    // is_symlink test.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsPictureFile(it->path())) files.push_back(it->path());
  }
  if (ec && fs::exists(picturesFolder)) Log::Error("pictures: the folder \"{}\" cannot be read: {}", picturesFolder, ec.message());
  // Sorting settles which of two files with the same name wins: "a.jpg" comes before "a.png", so
  // the JPEG is kept on every machine.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string name = file.lexically_relative(picturesFolder).replace_extension().generic_string();
    auto picture = std::make_shared<Picture>(Picture{name, file.string(), false});
    if (!pictures_.emplace(name, std::move(picture)).second)
      Log::Warn("pictures: \"{}\" is there twice; the first file is kept", name);
  }
  auto authored = pictures_.find("Fallback");
  if (authored != pictures_.end()) {
    // A separate object, so the copy marked as fallback does not change the one found under the
    // name "Fallback".
    fallback_ = std::make_shared<Picture>(Picture{authored->second->name, authored->second->path, true});
  } else {
    fallback_ = std::make_shared<Picture>(Picture{"", "", true});
  }
}

std::shared_ptr<const Picture> Resources::GetPicture(std::string_view name) const {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  Log::DevOnce("picture:" + std::string(name), "no picture named \"" + std::string(name) + "\"; the fallback is shown");
  return fallback_;
}

std::shared_ptr<const Picture> Resources::FlagPicture(std::string_view countryCode) const {
  if (countryCode.size() < 2 || countryCode.size() > 3) return fallback_;
  std::string name = "Flags/";
  for (char c : countryCode) {
    // Lowered by hand before the range test, so "PL" and "pl" both give "Flags/pl", while "p1"
    // gives the fallback.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return fallback_;
    name += c;
  }
  return GetPicture(name);
}

PicturePixels Resources::LoadPixels(const Picture& picture) {
  if (picture.path.empty()) return Checker();
  int w = 0, h = 0, channels = 0;
  FileRead read = ReadWholeFile(picture.path);
  if (!read.ok()) {
    Log::Error("pictures: {}; the checker is shown", read.error);
    return Checker();
  }
  // Asking for 4 channels makes the result RGBA whatever the file holds; `channels` receives the
  // file's own count and is not used for the size.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                                              static_cast<int>(read.bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("pictures: \"{}\" does not decode ({}); the checker is shown", picture.path, stbi_failure_reason());
    return Checker();
  }
  PicturePixels p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return p;
}

}  // namespace engine
