/*
 * Builds the texts players read: translations, filled placeholders, formatted numbers, dates and
 * time spans. Engine services are fetched on each call, so the translation table and the device
 * clock may be absent and have a fallback. The time and tournament texts take their unit letters
 * and phrases from GetTranslateText and so follow the current language.
 */
#include "game/core/GameText.h"

#include <chrono>
#include <cmath>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Format.h"
#include "engine/platform/Localization.h"

namespace {
// Pads only 0 to 9: 7 gives "07", 12 stays "12", and a negative number keeps its plain form.
std::string TwoDigits(int n) { return (n < 10 && n >= 0 ? "0" : "") + std::to_string(n); }
}  // namespace

std::string GameText::GetTranslateText(std::string_view key) {
  auto* table = engine::Service<engine::Localization>();
  if (!table) {
    engine::Log::DevOnce("game.translate", "no translation table: keys are shown as they are");
    return std::string(key);
  }
  // Both languages of the game run left to right, so the text needs no reordering for display.
  return table->Translate(key);
}

std::string GameText::GetTranslateItemDetailsText(std::string_view key, std::string_view value) {
  return GetTranslateText(key) + ": <color=#FFA800>" + std::string(value) + "</color>";
}

std::string GameText::Upper(std::string_view text) {
  std::string upper(text);
  // The explicit range keeps the result independent of the locale and leaves the bytes of
  // multi-byte UTF-8 characters alone.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string GameText::ReplacePlaceholder(std::string text, std::string_view placeholder, std::string_view value) {
  // An empty placeholder would be found at every position, and the loop below would never end.
  if (placeholder.empty()) return text;
  // The search resumes behind the inserted value, so a value that itself contains the placeholder
  // is not replaced again.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

std::string GameText::FormatNumber(float value, std::string_view format) {
  return engine::Format::WithFormat(value, format);
}

// ---------------------------------------------------------------------------------------------------------
// Rounding

float GameText::RoundToDecimalPlaces(float value, int places) {
  return engine::Format::RoundToDecimalPlaces(value, places);
}

engine::Vector2 GameText::RoundToTwoDecimalPlace(engine::Vector2 value) {
  return {RoundToDecimalPlaces(value.x, 2), RoundToDecimalPlaces(value.y, 2)};
}

// ---------------------------------------------------------------------------------------------------------
// Time and date

int64_t GameText::CurrentTimestamp() {
  // The device's clock has priority; the system clock serves only when there is no device service.
  if (auto* device = engine::Service<engine::Device>()) return device->UtcNowSeconds();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The plain conversion to the zone's time at that instant, daylight-saving time included.
engine::CalendarTime GameText::UnixTimeStampToDateTime(double seconds) { return engine::DateTime::ToLocal(seconds); }

std::string GameText::GetDateFromUnixTime(double seconds) {
  engine::CalendarTime d = UnixTimeStampToDateTime(seconds);
  return std::to_string(d.day) + " / " + std::to_string(d.month) + " / " + std::to_string(d.year) + ", " +
         std::to_string(d.hour) + ":" + std::to_string(d.minute);
}

std::string GameText::ConvertSecondsToTime(float seconds) {
  // A time span keeps whole milliseconds; its parts are whole hours of the day, minutes and seconds.
  double ms = std::round(static_cast<double>(seconds) * 1000.0);
  // Converting a NaN or an infinity to an integer is undefined, so such a span counts as 0.
  if (!std::isfinite(ms)) ms = 0;
  // Rounding to milliseconds came first, so 59.9996 becomes 60000 ms and reads as one minute, not
  // 59 seconds. For 3725.4 the total is 3725, which splits into 1 hour, 2 minutes and 5 seconds.
  auto total = static_cast<int64_t>(ms / 1000.0);
  int64_t hours = (total / 3600) % 24, minutes = (total / 60) % 60, secs = total % 60;
  return std::to_string(hours) + GetTranslateText("HOURS_SHORT_H") + " " + std::to_string(minutes) +
         GetTranslateText("MINUTES_SHORT_M") + " " + std::to_string(secs) + GetTranslateText("SECONDS_SHORT_S");
}

std::string GameText::TournamentGetRemainingTime(int seconds) {
  engine::Log::Info("seconds: {}", seconds);
  // Only a negative time counts as done; exactly 0 still falls into the "less than a minute" text
  // below.
  if (seconds < 0) return GetTranslateText("Tournaments/TOURNAMENT_DONE");
  if (seconds < 60) return "<" + GetTranslateText("MINUTES_SHORT_M");
  // Seconds are cut off, not rounded: 5459 gives 01 hours and 30 minutes.
  int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60;
  return TwoDigits(hours) + GetTranslateText("HOURS_SHORT_H") + " " + TwoDigits(minutes) + GetTranslateText("MINUTES_SHORT_M");
}

std::string GameText::TournamentGetGoalTextByIndex(int goalIndex) {
  switch (goalIndex) {
    case 0: return GetTranslateText("Tournaments/MOST_FISH");
    case 1: return GetTranslateText("Tournaments/MOST_WEIGHT_FISH");
    case 2: return GetTranslateText("Tournaments/BIGGEST_FISH");
    // An index outside 0 to 2 gives an empty text without a log line.
    default: return "";
  }
}

