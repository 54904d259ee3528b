// The planner factory used outside tests.
#include "NPARComponentBuilder.h"
#include "planner/NPARFactory.h"

std::unique_ptr<IMCFactory> NPARComponentBuilder::CreateFactory() { return std::make_unique<NPARFactory>(); }
