#include "devices/spooler/printer_routes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pellora {
namespace {

struct RouteCase {
  const char* setting;
  SpoolerFallback fallback;
  std::string device;
  std::optional<std::string> queue;
};

TEST(PrinterRoutes, SettingOrConfiguredDevice) {
  const RouteCase cases[] = {
      {"/dev/usb/lp0", SpoolerFallback::DefaultQueue, "/dev/usb/lp0", std::nullopt},
      {"/dev/usb/lp1", SpoolerFallback::None, "/dev/usb/lp1", std::nullopt},
      {"Office_Laser", SpoolerFallback::DefaultQueue, "", "Office_Laser"},
      {"Office_Laser", SpoolerFallback::None, "", "Office_Laser"},
      {"dev/lp0", SpoolerFallback::None, "", "dev/lp0"},  // not a path: a queue of that name
      {nullptr, SpoolerFallback::DefaultQueue, "/dev/lp0", ""},
      {"", SpoolerFallback::DefaultQueue, "/dev/lp0", ""},
      {nullptr, SpoolerFallback::None, "/dev/lp0", std::nullopt},
      {"", SpoolerFallback::None, "/dev/lp0", std::nullopt},
  };
  for (const RouteCase& c : cases) {
    const PortRoute route = portRouteFor(c.setting, "/dev/lp0", c.fallback);
    const std::string shown = c.setting == nullptr ? "(unset)" : c.setting;
    EXPECT_EQ(route.device, c.device) << shown;
    EXPECT_EQ(route.queue, c.queue) << shown;
  }
}

struct TargetCase {
  PortRoute route;
  bool deviceExists;
  PortTarget target;
};

TEST(PrinterRoutes, TheSpoolerWhereThereIsNoDevice) {
  const TargetCase cases[] = {
      {PortRoute("/dev/lp0"), true, PortTarget::Device},
      {PortRoute("/dev/lp0"), false, PortTarget::Device},  // and "Device unavailable"
      {PortRoute("/dev/lp0", ""), true, PortTarget::Device},
      {PortRoute("/dev/lp0", ""), false, PortTarget::Spooler},
      {PortRoute("", "Office_Laser"), false, PortTarget::Spooler},
      {PortRoute(""), false, PortTarget::Device},
  };
  for (const TargetCase& c : cases) {
    EXPECT_EQ(portTargetOf(c.route, c.deviceExists), c.target)
        << c.route.device << " " << c.route.queue.value_or("(no queue)") << " " << c.deviceExists;
  }
}

}  // namespace
}  // namespace pellora
