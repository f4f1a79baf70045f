#include "files/paramfile.h"
std::string makeFileName(std::string_view b, std::string_view e) { return std::string(b) + std::string(e); }
bool fileExists(const std::string&) { return false; }
SplitReal splitReal(double) { return {0, 0}; }
double joinReal(int16_t w, int16_t f) { return w + f / 10000.0; }
void saveParamFile(std::string_view) {}
void loadParamFile(std::string_view) {}
void readOlderLayout(const std::string&) {}
void readCurrentLayout(const std::string&) {}
