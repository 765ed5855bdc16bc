/*
 * Loads language files from a folder, picks a start language and looks texts up by key. Some tests
 * read the game's real texts, so they also depend on a few of its translations; others write small
 * files of their own into a temporary folder. The start language is settled while the Localization
 * is built, from the forced language, the remembered choice and the device language in that order,
 * with English behind them. A test therefore has to prepare its files and stores before it calls
 * Make.
 */
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::Localization;
using engine::SettingsStore;

const std::string kGameFolder = std::string(FISHING_DATA_DIR) + "/localization";

// An empty choicePath leaves choiceStore unset, so that Localization has no store to read a choice
// from or write one to. The defaults describe an English device with no forced language.
Localization Make(const std::string& folder, const std::string& choicePath = "", std::string device = "en",
                  std::string forced = "") {
  Localization::Options o;
  o.folder = folder;
  if (!choicePath.empty()) o.choiceStore = std::make_unique<SettingsStore>(choicePath);
  o.deviceLanguage = std::move(device);
  o.forcedLanguage = std::move(forced);
  return Localization(std::move(o));
}

struct LocalizationTest : ::testing::Test {
  void SetUp() override { engine::Log::SetQuiet(true); }
  platformtest::TempDir dir;
};

TEST_F(LocalizationTest, TranslatesGroupedAndBareKeysAndGivesBackMissingOnes) {
  Localization loc = Make(kGameFolder);
  ASSERT_GE(loc.languages().size(), 2u);
  EXPECT_TRUE(loc.IsAvailable("en"));
  EXPECT_TRUE(loc.IsAvailable("pl"));
  EXPECT_EQ(loc.currentCode(), "en");
  EXPECT_EQ(loc.Translate("Messages/TASK_COMPLETED"), "Task completed");
  EXPECT_EQ(loc.Translate("FIX"), "Fix");
  // A missing key comes back whole, group included, so the screen shows which text is absent.
  EXPECT_EQ(loc.Translate("Messages/NO_SUCH_KEY"), "Messages/NO_SUCH_KEY");
  ASSERT_TRUE(loc.SetLanguage("pl"));
  EXPECT_EQ(loc.Translate("Messages/TASK_COMPLETED"), "Zadanie ukończone");
  EXPECT_EQ(loc.Translate("FIX"), "Napraw");
  // A refused switch leaves the current language in place: the next line still finds Polish, not
  // English.
  EXPECT_FALSE(loc.SetLanguage("xx"));
  EXPECT_EQ(loc.currentCode(), "pl");
}

// Collects log lines for a test. The log takes a plain function and an untyped pointer, so Sink is
// static and gets its object back through self.
struct Captured {
  std::vector<std::string> lines;
  static void Sink(void* self, std::string_view, std::string_view line) {
    static_cast<Captured*>(self)->lines.emplace_back(line);
  }
};

TEST_F(LocalizationTest, AMissingKeyIsLoggedOnceInDevelopmentBuilds) {
  Localization loc = Make(kGameFolder);
  Captured captured;
  // Capture starts after Make, so lines logged while loading are not collected. It has to end
  // before captured goes out of scope, because the log holds its address.
  engine::Log::SetCapture(&Captured::Sink, &captured);
  loc.Translate("Help/NEVER_WRITTEN");
  loc.Translate("Help/NEVER_WRITTEN");
  engine::Log::SetCapture(nullptr, nullptr);
  size_t expected = engine::Log::kDevelopment ? 1 : 0;
  size_t found = 0;
  // The comparison adds 1 for a line that names the key and 0 otherwise. Two lookups must give a
  // sum of 1 in a development build and 0 in others.
  for (auto& l : captured.lines) found += l.find("Help/NEVER_WRITTEN") != std::string::npos;
  EXPECT_EQ(found, expected);
}

TEST_F(LocalizationTest, TheChoiceIsRememberedApartFromTheGamesSettings) {
  std::string choice = dir / "language.db";
  {
    // The inner scope ends this object before the choice is read again, so the later result comes
    // from the file and not from memory.
    Localization loc = Make(kGameFolder, choice);
    ASSERT_TRUE(loc.SetLanguage("pl"));
  }
  // The game's reset deletes every key of its own store; the language store is another file.
  SettingsStore game(dir / "settings.db");
  game.SetString("PlayerData", "{}");
  game.DeleteAll();
  ASSERT_TRUE(game.Save());
  // The device says English here, so Polish can only come from the remembered choice.
  EXPECT_EQ(Make(kGameFolder, choice, "en").currentCode(), "pl");
}

