#pragma once
// Standard input, output and error stay descriptors 0, 1 and 2 whatever the program opens.

namespace pellora {

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Called first in main: a program
// started with one of them closed would otherwise be handed it by its first open, and wait for
// keys on its own wake pipe or write its reports into the file it just created.
void keepStandardDescriptorsTaken();

// Closes standard output once everything is written to it: 0, or the errno of a failed close
// (some file systems report a full disk only there).
int closeStandardOutput();

}  // namespace pellora
