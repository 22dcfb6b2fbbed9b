#include <gtest/gtest.h>

#include <optional>

#include "devices/io/channels.h"

namespace pellora {
namespace {

using std::chrono::steady_clock;

TEST(ScreenUpdate, LongWorkShowsTheScreenOnceTheLastShowingIsAFewTenthsAgo) {
  struct Case {
    const char* what;
    steady_clock::duration sinceShown;
    int pieces;
    int shown;
    std::optional<steady_clock::duration> sinceKeyWait = std::nullopt;
  };
  const Case cases[] = {
      {"long ago, but the clock is looked at only every sixteenth piece", std::chrono::hours(1), 15,
       0},
      {"long ago", std::chrono::hours(1), 16, 1},
      {"long ago, shown once, then again only after the pause", std::chrono::hours(1), 64, 1},
      {"a tenth ago", std::chrono::milliseconds(100), 64, 0},
      {"half a second ago", std::chrono::milliseconds(500), 16, 1},
      // A key wait shows the whole screen: the work after the key starts a new pause.
      {"long ago, a key wait ended a tenth ago", std::chrono::hours(1), 64, 0,
       std::chrono::milliseconds(100)},
      {"long ago, a key wait ended half a second ago", std::chrono::hours(1), 16, 1,
       std::chrono::milliseconds(500)},
  };
  for (const Case& c : cases) {
    int shown = 0;
    ScreenUpdate screen;
    screen.show = [&shown] { ++shown; };
    screen.lastShown = steady_clock::now() - c.sinceShown;
    steady_clock::time_point keyWaitEnd{};
    if (c.sinceKeyWait) {
      keyWaitEnd = steady_clock::now() - *c.sinceKeyWait;
      screen.keyWaitEnd = &keyWaitEnd;
    }
    for (int piece = 0; piece < c.pieces; ++piece) screen.during();
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}

TEST(ScreenUpdate, NowShowsAtOnceAndWithoutAHookDoesNothing) {
  int shown = 0;
  ScreenUpdate screen;
  screen.now();  // no hook yet
  screen.show = [&shown] { ++shown; };
  screen.now();
  EXPECT_EQ(shown, 1);
  EXPECT_GE(screen.lastShown, steady_clock::now() - std::chrono::seconds(1));
}

}  // namespace
}  // namespace pellora
