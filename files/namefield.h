// The file name entry field of the file dialog.
#pragma once

// Takes keys until Enter, Escape or the eighth character; upper case, codes outside
// 48..95 become '_'. Always starts from an empty field.
void editFilename();
