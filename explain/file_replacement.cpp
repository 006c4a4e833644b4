#include "explain/file_replacement.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>

namespace newton::explain {
namespace {

#ifdef O_PATH
constexpr int FOLDER_OPENING = O_PATH | O_DIRECTORY | O_CLOEXEC;  // needs no right to read the folder
#else
constexpr int FOLDER_OPENING = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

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

// Closes `file`, its own error counted (NFS reports late ones there) after `failed`.
int close_after(int file, int failed) {
    const int closed = close(file) == 0 ? 0 : errno;
    return failed != 0 ? failed : closed;
}

// A FIFO or a device. O_NONBLOCK: a FIFO no program reads refuses the open at once (ENXIO) instead
// of waiting for a reader for ever; cleared again, so that the writes wait for the reader.
int write_to_special(const std::string& path, mode_t kind, const unsigned char* bytes, std::size_t size) {
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return errno == ENXIO && S_ISFIFO(kind) ? REFUSED_NO_READER : errno;
    }
    const int flags = fcntl(file, F_GETFL);
    if (flags < 0 || fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return close_after(file, errno);
    }
    return close_after(file, write_all(file, bytes, size));
}

// A regular file written in place: the room for the larger of its old and new sizes is reserved
// before a byte changes (a length set with ftruncate alone would be a sparse file, whose writes a
// full disk still fails), then the bytes, then the length cut to the new size.
int overwrite_in_place(const std::string& path, const unsigned char* bytes, std::size_t size) {
    const int file = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return errno;
    }
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return close_after(file, errno);
    }
    const off_t old_size = status.st_size;
    const auto new_size = static_cast<off_t>(size);
    const off_t room = std::max(old_size, new_size);
    const int reserved = room > 0 ? posix_fallocate(file, 0, room) : 0;
    if (reserved != 0) {
        // A reservation that failed part way may have lengthened the file: its old length back.
        if (fstat(file, &status) == 0 && status.st_size > old_size && ftruncate(file, old_size) != 0) {
            errno = 0;
        }
        return close_after(file, reserved);
    }
    int failed = write_all(file, bytes, size);
    if (failed == 0 && old_size > new_size && ftruncate(file, new_size) != 0) {
        failed = errno;
    }
    return close_after(file, failed);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Whether `seen` is the file standard output goes to: the picture would overwrite the report, or
// come mixed with it to the pipe's reader or the terminal. A device that is no terminal
// (/dev/null) takes both.
bool is_standard_output(const struct stat& seen) {
    struct stat output {};
    if (fstat(STDOUT_FILENO, &output) != 0 || output.st_dev != seen.st_dev || output.st_ino != seen.st_ino) {
        return false;
    }
    return !S_ISCHR(output.st_mode) || isatty(STDOUT_FILENO) == 1;
}

// Where the folder itself takes no new file; a full disk, a quota and the like fail instead.
bool folder_refuses(int reason) { return reason == EACCES || reason == EPERM || reason == EROFS; }

// The signals that end the program by default and that somebody sends (a key, kill, a hang-up,
// a timer): between the temporary file's creation and its rename, their handler removes it
// before the signal does what it would have done.
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr std::size_t SIGNAL_COUNT = std::size(ENDING_SIGNALS);
constexpr std::size_t TEMPORARY_NAME_SIZE = 64;

// Shared with the handler: the name is set, with the signals blocked, in the same step as the
// file is made, and cleared once it is renamed or removed.
volatile std::sig_atomic_t temporary_made = 0;
int temporary_folder = -1;
char temporary_name[TEMPORARY_NAME_SIZE]{};
struct sigaction previous_actions[SIGNAL_COUNT] {};
bool replaced[SIGNAL_COUNT]{};

extern "C" void remove_temporary_and_end(int signal_number) {
    const int saved_errno = errno;
    if (temporary_made != 0) {
        unlinkat(temporary_folder, temporary_name, 0);
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);  // blocked while the handler runs: it ends the program as the handler returns
    errno = saved_errno;
}

sigset_t ending_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ENDING_SIGNALS) {
        sigaddset(&set, signal_number);
    }
    return set;
}

// Only where the signal would end the program: an ignored one stays ignored (nohup).
void install_handlers() {
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    action.sa_mask = ending_set();
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        replaced[i] = sigaction(ENDING_SIGNALS[i], nullptr, &previous_actions[i]) == 0 &&
                      (previous_actions[i].sa_flags & SA_SIGINFO) == 0 && previous_actions[i].sa_handler == SIG_DFL;
        if (replaced[i]) {
            sigaction(ENDING_SIGNALS[i], &action, nullptr);
        }
    }
}

