#include "devices/spooler/printer_routes.h"

#include <string>

#include "devices/spooler/spooler.h"

namespace pellora {

PortRoute portRouteFor(const char* setting, std::string_view configuredDevice,
                       SpoolerFallback fallback) {
  const std::string_view given = setting == nullptr ? std::string_view() : setting;
  if (given.starts_with('/')) return PortRoute(std::string(given));
  if (!given.empty()) return PortRoute("", std::string(given));
  if (fallback == SpoolerFallback::DefaultQueue) {
    return PortRoute(std::string(configuredDevice), std::string());
  }
  return PortRoute(std::string(configuredDevice));
}

PortTarget portTargetOf(const PortRoute& route, bool deviceExists) {
  if (!route.queue) return PortTarget::Device;
  return !route.device.empty() && deviceExists ? PortTarget::Device : PortTarget::Spooler;
}

std::string spoolerPortName(std::string_view port, std::string_view queue) {
  const std::string where =
      queue.empty() ? std::string("the default printer") : "queue " + std::string(queue);
  return std::string(port) + " (" + where + ")";
}

}  // namespace pellora
