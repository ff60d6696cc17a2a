// Programs of the simulated Pelko unit, built from the editor's parameter tables so that every
// entry is one the unit really has: type IDs for the routing and the effect types, and for each
// processor the controls its effect type uses, with values inside each parameter's range.
#pragma once

#include "sim/sim_types.h"

namespace sim {

// Routing position 0..4 (4: both processors run one effect) and the type positions of the two
// processors' effect lists (the second is ignored in whole routing). `seed` varies the values.
ParamMap pelkoProgram(int routing, int type1, int type2, unsigned seed);

// The largest value of a device parameter (0 when the ID is unknown).
int pelkoParamMax(int id);

}  // namespace sim
