#include "HostHandle.h"

namespace {
// Written once by cf_initialise before any other call (the host's calling order), never cleared.
CFHost* gHost = nullptr;
}  // namespace

void StoreHostHandle(CFHost* host) { gHost = host; }
CFHost* StoredHostHandle() { return gHost; }
