#pragma once
// The system's print spooler, when the program is built with its library (libcups).

#include <memory>

#include "devices/spooler/spooler.h"

namespace pellora {

// The spooler of this machine (CUPS_SERVER and the user's defaults decide which); nullptr when
// the program was built without the spooler's library.
std::unique_ptr<Spooler> systemSpooler();

}  // namespace pellora
