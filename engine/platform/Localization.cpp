/*
 * Builds one text table per language file at construction, picks a start language from those that
 * loaded, and answers lookups from that single table. Loading must come before choosing, because
 * only loaded codes can be chosen. The language list and the tables are filled together and hold
 * the same codes. The current table is a pointer into the tables, so they must not be cleared or
 * rebuilt while it is in use.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kChoiceKey = "language";

// A plain byte test: "en" passes, while "EN", "pl_PL" and "e" do not, so loaded codes are
// lower-case.
bool IsLanguageCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  return std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// "pl_PL.UTF-8@euro" gives "pl"; "C", "POSIX" and anything else that names no language give "".
std::string CodeFromLocaleName(std::string_view name) {
  size_t n = 0;
  while (n < name.size() && std::isalpha(static_cast<unsigned char>(name[n]))) ++n;
  // "C" has one letter and "POSIX" five, so their length alone rules them out.
  if (n < 2 || n > 3) return "";
  // The letters must stop at a separator or at the end of the text: "pl_PL" goes on, "pl1" gives
  // "".
  if (n < name.size() && name[n] != '_' && name[n] != '.' && name[n] != '@' && name[n] != '-') return "";
  std::string code(name.substr(0, n));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace

Localization::Localization(Options options)
    : device_(options.deviceLanguage), choiceStore_(std::move(options.choiceStore)) {
  LoadFolder(options.folder);
  ChooseStartLanguage(options.forcedLanguage);
  // English is every other language's fallback; without it a player meant to read English reads another
  // language.
  if (!list_.empty() && !IsAvailable("en"))
    Log::Error("translations: the English texts (en.json) are missing from \"{}\"; the texts are in \"{}\"",
               options.folder, current_);
}

// Defined here, where SettingsStore is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Localization::~Localization() = default;

void Localization::LoadFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::pair<std::string, std::string>> files;  // code, path
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
    std::string code = p.stem().string();
    if (!IsLanguageCode(code)) {
      Log::Warn("translations: \"{}\" is not named after a language code (two or three letters a to z); skipped",
                p.string());
      continue;
    }
    files.emplace_back(code, p.string());
  }
  if (ec) Log::Error("translations: the folder \"{}\" cannot be read: {}", folder, ec.message());
  // A directory lists its files in no fixed order. Sorting fixes the order of list_, whose first
  // entry is the start language when nothing better is available.
  std::sort(files.begin(), files.end());
  for (auto& [code, path] : files) LoadFile(path, code);
  if (list_.empty()) Log::Error("translations: no language in \"{}\"; keys are shown as they are", folder);
}

// Each check that can refuse the file comes before list_ and tables_ are touched, so a refused
// file leaves no trace in either.
bool Localization::LoadFile(const std::string& path, const std::string& code) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    Log::Error("translations: {}; the language is left out", read.error);
    return false;
  }
  auto json = ParseJson(read.bytes);
  if (!json || !json->is_object()) {
    Log::Error("translations: \"{}\" is not a JSON object; the language is left out", path);
    return false;
  }
  auto codeIt = json->find("code");
  if (codeIt == json->end() || !codeIt->is_string() || codeIt->get<std::string>() != code) {
    Log::Error("translations: \"{}\" does not give \"code\": \"{}\"; the language is left out", path, code);
    return false;
  }
  auto textsIt = json->find("texts");
  if (textsIt == json->end() || !textsIt->is_object()) {
    Log::Error("translations: \"{}\" has no \"texts\" object; the language is left out", path);
    return false;
  }
  Table table;
  for (auto it = textsIt->begin(); it != textsIt->end(); ++it) {
    if (!it->is_string()) {
      Log::Warn("translations: \"{}\": the text of \"{}\" is not a string; left out", path, it.key());
      continue;
    }
    table.emplace(it.key(), it->get<std::string>());
  }
  // The code stands in as the name when the file gives none.
  LanguageInfo info{code, code};
  if (auto nameIt = json->find("name"); nameIt != json->end() && nameIt->is_string()) info.name = nameIt->get<std::string>();
  list_.push_back(std::move(info));
  tables_.emplace(code, std::move(table));
  return true;
}

// The first available of forced, remembered, device and "en" wins. With "en" and "de" loaded,
// nothing forced, "pl" remembered and "de" as the device's language, it warns about "pl" and
// starts in "de". Nothing is written to the store, so a forced language lasts for this run only.
void Localization::ChooseStartLanguage(const std::string& forced) {
  std::string remembered = choiceStore_ ? choiceStore_->GetString(kChoiceKey, "") : "";
  if (!forced.empty() && !IsAvailable(forced))
    Log::Warn("translations: the language \"{}\" asked for is not available", forced);
  if (!remembered.empty() && !IsAvailable(remembered))
    Log::Warn("translations: the remembered language \"{}\" is no longer available", remembered);
  for (const std::string& candidate : {forced, remembered, device_, std::string("en")}) {
    if (!IsAvailable(candidate)) continue;
    current_ = candidate;
    currentTable_ = &tables_.find(candidate)->second;
    return;
  }
  // With no language loaded, currentTable_ stays null and Translate returns its keys.
  if (!list_.empty()) {
    current_ = list_.front().code;
    currentTable_ = &tables_.find(current_)->second;
  }
}

bool Localization::IsAvailable(std::string_view code) const { return tables_.find(code) != tables_.end(); }

std::string Localization::Translate(std::string_view key) const {
  if (currentTable_) {
    auto it = currentTable_->find(key);
    if (it != currentTable_->end()) return it->second;
  }
  if constexpr (Log::kDevelopment) {
    std::string k(key);
    // The language is part of the once-only key, so a text missing in two languages is reported
    // for each.
    Log::DevOnce("translation:" + current_ + ":" + k, "no translation of \"" + k + "\" in \"" + current_ + "\"");
  }
  return std::string(key);
}

bool Localization::HasTranslation(std::string_view key) const {
  return currentTable_ && currentTable_->find(key) != currentTable_->end();
}

bool Localization::SetLanguage(std::string_view code) {
  auto it = tables_.find(code);
  if (it == tables_.end()) {
    Log::Warn("translations: \"{}\" is not an available language; the language stays \"{}\"", code, current_);
    return false;
  }
  current_ = it->first;
  currentTable_ = &it->second;
  // The switch is already made, so a failed save costs only the memory of it and the result is
  // still true.
  if (choiceStore_) {
    choiceStore_->SetString(kChoiceKey, current_);
    if (!choiceStore_->Save()) Log::Warn("translations: the choice of \"{}\" could not be remembered", current_);
  }
  return true;
}

std::string Localization::DeviceLanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  // A variable that names no language is passed over, not taken as an answer: LC_ALL=C with
  // LANG=pl_PL.UTF-8 gives "pl".
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(variable);
    if (!value || !*value) continue;
    std::string_view v(value);
    // LANGUAGE is a list in order of preference: "pl:en".
    if (std::string_view(variable) == "LANGUAGE") v = v.substr(0, v.find(':'));
    std::string code = CodeFromLocaleName(v);
    if (!code.empty()) return code;
  }
  return "en";
}

}  // namespace engine
