#include "files/pcx.h"
const uint8_t PcxHeaderTemplate[128] = {};
uint8_t PcxPalette[768];
void saveFile(std::string_view, bool) {}
uint16_t encodePcxRle(const uint8_t*, uint16_t, uint8_t*) { return 0; }
void makePcxPalette() {}
void savePcx(std::string_view, const uint8_t*, uint16_t) {}
