// The end of every program's main: nothing ends a program by an exception it did not
// expect, whatever goes wrong is told in one line.
#pragma once

// Answers run(argc, argv); an exception that leaves it is told on standard error as
// "program: what it says" (what has gone to standard output first) and answers 1.
int runTellingFailures(const char* program, int (*run)(int argc, char** argv), int argc, char** argv);
