#pragma once

// The platform's console, behind the few calls the dialogue makes. One implementation per
// platform is chosen at build time; only those files include platform headers.

#include <cstdio>
#include <string_view>

namespace newton {

// Where the dialogue writes, and whether it ends with the key wait. The program uses the real
// standard streams; tests and the fuzzer run the dialogue in process on streams of their own.
struct Console {
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
    bool key_wait = false;
};

// Chooses the encoding that print_text writes (the terminal's) and prepares the standard streams.
void open_console();

// Writes a zero-terminated Windows-1251 text of fewer than TEXT_BUFFER_SIZE bytes, converted into
// the console's encoding, and flushes it.
void print_text(std::FILE* stream, const char* text);

// Writes plain ASCII (numbers, the root line pieces) as it is, and flushes it.
void write_plain(std::FILE* stream, std::string_view ascii);

// Writes one line end and flushes it.
void end_line(std::FILE* stream);

// The system's error number (errno) of the first write of this run that failed, or 0: kept when
// the write fails, since later calls may change errno before the program says why it ended.
int first_write_error();

// From now on a write that finds its reader gone (a closed pipe, as `| head -1` leaves it) ends
// the program at once with `status`, writing nothing more and saying nothing: the reader cannot
// read it, and a message would only clutter the terminal of a pipeline it was never meant for.
// Any other failed write is noted and reported as before. The programs call it; the dialogue run
// in process (tests, the fuzzer) keeps every failure to report.
void end_when_reader_gone(int status);

// Whether colour sequences may be written to `stream`: only to a terminal (never a file or a
// pipe), and not where NO_COLOR is set and not empty; on POSIX where TERM names a type known to
// show colour or COLORTERM is set, on Windows where the console accepts virtual terminal
// processing.
bool supports_colour(std::FILE* stream);

// Whether `stream` is a terminal a person watches (a line that updates in place, as a progress
// line does, is for a terminal only, never a file or a pipe).
bool is_terminal(std::FILE* stream);

// Waits for one key press on the console's own keyboard, not standard input; returns at once
// where there is no console. The key is discarded. `prompt`, the Windows-1251 text that asked for
// the key, is shown on the console too where standard output goes elsewhere.
void wait_for_key(const char* prompt);

}  // namespace newton
