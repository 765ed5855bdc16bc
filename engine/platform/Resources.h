#pragma once
// Pictures by authored name. The registry is what the content folder holds (pictures/Flags/pl.png is
// "Flags/pl"), read once at start; a name is only ever looked up in it, never turned into a path, and any
// name it lacks gives the fallback picture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  std::string name;   // the authored name; "" for the built-in fallback
  std::string path;   // the file inside the content folder; "" for the built-in fallback
  bool fallback = false;
};

struct PicturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

class Resources {
 public:
  // Reads the registry from `picturesFolder` (PNG and JPEG files, in sub-folders too). An authored picture
  // named "Fallback" serves as the fallback; without one a built-in checker does.
  explicit Resources(std::string picturesFolder);

  std::shared_ptr<const Picture> GetPicture(std::string_view name) const;
  // "Flags/" + the lower-case country code; a code that is not two or three letters a to z (either case)
  // gives the fallback.
  std::shared_ptr<const Picture> FlagPicture(std::string_view countryCode) const;
  const std::shared_ptr<const Picture>& fallback() const { return fallback_; }
  bool Contains(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }
  size_t pictureCount() const { return pictures_.size(); }

  // Decodes a picture as RGBA; a file that does not decode gives the built-in checker and a log line.
  static PicturePixels LoadPixels(const Picture& picture);

 private:
  std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
  std::shared_ptr<const Picture> fallback_;
};

}  // namespace engine
