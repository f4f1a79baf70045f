#include "platform/platform.h"
bool fileOpenable(const char*) { return false; }
long fileSizeOf(const char*) { return 0; }
size_t readWholeFile(const char*, uint8_t*, size_t) { return 0; }
void writeWholeFile(const char*, const uint8_t*, size_t) {}
