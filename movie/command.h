// kelp-orbit-movie's command line: a zoom movie from views, on one machine or in shares on
// many, assembled and encoded from its work folder.
#pragma once

// The whole run: parses the arguments, plans, renders the missing pieces, encodes; returns
// the exit code (0 done, 1 a file or encoding error, 2 a usage error), one line on standard
// error otherwise.
int movieCommand(int argc, char** argv);
