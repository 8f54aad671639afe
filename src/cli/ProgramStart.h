// What tavistry-sheet sets up on starting, where systems differ: its
// arguments as UTF-8 and its standard streams ready for binary data and
// UTF-8 messages.
#pragma once

#include <string>
#include <vector>

namespace tavistry {

// The arguments after the program's name, as UTF-8. On POSIX systems argv as
// it is; on Windows the UTF-16 command line, converted, whatever the code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input and output carry a picture's and a sheet's bytes unchanged
// (Windows' C runtime would translate line ends); a console shows the UTF-8
// messages as such. Nothing to do on POSIX systems.
void PrepareStandardStreams();

}  // namespace tavistry
