#pragma once
// libcups, loaded the first time a port goes to the spooler. Linked in, it and the libraries it
// needs (TLS, Kerberos, DNS-SD: some thirty) would be loaded at every start, several times the
// start-up time of the whole program, for a program that mostly prints nothing.

#include <cups/cups.h>

namespace pellora {

struct CupsLibrary {
  decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&::cupsGetOption) getOption = nullptr;
  decltype(&::cupsFreeDests) freeDests = nullptr;
  decltype(&::cupsServer) server = nullptr;
  decltype(&::ippPort) port = nullptr;
  decltype(&::cupsEncryption) encryption = nullptr;
  decltype(&::httpConnect2) connect = nullptr;
  decltype(&::httpClose) close = nullptr;
  decltype(&::httpSetTimeout) setTimeout = nullptr;
  decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
  decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
  decltype(&::cupsCreateDestJob) createDestJob = nullptr;
  decltype(&::cupsStartDestDocument) startDestDocument = nullptr;
  decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&::cupsFinishDestDocument) finishDestDocument = nullptr;
  decltype(&::cupsCancelDestJob) cancelDestJob = nullptr;
  decltype(&::cupsCloseDestJob) closeDestJob = nullptr;
  decltype(&::cupsCheckDestSupported) checkDestSupported = nullptr;
  decltype(&::cupsLastError) lastError = nullptr;
  decltype(&::cupsLastErrorString) lastErrorString = nullptr;
  decltype(&::cupsUser) user = nullptr;
  decltype(&::ippNewRequest) newRequest = nullptr;
  decltype(&::ippAddString) addString = nullptr;
  decltype(&::ippAddInteger) addInteger = nullptr;
  decltype(&::cupsDoRequest) doRequest = nullptr;
  decltype(&::ippDelete) deleteIpp = nullptr;
};

// The library's calls, loaded once and kept for the process; nullptr when it cannot be loaded
// (then there is no spooler to reach).
const CupsLibrary* cupsLibrary();

}  // namespace pellora
