#pragma once
// Descriptors 0, 1 and 2 of a program started with any of them closed.

// Opens the null device on each of standard input, output and error that is
// closed, so that no port or file opened later can take its number (the
// program's own output would go onto the line). Standard input is opened for
// writing only and the two outputs for reading only: each stays as unusable
// as a closed descriptor (a read or write fails as before) but is held.
// Call it first in main, before anything else opens a file. Returns false
// when a closed descriptor could not be held; the program must then end.
bool EnsureStdDescriptorsOpen();
