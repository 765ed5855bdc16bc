#pragma once
// Wall-clock time: now in Unix seconds from an injectable clock, and dates in UTC or the machine's zone.
#include <cstdint>
#include <string>

namespace engine {

// The calendar time. The game asks the device for it (Device::UtcNowSeconds); tests set it by hand.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double UnixSeconds() = 0;
};

class SystemWallClock final : public WallClock {
 public:
  double UnixSeconds() override;
};

class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(double unixSeconds = 0) : now_(unixSeconds) {}
  double UnixSeconds() override { return now_; }
  void Set(double unixSeconds) { now_ = unixSeconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};

struct CalendarTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
  int dayOfWeek = 4;          // 0 Sunday .. 6 Saturday
  int utcOffsetSeconds = 0;   // local minus UTC
  bool daylightSaving = false;
};

class DateTime {
 public:
  // Unix seconds (fractions dropped towards the past) in UTC or in the machine's time zone (TZ and the
  // system's zone files). A time that is not finite or lies beyond the year 9999 gives 1970-01-01 00:00 UTC
  // and a log line.
  static CalendarTime ToUtc(double unixSeconds);
  static CalendarTime ToLocal(double unixSeconds);
  // The fixed-culture general text: "MM/dd/yyyy HH:mm:ss" ("06/11/2024 09:05:07").
  static std::string GeneralText(const CalendarTime& t);
};

}  // namespace engine
