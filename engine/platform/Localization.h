#pragma once
// The translation table: languages from data/localization/<code>.json, the current language, switching it
// and remembering the player's choice in a store of its own (deleting the game's stored settings does not
// touch it), and the device's language code.
//
// A language file: {"code": "en", "name": "English", "texts": {"Messages/TASK_COMPLETED": "...", "FIX": "..."}}.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore;

struct LanguageInfo {
  std::string code;  // two or three lower-case letters
  std::string name;  // the language's own name for itself
};

class Localization {
 public:
  struct Options {
    std::string folder;                        // the folder holding <code>.json
    std::unique_ptr<SettingsStore> choiceStore;  // remembers the player's choice; none: not remembered
    std::string deviceLanguage;                // the first start's language when available
    std::string forcedLanguage;                // a --language flag: this run only, not remembered
  };
  explicit Localization(Options options);
  ~Localization();

  // The text of `key` in the current language; a key it lacks gives the key itself (logged once in
  // development builds).
  std::string Translate(std::string_view key) const;
  bool HasTranslation(std::string_view key) const;

  const std::string& currentCode() const { return current_; }
  const std::vector<LanguageInfo>& languages() const { return list_; }
  bool IsAvailable(std::string_view code) const;
  // Switches and remembers; false (and nothing changes) for a language that is not available.
  bool SetLanguage(std::string_view code);
  const std::string& deviceLanguageCode() const { return device_; }

  // The language code from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "pl_PL.UTF-8" gives
  // "pl"); "en" when none names a language.
  static std::string DeviceLanguageFromEnvironment(
      const std::function<const char*(const char*)>& getenv = [](const char* n) { return std::getenv(n); });

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  void LoadFolder(const std::string& folder);
  bool LoadFile(const std::string& path, const std::string& code);
  void ChooseStartLanguage(const std::string& forced);

  std::vector<LanguageInfo> list_;
  std::map<std::string, Table, std::less<>> tables_;
  const Table* currentTable_ = nullptr;
  std::string current_;
  std::string device_;
  std::unique_ptr<SettingsStore> choiceStore_;
};

}  // namespace engine
