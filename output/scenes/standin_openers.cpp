// Stand-ins for the open procedures of systems not built yet: each opens
// nothing. A system that lands defines its own and deletes its line here.
#include "output/scenes/openers.h"
