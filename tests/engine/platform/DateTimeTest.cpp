#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace {

using engine::DateTime;

// Sets the machine's zone for one test and puts the old one back.
struct ZoneScope {
  std::optional<std::string> old;
  explicit ZoneScope(const char* zone) {
    if (const char* tz = std::getenv("TZ")) old = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old) setenv("TZ", old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

TEST(DateTimeTest, LocalTimeFollowsTheMachinesZoneAndItsSummerTime) {
  // Central European rules, written out so no zone files are needed.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    double unixSeconds;
    const char* text;
    int offset;
    bool summer;
  };
  const Case cases[] = {
      {1709799900.0, "03/07/2024 09:25:00", 3600, false},   // winter
      {1718096707.9, "06/11/2024 11:05:07", 7200, true},    // summer, fraction dropped
      {1711846799.0, "03/31/2024 01:59:59", 3600, false},   // the second before the clocks go forward
      {1711846800.0, "03/31/2024 03:00:00", 7200, true},
      {-1.5, "01/01/1970 00:59:58", 3600, false},           // before 1970, towards the past
  };
  for (const Case& c : cases) {
    auto t = DateTime::ToLocal(c.unixSeconds);
    EXPECT_EQ(DateTime::GeneralText(t), c.text) << c.unixSeconds;
    EXPECT_EQ(t.utcOffsetSeconds, c.offset) << c.unixSeconds;
    EXPECT_EQ(t.daylightSaving, c.summer) << c.unixSeconds;
  }
  auto utc = DateTime::ToUtc(1718096707.0);
  EXPECT_EQ(DateTime::GeneralText(utc), "06/11/2024 09:05:07");
  EXPECT_EQ(utc.dayOfWeek, 2);
}

TEST(DateTimeTest, OutOfRangeTimesShowTheEpoch) {
  engine::Log::SetQuiet(true);
  ZoneScope zone("UTC0");
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e18})
    EXPECT_EQ(DateTime::GeneralText(DateTime::ToLocal(bad)), "01/01/1970 00:00:00") << bad;
}

}  // namespace
