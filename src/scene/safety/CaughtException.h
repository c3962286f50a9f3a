#pragma once

// Logging of exceptions caught at the scene's whole-scene operations (clear,
// destruction, release): the operation's own line, then the exception's text
// on a second line, so that the first line stays exactly what log readers
// look for.

#include <string>

namespace orvia {

// The text of the exception being handled (what() of a std::exception,
// "unknown exception" for anything else). Call only inside a catch block.
std::string CurrentExceptionText();

// Logs `line` at level 15 on `channel`, then "  exception: <text>" with the
// text of the exception being handled. Call only inside a catch block.
void LogCaughtSceneException(const char* channel, const std::string& line);

} // namespace orvia
