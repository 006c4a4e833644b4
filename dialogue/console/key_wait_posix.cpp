// The key wait on Linux: one key read from the controlling terminal itself (standard input may be
// a pipe), in raw mode for the wait only. The terminal's settings come back on every way out,
// including a signal that ends the program during the wait.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "dialogue/console/console.h"

namespace newton {
namespace {

constexpr unsigned char ESCAPE = 0x1B;
// How long the rest of a key's bytes may lag behind its first one (escape sequences, UTF-8).
constexpr int KEY_TAIL_MILLISECONDS = 100;
constexpr int LONGEST_SEQUENCE = 32;
constexpr int RESTORING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Read by the signal handler, so plain globals set before the handler is installed.
int raw_terminal = -1;
termios saved_settings{};
struct sigaction previous_actions[sizeof RESTORING_SIGNALS / sizeof RESTORING_SIGNALS[0]]{};

extern "C" void restore_and_reraise(int signal_number) {
    if (raw_terminal >= 0) {
        tcsetattr(raw_terminal, TCSANOW, &saved_settings);
    }
    // The handler was reset to the default on entry: the signal now does what it would have done.
    raise(signal_number);
}

void install_restoring_handlers() {
    for (std::size_t i = 0; i < std::size(RESTORING_SIGNALS); ++i) {
        struct sigaction action {};
        action.sa_handler = restore_and_reraise;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(RESTORING_SIGNALS[i], nullptr, &previous_actions[i]);
        if (previous_actions[i].sa_handler != SIG_IGN) {  // keep what nohup and the like asked for
            sigaction(RESTORING_SIGNALS[i], &action, nullptr);
        }
    }
}

void remove_restoring_handlers() {
    for (std::size_t i = 0; i < std::size(RESTORING_SIGNALS); ++i) {
        sigaction(RESTORING_SIGNALS[i], &previous_actions[i], nullptr);
    }
}

// Raw mode: no echo, no line editing, no signals from keys (Ctrl+C is a key), no flow control.
bool enter_raw_mode(int terminal) {
    if (tcgetattr(terminal, &saved_settings) != 0) {
        return false;
    }
    termios raw = saved_settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_terminal = terminal;
    install_restoring_handlers();
    if (tcsetattr(terminal, TCSANOW, &raw) != 0) {
        remove_restoring_handlers();
        raw_terminal = -1;
        return false;
    }
    return true;
}

void restore_terminal() {
    tcsetattr(raw_terminal, TCSANOW, &saved_settings);
    remove_restoring_handlers();
    raw_terminal = -1;
}

// One byte; waits at most timeout_ms (forever when negative). False on timeout, end or error.
bool read_byte(int terminal, unsigned char& byte, int timeout_ms) {
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        const int polled = poll(&ready, 1, timeout_ms);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return false;
        }
        const ssize_t got = read(terminal, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got == 1;
    }
}

bool is_final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The continuation bytes of a UTF-8 character whose first byte is `lead`.
void consume_character_tail(int terminal, unsigned char lead) {
    const int expected = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    unsigned char byte = 0;
    for (int i = 0; i < expected; ++i) {
        if (!read_byte(terminal, byte, KEY_TAIL_MILLISECONDS) || (byte & 0xC0U) != 0x80U) {
            return;
        }
    }
}

// What follows an Escape: nothing (a lone Escape), a CSI or SS3 sequence up to its final byte
// (arrows, Home, End, PageUp, PageDown, Insert, Delete, F1-F12, with modifiers), or one
// character (Alt with a key).
void consume_escape_tail(int terminal, int depth) {
    unsigned char byte = 0;
    if (!read_byte(terminal, byte, KEY_TAIL_MILLISECONDS)) {
        return;
    }
    if (byte == ESCAPE && depth == 0) {  // Alt with a key that sends its own sequence
        consume_escape_tail(terminal, depth + 1);
        return;
    }
    if (byte != '[' && byte != 'O') {
        consume_character_tail(terminal, byte);
        return;
    }
    for (int length = 0; length < LONGEST_SEQUENCE; ++length) {
        const bool first = length == 0;
        if (!read_byte(terminal, byte, KEY_TAIL_MILLISECONDS)) {
            return;
        }
        if (first && byte == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
            read_byte(terminal, byte, KEY_TAIL_MILLISECONDS);
            return;
        }
        if (is_final_byte(byte)) {
            return;
        }
    }
}

void read_one_key(int terminal) {
    unsigned char byte = 0;
    if (!read_byte(terminal, byte, -1)) {
        return;
    }
    if (byte == ESCAPE) {
        consume_escape_tail(terminal, 0);
    } else {
        consume_character_tail(terminal, byte);
    }
}

}  // namespace

void wait_for_key() {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return;  // no controlling terminal: nobody to wait for
    }
    // A background job cannot read the keyboard (it would only be stopped): it does not wait.
    if (tcgetpgrp(terminal) == getpgrp() && enter_raw_mode(terminal)) {
        read_one_key(terminal);
        restore_terminal();
    }
    close(terminal);
}

}  // namespace newton
