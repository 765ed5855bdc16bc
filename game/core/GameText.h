#pragma once
// Stateless text and number helpers: translation, placeholders, number formats, rounding and time texts.
// A leaf of the game core: the catalog records, the screens and the hub call it; it calls only the engine.
// The hub (GameManager) keeps each name as a forwarder.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/platform/DateTime.h"

class GameText {
 public:
  // The key's text in the current language; the key itself without a translation table.
  static std::string GetTranslateText(std::string_view key);
  static std::string GetTranslateItemDetailsText(std::string_view key, std::string_view value);
  // Every occurrence of a placeholder such as "<amount>" replaced.
  static std::string ReplacePlaceholder(std::string text, std::string_view placeholder, std::string_view value);
  // The text with its ASCII letters in capitals (titles, translation keys); other characters as they are.
  static std::string Upper(std::string_view text);

  // The number's text in a fixed-point format ("F0", "F1", "F2", ...), "." as the decimal point whatever
  // the machine's locale.
  static std::string FormatNumber(float value, std::string_view format);
  // Rounding: exact halves go to the even neighbour.
  static float RoundToDecimalPlaces(float value, int places);
  static engine::Vector2 RoundToTwoDecimalPlace(engine::Vector2 value);

  // Time and date.
  static int64_t CurrentTimestamp();
  static engine::CalendarTime UnixTimeStampToDateTime(double seconds);
  static std::string GetDateFromUnixTime(double seconds);
  static std::string ConvertSecondsToTime(float seconds);
  static std::string TournamentGetRemainingTime(int seconds);
  static std::string TournamentGetGoalTextByIndex(int goalIndex);
};
