/*
 * Turns Unix seconds into calendar fields, in UTC or in the machine's zone, and prints such fields
 * as text. Both conversions pass the number through ToTimeT, which checks the range and drops the
 * fraction, then through the C library's reentrant gmtime_r or localtime_r, and last through
 * FromTm, which undoes the offsets of std::tm.
 */
#include "engine/platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

double SystemWallClock::UnixSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

// 9999-12-31 23:59:59 UTC.
constexpr double kLatest = 253402300799.0;

bool ToTimeT(double unixSeconds, std::time_t& out) {
  if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > kLatest) {
    Log::Warn("a date of {} Unix seconds is out of range; 1970-01-01 is shown", unixSeconds);
    out = 0;
    return false;
  }
  // A plain cast would cut towards zero; floor makes -0.5 into -1, so it shows as 23:59:59 on
  // 1969-12-31.
  out = static_cast<std::time_t>(std::floor(unixSeconds));
  return true;
}

CalendarTime FromTm(const std::tm& tm) {
  CalendarTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.dayOfWeek = tm.tm_wday;
  t.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
  t.daylightSaving = tm.tm_isdst > 0;
  return t;
}

}  // namespace

CalendarTime DateTime::ToUtc(double unixSeconds) {
  std::time_t t;
  // The result can be ignored, since a refused time has already set t to 0, which is the fallback
  // date.
  ToTimeT(unixSeconds, t);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return {};
  return FromTm(tm);
}

CalendarTime DateTime::ToLocal(double unixSeconds) {
  std::time_t t;
  // The fallback goes through UTC because second 0 in a zone west of Greenwich would show as
  // 1969-12-31.
  if (!ToTimeT(unixSeconds, t)) return ToUtc(0);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return ToUtc(0);
  return FromTm(tm);
}

std::string DateTime::GeneralText(const CalendarTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return buf;
}

}  // namespace engine