void remove_handlers() {
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        if (replaced[i]) {
            sigaction(ENDING_SIGNALS[i], &previous_actions[i], nullptr);
            replaced[i] = false;
        }
    }
}

// A new file in `folder`, named after the program and its process (far within any name limit);
// -1 with errno set where the folder takes none. The handlers learn its name as it is made.
int create_temporary(int folder, mode_t mode) {
    constexpr int ATTEMPTS = 100;
    const sigset_t ending = ending_set();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        char name[TEMPORARY_NAME_SIZE];
        std::snprintf(name, sizeof name, ".newton-roots-explain.%ld.%d.tmp", static_cast<long>(getpid()), attempt);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &ending, &before);
        const int file = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        const int reason = errno;
        if (file >= 0) {
            std::copy(std::begin(name), std::end(name), std::begin(temporary_name));
            temporary_folder = folder;
            temporary_made = 1;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (file >= 0 || reason != EEXIST) {
            errno = reason;
            return file;
        }
    }
    return -1;
}

// Removed before the handlers learn it is gone: a signal between the two finds no file to remove.
void remove_temporary(int folder) {
    unlinkat(folder, temporary_name, 0);
    temporary_made = 0;
}

enum class Step { made, failed_to_make, failed_to_rename };

// The bytes through a temporary file renamed over `target` (a regular file, or none: `old`
// null); `step` says where a failure came.
int write_and_rename(int folder, const std::string& target, const struct stat* old, const unsigned char* bytes,
                     std::size_t size, Step& step) {
    // A new file gets what the umask leaves of rw for all; a replaced one the old one's bits.
    const mode_t mode = old != nullptr ? old->st_mode & 07777U : 0666U;
    const int file = create_temporary(folder, mode);
    if (file < 0) {
        step = Step::failed_to_make;
        return errno;
    }
    step = Step::made;
    int failed = 0;
    if (old != nullptr) {
        // The umask may have taken bits off; the owner stays where the system lets it (root).
        if ((old->st_uid != geteuid() || old->st_gid != getegid()) && fchown(file, old->st_uid, old->st_gid) != 0) {
            errno = 0;
        }
        failed = fchmod(file, mode) == 0 ? 0 : errno;
    }
    failed = close_after(file, failed == 0 ? write_all(file, bytes, size) : failed);
    if (failed == 0 && renameat(folder, temporary_name, folder, name_of(target).c_str()) != 0) {
        failed = errno;
        step = Step::failed_to_rename;
    }
    if (failed != 0) {
        remove_temporary(folder);
    }
    temporary_made = 0;
    return failed;
}

int replace_through_temporary(const std::string& target, const struct stat* old, const unsigned char* bytes,
                              std::size_t size) {
    const int folder = open(folder_of(target).c_str(), FOLDER_OPENING);
    if (folder < 0) {
        return errno;
    }
    install_handlers();
    Step step = Step::made;
    const int failed = write_and_rename(folder, target, old, bytes, size, step);
    remove_handlers();
    close(folder);
    // Written in place where the folder takes no new file, or a sticky one lets no other user's
    // file be replaced by one, while the file itself may be written.
    if (old != nullptr && ((step == Step::failed_to_make && folder_refuses(failed)) ||
                           (step == Step::failed_to_rename && failed == EPERM))) {
        return overwrite_in_place(target, bytes, size);
    }
    return failed;
}

}  // namespace

int replace_file(const std::string& path, const unsigned char* bytes, std::size_t size) {
    // The file as the system finds it, through every link: /dev/stdout and the like name a pipe
    // that no link followed by hand reaches.
    struct stat seen {};
    if (stat(path.c_str(), &seen) == 0) {
        if (is_standard_output(seen)) {
            return REFUSED_STANDARD_OUTPUT;
        }
        if (!S_ISREG(seen.st_mode)) {
            return write_to_special(path, seen.st_mode, bytes, size);
        }
    } else if (errno != ENOENT) {
        return errno;  // a loop of links, a folder not to be searched: nothing is written
    }
    const std::string target = followed(path);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return errno;
    }
    if (!exists) {
        return replace_through_temporary(target, nullptr, bytes, size);
    }
    if (!S_ISREG(old.st_mode)) {
        return write_to_special(target, old.st_mode, bytes, size);
    }
    // As a shell's `>` would find: a file the user may not write is not replaced either.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    if (old.st_nlink > 1) {
        return overwrite_in_place(target, bytes, size);
    }
    return replace_through_temporary(target, &old, bytes, size);
}

}  // namespace newton::explain