TEST_F(LocalizationTest, TheStartLanguageComesFromTheFlagTheChoiceOrTheDevice) {
  struct Case {
    const char* remembered;
    const char* device;
    const char* forced;
    const char* expected;
  };
  const Case cases[] = {
      {"", "pl", "", "pl"},      // first start: the device's language
      {"", "de", "", "en"},      // a device language without a translation: English
      {"en", "pl", "", "en"},    // the player's choice wins over the device
      {"xx", "pl", "", "pl"},    // a remembered language that is gone
      {"en", "en", "pl", "pl"},  // the flag wins for the run
      {"pl", "en", "zz", "pl"},  // an unknown flag is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remembered) + "/" + c.device + "/" + c.forced);
    // A new folder per case keeps one case's remembered language from deciding the next one.
    platformtest::TempDir caseDir;
    std::string choice = caseDir / "language.db";
    if (*c.remembered) {
      SettingsStore s(choice);
      s.SetString("language", c.remembered);
      ASSERT_TRUE(s.Save());
    }
    Localization loc = Make(kGameFolder, choice, c.device, c.forced);
    EXPECT_EQ(loc.currentCode(), c.expected);
    // The flag is for this run only.
    EXPECT_EQ(SettingsStore(choice).GetString("language"), c.remembered);
  }
}

// Each rejected file fails in its own way: pl.json is cut off, de.json carries another code than
// its name, English.json has a code that is not accepted, and the texts in cs.json are a list. A
// bad entry costs less than a bad file: in en.json the number under B is dropped while A still
// loads.
TEST_F(LocalizationTest, BadLanguageFilesAreLeftOutAndTheRestLoad) {
  platformtest::WriteFile(dir / "loc/en.json", R"({"code":"en","name":"English","texts":{"A":"a","B":5,"C":"c"}})");
  platformtest::WriteFile(dir / "loc/pl.json", R"({"code":"pl","texts":)");
  platformtest::WriteFile(dir / "loc/de.json", R"({"code":"fr","texts":{"A":"x"}})");
  platformtest::WriteFile(dir / "loc/English.json", R"({"code":"English","texts":{}})");
  platformtest::WriteFile(dir / "loc/cs.json", R"({"code":"cs","texts":[]})");
  platformtest::WriteFile(dir / "loc/notes.txt", "not a language");
  // The device asks for Polish, whose file is broken, so the start also has to fall back to
  // English.
  Localization loc = Make(dir / "loc", "", "pl");
  ASSERT_EQ(loc.languages().size(), 1u);
  EXPECT_EQ(loc.languages()[0].code, "en");
  EXPECT_EQ(loc.languages()[0].name, "English");
  EXPECT_EQ(loc.currentCode(), "en");
  EXPECT_EQ(loc.Translate("A"), "a");
  EXPECT_EQ(loc.Translate("B"), "B");

  Localization none = Make(dir / "missing-folder");
  EXPECT_TRUE(none.languages().empty());
  EXPECT_EQ(none.Translate("FIX"), "FIX");
}

// English missing from the game's texts: the run goes on in what is there, and says so as an error.
TEST_F(LocalizationTest, AMissingEnglishFileIsAnError) {
  platformtest::WriteFile(dir / "loc/pl.json", R"({"code":"pl","texts":{"A":"a po polsku"}})");
  // The collector must exist before Make, since the error is logged during loading. Exactly one
  // line at info or above is expected, so an extra warning would fail the test too.
  platformtest::LogLines log;
  Localization loc = Make(dir / "loc", "", "en");
  EXPECT_EQ(loc.currentCode(), "pl");
  EXPECT_EQ(loc.Translate("A"), "a po polsku");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, "error");
  EXPECT_NE(log.lines[0].second.find("en.json"), std::string::npos) << log.lines[0].second;
}

// LANGUAGE comes before LANG and its first entry counts; LC_ALL also comes before LANG. A value
// such as C.UTF-8 names no language, so the search moves on and finds pl_PL. Country, encoding and
// @ suffix are cut off, and text that is no language code ends in English.
TEST_F(LocalizationTest, TheDeviceLanguageComesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  const Case cases[] = {
      {{{"LANG", "pl_PL.UTF-8"}}, "pl"},
      {{{"LANG", "de_DE@euro"}}, "de"},
      {{{"LANGUAGE", "pl:en"}, {"LANG", "en_US.UTF-8"}}, "pl"},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "pl_PL"}}, "fr"},
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", "pl_PL"}}, "pl"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "../../etc"}}, "en"},
      {{}, "en"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Localization::DeviceLanguageFromEnvironment(platformtest::EnvFrom(c.env)), c.expected);
  }
}

}  // namespace
