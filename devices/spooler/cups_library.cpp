#include "devices/spooler/cups_library.h"

#include <optional>

#include "devices/system/library_functions.h"

namespace pellora {
namespace {

std::optional<CupsLibrary> load() {
  // Kept open for the rest of the process: its calls may be in use until the end.
  void* library = ::dlopen(PELLORA_LIBCUPS, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  CupsLibrary cups;
  if (!allBound({
          bindFunction(library, "cupsGetNamedDest", cups.getNamedDest),
          bindFunction(library, "cupsGetOption", cups.getOption),
          bindFunction(library, "cupsFreeDests", cups.freeDests),
          bindFunction(library, "cupsServer", cups.server),
          bindFunction(library, "ippPort", cups.port),
          bindFunction(library, "cupsEncryption", cups.encryption),
          bindFunction(library, "httpConnect2", cups.connect),
          bindFunction(library, "httpClose", cups.close),
          bindFunction(library, "httpSetTimeout", cups.setTimeout),
          bindFunction(library, "cupsCopyDestInfo", cups.copyDestInfo),
          bindFunction(library, "cupsFreeDestInfo", cups.freeDestInfo),
          bindFunction(library, "cupsCreateDestJob", cups.createDestJob),
          bindFunction(library, "cupsStartDestDocument", cups.startDestDocument),
          bindFunction(library, "cupsWriteRequestData", cups.writeRequestData),
          bindFunction(library, "cupsFinishDestDocument", cups.finishDestDocument),
          bindFunction(library, "cupsCancelDestJob", cups.cancelDestJob),
          bindFunction(library, "cupsCloseDestJob", cups.closeDestJob),
          bindFunction(library, "cupsCheckDestSupported", cups.checkDestSupported),
          bindFunction(library, "cupsLastError", cups.lastError),
          bindFunction(library, "cupsLastErrorString", cups.lastErrorString),
          bindFunction(library, "cupsUser", cups.user),
          bindFunction(library, "ippNewRequest", cups.newRequest),
          bindFunction(library, "ippAddString", cups.addString),
          bindFunction(library, "ippAddInteger", cups.addInteger),
          bindFunction(library, "cupsDoRequest", cups.doRequest),
          bindFunction(library, "ippDelete", cups.deleteIpp),
      })) {
    return std::nullopt;
  }
  return cups;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  static const std::optional<CupsLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace pellora
