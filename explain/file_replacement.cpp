#include "explain/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

namespace newton::explain {
namespace {

// Every byte, across short writes and interrupted ones; 0 or the errno value.
int write_all(int file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(file, bytes, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

// Writes into `file` and closes it, the close's own error counted (NFS reports late ones there).
int write_and_close(int file, const unsigned char* bytes, std::size_t size) {
    const int written = write_all(file, bytes, size);
    const int closed = close(file) == 0 ? 0 : errno;
    return written != 0 ? written : closed;
}

int write_in_place(const std::string& path, const unsigned char* bytes, std::size_t size) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        return errno;
    }
    return write_and_close(file, bytes, size);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path symbolic links finally name, also one that leads to no file yet (which is then
// created there); the path itself where it is no link.
std::string followed(std::string path) {
    constexpr int MOST_LINKS = 40;  // as the kernel follows at most
    for (int link = 0; link < MOST_LINKS; ++link) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        char named[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), named, sizeof named);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof named) {
            return path;
        }
        const std::string next(named, static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : folder_of(path) + "/" + next;
    }
    return path;
}

// A new file beside `target`, named after it; -1 with errno set where the folder takes none.
int create_temporary(const std::string& target, mode_t mode, std::string& name) {
    const std::size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                               target.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    constexpr int ATTEMPTS = 100;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        name = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return -1;
}

}  // namespace

int replace_file(const std::string& path, const unsigned char* bytes, std::size_t size) {
    const std::string target = followed(path);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return errno;  // a loop of links, a folder not to be searched: nothing is written
    }
    if (exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1)) {
        return write_in_place(target, bytes, size);
    }
    // A new file gets what the umask leaves of rw for all; a replaced one the old one's bits.
    const mode_t mode = exists ? old.st_mode & 07777U : 0666U;
    std::string temporary;
    const int file = create_temporary(target, mode, temporary);
    if (file < 0) {
        const int reason = errno;
        if (exists && access(target.c_str(), W_OK) == 0) {
            return write_in_place(target, bytes, size);  // a folder that takes no new file
        }
        return reason;
    }
    int failed = 0;
    if (exists) {
        // The umask may have taken bits off; the owner stays where the system lets it (root).
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(file, old.st_uid, old.st_gid) != 0) {
            errno = 0;
        }
        failed = fchmod(file, mode) == 0 ? 0 : errno;
    }
    if (failed == 0) {
        failed = write_and_close(file, bytes, size);
    } else {
        close(file);
    }
    if (failed == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        failed = errno;
    }
    if (failed != 0) {
        unlink(temporary.c_str());
    }
    return failed;
}

}  // namespace newton::explain
