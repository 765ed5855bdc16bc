/*
 * Puts one Device in front of an exchangeable backend. The constructor settles the clocks, asks
 * the backend for the model and loads or makes the id; later calls apply the rules, such as the
 * vibration gap and the link check, before the backend is reached. The desktop backend works
 * through SDL, a firmware file and xdg-open. It remembers the screen wish and relies on Refresh,
 * called from EndFrame, to carry it out once video is running.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; it hands our own environment on to the link
// opener.
extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t kIdLength = 32;

// Accepts exactly what MakeId produces, lower-case hex of full length, so a cut or altered file
// counts as damaged.
bool IsValidId(std::string_view id) {
  return id.size() == kIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string MakeId() {
  // The machine's entropy, not the game's seeded random source: two devices must never share an id.
  std::random_device entropy;
  static const char* hex = "0123456789abcdef";
  std::string id;
  // Each draw gives one hex digit, or 4 bits, so the 32 digits hold 128 bits.
  for (size_t i = 0; i < kIdLength; ++i) id += hex[entropy() % 16];
  return id;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

class DesktopDeviceBackend final : public DeviceBackend {
 public:
  std::string Model() override {
    // The firmware's text is trimmed because a lone line break must count as no name; then the
    // system and machine names serve, such as "Linux x86_64".
    std::string product = Trim(ReadWholeFile("/sys/devices/virtual/dmi/id/product_name").bytes);
    if (!product.empty()) return product;
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "Desktop";
  }
  void Vibrate() override { Log::Dev("vibration (a desktop has no motor)"); }
  void SetKeepScreenAwake(bool awake) override {
    wanted_ = awake;
    Refresh();
  }
  void Refresh() override {
    // The window is made by another service, maybe later than the wish; apply once the video is up.
    if (applied_ == wanted_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (wanted_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    // Remembering what was applied keeps the per-frame Refresh from calling SDL again until the
    // wish changes.
    applied_ = wanted_;
  }
  bool OpenUrl(const std::string& url) override {
    // No shell: the link goes to xdg-open as one argument.
    std::string program = "xdg-open";
    // The argument list needs writable pointers, hence the local string and the cast. It must end
    // with a null pointer.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      Log::Error("the link could not be opened: xdg-open is not available");
      return false;
    }
    // Reap it when it ends, without waiting for the browser.
    reaped_.push_back(pid);
    Reap();
    // True means only that xdg-open was started, not that a page appeared.
    return true;
  }
  ~DesktopDeviceBackend() override { Reap(); }

 private:
  void Reap() {
    // With WNOHANG, waitpid gives 0 while the child still runs. Its pid means it has ended and an
    // error means there is nothing to wait for, so both leave the list. Without this, ended
    // children would stay as zombies.
    std::erase_if(reaped_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  }
  bool wanted_ = false;
  bool applied_ = false;
  std::vector<pid_t> reaped_;
};

}  // namespace

std::unique_ptr<DeviceBackend> MakeDesktopDeviceBackend() { return std::make_unique<DesktopDeviceBackend>(); }

// A null backend becomes the headless one. Clocks passed in Options are borrowed and must outlive
// the Device; the own... members are filled only for those not given.
Device::Device(Options options, std::unique_ptr<DeviceBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessDeviceBackend>()),
      wallClock_(options.wallClock),
      realClock_(options.realClock),
      version_(std::move(options.applicationVersion)) {
  if (!wallClock_) {
    ownWallClock_ = std::make_unique<SystemWallClock>();
    wallClock_ = ownWallClock_.get();
  }
  if (!realClock_) {
    ownRealClock_ = std::make_unique<SteadyClock>();
    realClock_ = ownRealClock_.get();
  }
  model_ = backend_->Model();
  LoadOrMakeId(options.idFile);
}

void Device::LoadOrMakeId(const std::string& idFile) {
  if (idFile.empty()) {
    uniqueId_ = MakeId();
    return;
  }
  FileRead read = ReadWholeFile(idFile);
  std::string stored = Trim(read.bytes);
  if (IsValidId(stored)) {
    uniqueId_ = stored;
    return;
  }
  // Set before anything is written, so each failure below still leaves a usable id for this run.
  uniqueId_ = MakeId();
  if (!read.ok() && !read.missing) {
    // Something is in the way (a folder, a file we may not read): writing over it could replace an id
    // that is only out of reach for now, so this one lasts for the run.
    Log::Warn("device: {}; a new id is used for this run only", read.error);
    return;
  }
  if (!stored.empty()) Log::Warn("device: the stored id in \"{}\" is damaged; a new one is made", idFile);
  // Written beside, then moved over: a crash never leaves half an id.
  std::error_code ec;
  // An error here is not reported by itself; if the folder is really lacking, opening the stream
  // below fails and logs it.
  fs::create_directories(fs::path(idFile).parent_path(), ec);
  std::string temp = idFile + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << uniqueId_ << '\n';
    // Flushing brings a write error, such as a full disk, to light before the check. The inner
    // block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      Log::Error("device: the id cannot be kept in \"{}\"; a new one will be made next run", idFile);
      return;
    }
  }
  fs::rename(temp, idFile, ec);
  if (ec) Log::Error("device: the id cannot be kept in \"{}\": {}", idFile, ec.message());
}

void Device::Vibrate() {
  double now = realClock_->Seconds();
  // A dropped call does not move lastVibration_, so a steady stream cannot hold vibration off: of
  // calls at 0, 0.06 and 0.12 s, the first and third get through. The huge negative start value
  // lets the first call pass.
  if (now - lastVibration_ < kVibrationGapSeconds) return;
  lastVibration_ = now;
  backend_->Vibrate();
}

void Device::SetKeepScreenAwake(bool awake) {
  keepAwake_ = awake;
  backend_->SetKeepScreenAwake(awake);
}

bool Device::IsOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(colon + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
  char hostStart = rest[2];
  if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warn("device: refused to open \"{}\": only http and https links are opened", url);
    return false;
  }
  return backend_->OpenUrl(std::string(url));
}

double Device::UtcNow() const { return wallClock_->UnixSeconds(); }

// Floor keeps times before 1970 in step with DateTime: -0.5 becomes -1, not 0.
int64_t Device::UtcNowSeconds() const { return static_cast<int64_t>(std::floor(wallClock_->UnixSeconds())); }

}  // namespace engine
