// Built without the spooler's library: the printer ports are device paths only.

#include "devices/spooler/system_spooler.h"

namespace pellora {

std::unique_ptr<Spooler> systemSpooler() {
  return nullptr;
}

}  // namespace pellora
