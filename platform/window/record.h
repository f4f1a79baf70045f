// Recording a window session as a replay script that reproduces it.
#pragma once

// Starts writing the session to the script at path (created or replaced); false, with
// errno kept, when it cannot be created.
bool startRecording(const char* path);
// Ends the script, if one is being written: its last lines, a dump of the screen as the
// last pass found it, and the same dump written beside it. Safe to call more than once.
void finishRecording();
