#pragma once

// RegisterOcx: registers one of the program's own control libraries: the
// shared object of that name in the program's folder (and only there: no
// search path is consulted, so no other folder can supply a library the
// program then runs) is loaded and its "DllRegisterServer" entry called.
// TRUE when the entry was called, whatever it answered. Each failure is told
// through the prompt service with the caption "Error registering <name>!"
// and the stop icon:
//   "File not found in either executing directory or path"  no such file;
//   "Cannot load OCX"                                        it does not load;
//   "Cannot locate registration function"                    no entry.
// A name that is not a plain file name (it holds a "/") is refused as not
// found.

#include <string>

namespace orvia {

bool RegisterOcx(const std::string& name, const std::string& programFolder);

} // namespace orvia
