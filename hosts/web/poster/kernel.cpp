// The renderer's kernel for the poster module, on Highway's portable target alone.
#include "single_target.h"

#include KELP_KERNEL_SOURCE
