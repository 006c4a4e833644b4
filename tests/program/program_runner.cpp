/*
 * Runs a program in a forked child whose standard streams are pipes or files, and collects what it
 * prints. One poll loop feeds the input and drains both outputs together, so a child that fills
 * one pipe is not left stuck while the parent reads the other. The loop ends when both outputs
 * reach end of file or the time is up; only then is the child reaped and its status decoded.
 */
#include "tests/program/program_runner.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr auto TIME_LIMIT = std::chrono::seconds(20);

// Close-on-exec drops the pipe ends at execve, while the copies dup2 makes on 0, 1 and 2 stay
// open. Otherwise the child would hold the write end of its own input and never read end of file.
void make_pipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
}

}  // namespace

// The pointers added point into environ itself, so they hold only while that environment is
// unchanged.
void forward_sanitizer_options(std::vector<char*>& environment) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        for (const char* prefix : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="}) {
            if (std::strncmp(*entry, prefix, std::strlen(prefix)) == 0) {
                environment.push_back(*entry);
            }
        }
    }
}

ProgramRun run_program(const ProgramSetup& setup) {
    int in[2];
    int out[2];
    int err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);
    // Both arrays are built before the fork, so the child need not allocate. They borrow the
    // strings of setup, which must outlive the call.
    std::vector<char*> environment;
    for (const std::string& entry : setup.environment) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    forward_sanitizer_options(environment);
    environment.push_back(nullptr);
    std::vector<char*> arguments{const_cast<char*>(setup.program.c_str())};
    for (const std::string& argument : setup.arguments) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        setsid();  // no controlling terminal: the key wait must end at once
        if (setup.close_input) {
            close(0);
        } else if (!setup.input_path.empty()) {
            dup2(open(setup.input_path.c_str(), O_RDONLY), 0);  // a directory opens too
        } else {
            dup2(in[0], 0);
        }
        if (setup.close_output) {
            close(1);
        } else if (!setup.output_path.empty()) {
            dup2(open(setup.output_path.c_str(), O_WRONLY), 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        // Zero is a real limit; a negative value leaves the inherited one. The limit survives
        // execve.
        if (setup.file_size_limit >= 0) {
            const rlimit limit{static_cast<rlim_t>(setup.file_size_limit), static_cast<rlim_t>(setup.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(setup.program.c_str(), arguments.data(), environment.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // If the parent kept its copies of the write ends, its reads would never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    ProgramRun run;
    std::size_t written = 0;
    int input = in[1];
    if (setup.input.empty()) {
        close(input);
        input = -1;
    }
    // A child may exit without reading its input; the write then fails with EPIPE instead of
    // ending the test process.
    signal(SIGPIPE, SIG_IGN);
    const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
    int open_outputs = 2;
    while (open_outputs > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            run.timed_out = true;
            break;
        }
        // Closed descriptors are -1 here, which poll skips, leaving their revents zero.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {input, POLLOUT, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe with nothing left may report POLLHUP alone; the read then returns 0
            // and retires that output.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(fds[i].fd);
                    (i == 0 ? out[0] : err[0]) = -1;
                    --open_outputs;
                }
            }
        }
        if (input >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t put = write(input, setup.input.data() + written, setup.input.size() - written);
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if (put <= 0 || written == setup.input.size()) {
                close(input);
                input = -1;
            }
        }
    }
    // Still open if the outputs ended first; closing it before the wait gives a child still
    // reading its end of file.
    if (input >= 0) {
        close(input);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, not an exception.
    text << file.rdbuf();
    return text.str();
}

std::string convert_from_utf8(const std::string& text, const char* encoding) {
    const iconv_t descriptor = iconv_open(encoding, "UTF-8");
    if (descriptor == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's failure value
        throw std::runtime_error("no iconv conversion to " + std::string(encoding));
    }
    std::string source = text;
    // Room for four bytes per input byte plus 16: a two-byte letter gets 24, and if one byte is
    // written, out_left is 23 and the result shrinks to 1.
    std::string result(text.size() * 4 + 16, '\0');
    char* in = source.data();
    std::size_t in_left = source.size();
    char* out = result.data();
    std::size_t out_left = result.size();
    iconv(descriptor, &in, &in_left, &out, &out_left);
    iconv_close(descriptor);
    result.resize(result.size() - out_left);
    return result;
}
