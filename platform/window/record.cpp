// Recording a window session as a replay script.
#include "platform/window/record.h"

bool startRecording(const char*) { return false; }

void finishRecording() {}
