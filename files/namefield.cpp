#include "files/namefield.h"
void editFilename() {}
