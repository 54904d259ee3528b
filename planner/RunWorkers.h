// Runs the planner's workers one after another, sharing the progress range 25%..90% among them
// in proportion to their test counts, and stops on cancellation (code 1) or code 220012.
#pragma once

#include <vector>

#include "algcore/MCStatus.h"
#include "algcore/Progress.h"

class NPARTestWorker;
class CancelCheck;

MCStatus RunWorkers(const std::vector<NPARTestWorker*>& workers, ProgressListener* listener,
                    CancelCheck& cancelled);
