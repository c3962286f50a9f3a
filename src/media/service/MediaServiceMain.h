#pragma once

// The media service's program: `orvia-avsvc <parent pid>`. It serves one
// movie to its parent process (docs/formats/media-service.md) and ends with
// it. The exit code is 0 after a Shutdown or when the parent closed the
// connection, 2 for a wrong command line, 3 when the socket could not be
// made or nobody (or not the parent) connected in time.

namespace orvia {

int RunMediaService(int argc, char** argv);

} // namespace orvia
