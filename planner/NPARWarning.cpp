#include "planner/NPARWarning.h"

NPARWarning& NPARWarning::Instance() {
    // Never destroyed before the process ends, so it may be asked for at any time.
    static NPARWarning* instance = new NPARWarning();
    return *instance;
}
