#pragma once

// A file the companion writes is replaced whole or not at all: its bytes go to a new file in the
// same folder, which takes the old one's place only once every byte and the close succeeded.

#include <cstddef>
#include <string>

namespace newton::explain {

// How `path` is written:
// - a regular file, or none yet: through a temporary file beside it, created exclusively with the
//   old file's permissions (where there is none, as the umask leaves them) and renamed over it;
//   on a failure only the temporary file is removed;
// - a symbolic link: followed, the file it names replaced as above, the link kept;
// - anything else (a device, a FIFO), a regular file with other hard links (a new file would part
//   them), or one whose folder takes no new file while the file itself is writable: written in
//   place, and never removed.
// Returns 0, or the errno value of the step that failed.
int replace_file(const std::string& path, const unsigned char* bytes, std::size_t size);

}  // namespace newton::explain
