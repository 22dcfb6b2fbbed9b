#pragma once
// Where each printer port goes: a device written to byte by byte, or a queue of the system's
// print spooler that takes the exam as one job.

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

struct PortRoute {
  PortRoute() = default;
  // A device path alone, the port as it has always been (implicit, as a path is what a port
  // was given before it could also go to the spooler).
  PortRoute(std::string devicePath) : device(std::move(devicePath)) {}
  PortRoute(const char* devicePath) : device(devicePath) {}
  PortRoute(std::string devicePath, std::optional<std::string> spoolerQueue)
      : device(std::move(devicePath)), queue(std::move(spoolerQueue)) {}

  std::string device;  // "" for none
  // A queue of the spooler, "" for its default destination: taken when there is no device
  // path, or when the device does not exist on this machine.
  std::optional<std::string> queue;
};

enum class SpoolerFallback { None, DefaultQueue };

// The route of a port from its setting (the environment's value, nullptr when unset) and the
// device it has when the setting says nothing. A setting that begins with "/" is a device path;
// any other non-empty one names a queue. An empty setting counts as unset, as shells make it
// easy to leave a variable empty that was meant to be cleared.
PortRoute portRouteFor(const char* setting, std::string_view configuredDevice,
                       SpoolerFallback fallback);

// What an open of the port goes to, given whether the route's device exists.
enum class PortTarget { Device, Spooler };
PortTarget portTargetOf(const PortRoute& route, bool deviceExists);

}  // namespace pellora
