// The one process-wide value of the library: the host handle given to cf_initialise.
#pragma once

#include "cfapi/cf_api.h"

void StoreHostHandle(CFHost* host);
CFHost* StoredHostHandle();
