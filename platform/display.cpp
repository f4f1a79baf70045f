// The display's memory, which the program draws into and every backend shows.
#include "platform/platform.h"

uint8_t DisplayMemory[DisplayBytes];
