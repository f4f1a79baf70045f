// The heap's 40,000-byte blocks.
#include <cstdlib>

#include "platform/platform.h"

// Blocks come from malloc uninitialised; a failed allocation ends the program, so callers never
// receive nullptr.
uint8_t* takeHeapBlock() {
  auto* block = static_cast<uint8_t*>(std::malloc(HeapBlockBytes));
  if (block == nullptr) stopWithRunTimeError(ErrorHeapOverflow, "heap: no block of 40000 bytes left");
  return block;
}

void giveHeapBlock(uint8_t* block) { std::free(block); }
