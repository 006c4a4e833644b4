#pragma once

// Runs the built program as a user would from a shell script: standard input from given bytes,
// standard output and error captured, in a session of its own with no controlling terminal.

#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    bool timed_out = false;
};

struct ProgramSetup {
    std::string program = NEWTON_ROOTS_PROGRAM;  // or NEWTON_ROOTS_EXPLAIN_PROGRAM, the companion
    std::string input;
    std::vector<std::string> arguments;  // after the program's name
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    // Instead of a pipe with `input`: a file opened read-only as standard input ("" for a pipe).
    std::string input_path;
    bool close_input = false;
    // A file opened for writing as standard output ("" to capture it), or no standard output at all.
    std::string output_path;
    bool close_output = false;
    // The largest file the program may write, in bytes, as `ulimit -f` sets it (negative: no limit).
    long long file_size_limit = -1;
};

ProgramRun run_program(const ProgramSetup& setup);

// Adds the sanitizers' settings of the test's own environment, so that a sanitized program run
// with an environment of its own still reads them.
void forward_sanitizer_options(std::vector<char*>& environment);

std::string read_file(const std::string& path);

// Text converted from UTF-8 into another encoding, as the terminal would receive it.
std::string convert_from_utf8(const std::string& text, const char* encoding);
