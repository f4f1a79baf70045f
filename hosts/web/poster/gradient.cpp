// The renderer's gradient lookup for the poster module, on Highway's portable target alone.
#include "single_target.h"

#include KELP_GRADIENT_SOURCE
