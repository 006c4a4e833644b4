#pragma once

// A file the companion writes is replaced whole or not at all: its bytes go to a new file in the
// same folder, which takes the old one's place only once every byte and the close succeeded.

#include <cstddef>
#include <string>

namespace newton::explain {

// The program's own refusals, beside the system's errno values (which are positive).
inline constexpr int REFUSED_STANDARD_OUTPUT = -1;  // the file, pipe or terminal the report goes to
inline constexpr int REFUSED_NO_READER = -2;        // a FIFO no program has open for reading

// How `path` is written:
// - standard output's own file, pipe or terminal: refused, untouched;
// - a file the user may not write, as a shell's `>` would find (root may): refused, untouched;
// - a regular file, or none yet: through a temporary file in the same folder, of a short name of
//   its own (so that any name the folder takes will do), created exclusively with the old file's
//   permissions (where there is none, as the umask leaves them) and renamed over it; on a failure,
//   and on a signal that ends the program before the rename, only the temporary file is removed;
// - a symbolic link: followed, the file it names replaced as above, the link kept;
// - a FIFO: written where a program reads it, refused at once where none does; a device: written;
// - a regular file with other hard links (a new file would part them), or one whose folder refuses
//   a new file (no right to write there, a read-only mount) or whose sticky folder lets no other
//   user's file be replaced: written in place, never removed. The room for the larger of the old
//   and new sizes is reserved before a byte changes, so that a full disk, a quota or the file size
//   limit leave the file as it was; only an I/O error while writing can leave it mixed.
// Returns 0, the errno value of the step that failed, or one of the refusals above.
int replace_file(const std::string& path, const unsigned char* bytes, std::size_t size);

}  // namespace newton::explain
