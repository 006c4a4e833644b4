// The key wait on a POSIX terminal: one key read from the controlling terminal itself (standard
// input may be a pipe), in raw mode for the wait only.
//
// The terminal's settings come back on every way out: after the key, before any signal whose
// default action ends the program (those that dump core too), before a stop (`kill -TSTP`, a
// read or a setting from the background), and when the program is continued in the background
// (after a SIGSTOP, which no handler sees, and `bg`). Continued in the foreground, raw mode comes
// back, the prompt shows again and the wait goes on, as full-screen programs do. Signals the
// program was started with ignored (nohup) stay ignored.
//
// The terminal is another program's where standard output is a pipe: its reader (a pager) owns
// the screen and the keyboard, so the program does not wait then. And the settings saved before
// the wait are put back only while the terminal still has the raw ones set here: where another
// program has changed them meanwhile (a pager that ran while the program waited, a shell that
// restored its own on a stop), they are that program's to keep.
//
// Keys typed while the program worked, before the wait, end it at once, all of them taken as the
// one key press; a key typed during the wait is read alone, and what follows it is the shell's.
//
// Which bytes make the key is console/key_bytes.h's to say. References: termios(3) for raw mode.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>

#include "console/console.h"
#include "console/key_bytes.h"

namespace newton {
namespace {

// How long the rest of a key's bytes may lag behind its first one (escape sequences, UTF-8).
constexpr int KEY_TAIL_MILLISECONDS = 100;
// How long a program found in the foreground again waits for the shell's continue.
constexpr long CONTINUE_GRACE_MILLISECONDS = 200;

// The signals whose default action ends the program, the real-time ones apart (their numbers
// are known at run time only), and SIGPIPE and SIGXFSZ, which the program ignores (a failed
// write is reported instead).
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#if defined(__linux__) && defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(__linux__) && defined(SIGPWR)  // elsewhere (Solaris) it is ignored by default
    SIGPWR,
#endif
};
constexpr int STOPPING_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Shared with the signal handlers: set before they are installed, or changed with the handled
// signals blocked.
int raw_terminal = -1;
termios saved_settings{};
termios raw_settings{};
termios applied_raw_settings{};                          // the raw settings as the terminal took them
volatile std::sig_atomic_t wants_raw = 0;                // during the wait: raw whenever in the foreground
volatile std::sig_atomic_t is_raw = 0;                   // the terminal was given the raw settings last
volatile std::sig_atomic_t continued_in_foreground = 0;  // the prompt is to show again
volatile std::sig_atomic_t was_in_background = 0;        // since the prompt last showed
sigset_t handled_signals;
struct sigaction previous_actions[NSIG] {};
bool replaced[NSIG]{};

bool in_foreground() { return tcgetpgrp(raw_terminal) == getpgrp(); }

// Async-signal-safe, as everything the handlers call (memcmp is not on POSIX's list of those).
bool same_settings(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag) {
        return false;
    }
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) {
            return false;
        }
    }
    return true;
}

void set_raw() {
    if (tcsetattr(raw_terminal, TCSANOW, &raw_settings) == 0) {
        is_raw = 1;
        if (tcgetattr(raw_terminal, &applied_raw_settings) != 0) {
            applied_raw_settings = raw_settings;
        }
    }
}

// The saved settings back, unless another program has set the terminal since.
void restore_if_still_raw() {
    if (is_raw == 0) {
        return;
    }
    is_raw = 0;
    termios now{};
    if (tcgetattr(raw_terminal, &now) == 0 && same_settings(now, applied_raw_settings)) {
        tcsetattr(raw_terminal, TCSANOW, &saved_settings);
    }
}

void resume_raw_in_foreground() {
    if (wants_raw != 0 && in_foreground()) {
        set_raw();
    }
}

extern "C" void restore_and_pass_on(int signal_number, siginfo_t* /*info*/, void* /*context*/) {
    const int saved_errno = errno;
    restore_if_still_raw();
    // The signal is blocked until the handler returns; then it does what it would have done.
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
    raise(signal_number);
    errno = saved_errno;
}

using Handler = void (*)(int, siginfo_t*, void*);

void handle(int signal_number, Handler handler) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    action.sa_mask = handled_signals;  // SIGTTOU among them: a restore never stops the program
    sigaction(signal_number, &action, nullptr);
}

void set_action(int signal_number, void (*action_for)(int)) {
    struct sigaction action {};
    action.sa_handler = action_for;
    sigaction(signal_number, &action, nullptr);
}

// A stop the terminal sent (a read or a setting from the background) rather than somebody's
// `kill`, which stops the program wherever it runs.
bool sent_by_the_terminal(int signal_number, const siginfo_t* info) {
    if (signal_number == SIGTSTP || info == nullptr) {
        return false;
    }
    const int code = info->si_code;
#ifdef SI_TKILL
    if (code == SI_TKILL) {
        return false;
    }
#endif
    return code != SI_USER && code != SI_QUEUE;
}

bool continue_pending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

extern "C" void restore_and_stop(int signal_number, siginfo_t* info, void* /*context*/) {
    const int saved_errno = errno;
    restore_if_still_raw();
    // The terminal's stop loses its reason where the shell has brought the program back since it
    // was sent (`fg` hands over the terminal, then continues the job). A stop then would wait for a
    // continue already spent (a stop signal raised after SIGCONT discards it): the program would
    // stay stopped in the foreground.
    const bool from_terminal = sent_by_the_terminal(signal_number, info);
    if (from_terminal) {
        was_in_background = 1;
    }
    if (!from_terminal || !(continue_pending() || in_foreground())) {
        set_action(signal_number, SIG_DFL);
        sigset_t just_this;
        sigemptyset(&just_this);
        sigaddset(&just_this, signal_number);
        raise(signal_number);  // pending: the signal is blocked while its handler runs
        if (from_terminal && in_foreground()) {
            set_action(signal_number, SIG_IGN);  // discards the pending stop
        } else {
            sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here, until continued
            sigprocmask(SIG_BLOCK, &just_this, nullptr);
        }
        handle(signal_number, restore_and_stop);
    }
    // Also where the stop was discarded: a group no shell controls is not stopped by it. Where the
    // program was brought back, the shell's continue shows the prompt again.
    resume_raw_in_foreground();
    errno = saved_errno;
}

// From the background: a setting from a background group stops it with SIGTTOU unless that is
// blocked, and the shell's prompt would wait on a raw terminal until `fg`. Blocked here whatever
// mask the caller runs with, so the restore never waits.
void restore_from_background() {
    sigset_t terminal_output;
    sigset_t before;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    sigprocmask(SIG_BLOCK, &terminal_output, &before);
    restore_if_still_raw();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// After SIGSTOP, which no handler sees, too. In the foreground the wait goes on, its prompt shown
// again (the shell has written over it); in the background the terminal is the shell's at once.
// The wait goes on there too, and a line typed to the shell meanwhile wakes it: its read from the
// background stops it (SIGTTIN), until `fg`.
extern "C" void resume_on_continue(int /*signal_number*/, siginfo_t* /*info*/, void* /*context*/) {
    const int saved_errno = errno;
    if (wants_raw != 0) {
        if (in_foreground()) {
            set_raw();
            continued_in_foreground = 1;
        } else {
            was_in_background = 1;
            restore_from_background();
        }
    }
    errno = saved_errno;
}

template <typename Visit>
void for_each_handled_signal(Visit visit) {
    for (const int signal_number : ENDING_SIGNALS) {
        visit(signal_number, restore_and_pass_on);
    }
#ifdef SIGRTMIN
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX && signal_number < NSIG; ++signal_number) {
        visit(signal_number, restore_and_pass_on);
    }
#endif
    for (const int signal_number : STOPPING_SIGNALS) {
        visit(signal_number, restore_and_stop);
    }
    visit(SIGCONT, resume_on_continue);
}

void install_handlers() {
    sigemptyset(&handled_signals);
    for_each_handled_signal([](int signal_number, Handler) { sigaddset(&handled_signals, signal_number); });
    for_each_handled_signal([](int signal_number, Handler handler) {
        replaced[signal_number] = sigaction(signal_number, nullptr, &previous_actions[signal_number]) == 0 &&
                                  previous_actions[signal_number].sa_handler != SIG_IGN;
        if (replaced[signal_number]) {
            handle(signal_number, handler);
        }
    });
}

void remove_handlers() {
    for_each_handled_signal([](int signal_number, Handler) {
        if (replaced[signal_number]) {
            sigaction(signal_number, &previous_actions[signal_number], nullptr);
            replaced[signal_number] = false;
        }
    });
}

// Raw mode: no echo, no line editing, no signals from keys (Ctrl+C is a key), no flow control.
// The handlers go in and the settings change with the signals blocked, so that no handler sees
// half of it.
bool enter_raw_mode(int terminal) {
    if (tcgetattr(terminal, &saved_settings) != 0) {
        return false;
    }
    raw_settings = saved_settings;
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw_settings.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    raw_terminal = terminal;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    install_handlers();
    wants_raw = 1;
    continued_in_foreground = 0;
    was_in_background = 0;
    set_raw();
    const bool raw = is_raw != 0;
    if (!raw) {
        wants_raw = 0;
        remove_handlers();
        raw_terminal = -1;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return raw;
}

// A signal that came meanwhile acts once the mask is back, as it would have without the wait.
void restore_terminal() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    wants_raw = 0;
    restore_if_still_raw();
    remove_handlers();
    raw_terminal = -1;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// A byte that poll said was there, read without waiting: another reader may have taken it first
// (the shell, while the program was in the background), and a blocking read would then wait with
// the terminal perhaps in the shell's line mode, until a whole line. Non-blocking for the read
// only, the descriptor being this wait's own. -1 with EAGAIN where nothing was left.
ssize_t read_ready_byte(int terminal, unsigned char& byte) {
    const int flags = fcntl(terminal, F_GETFL);
    if (flags < 0 || fcntl(terminal, F_SETFL, flags | O_NONBLOCK) != 0) {
        return read(terminal, &byte, 1);
    }
    const ssize_t got = read(terminal, &byte, 1);
    const int read_errno = errno;
    fcntl(terminal, F_SETFL, flags);
    errno = read_errno;
    return got;
}

bool read_again(ssize_t got) { return got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK); }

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
        const ssize_t got = read_ready_byte(terminal, byte);
        if (read_again(got)) {
            continue;
        }
        return got == 1;
    }
}

// The first byte of a key, with `prompt` shown on `screen` again each time the program is
// continued in the foreground. SIGCONT is blocked but while the wait polls, so that a continue is
// never missed between the look at the flag and the poll. From the background the read stops the
// program (SIGTTIN) until it is continued.
//
// Brought back to the foreground from the background, the shell's continue may have been spent:
// a stop sent after it (the terminal's, for a read from the background just before `fg`)
// discards it. So a program found in the foreground again waits a moment for the continue, which
// shows the prompt, and shows it itself where none comes.
bool read_first_byte(int terminal, unsigned char& byte, std::FILE* screen, const char* prompt) {
    sigset_t continued;
    sigset_t before;
    sigemptyset(&continued);
    sigaddset(&continued, SIGCONT);
    sigprocmask(SIG_BLOCK, &continued, &before);
    sigset_t while_polling = before;
    sigdelset(&while_polling, SIGCONT);
    ssize_t got = -1;
    for (;;) {
        if (continued_in_foreground != 0) {
            continued_in_foreground = 0;
            was_in_background = 0;
            print_text(screen, prompt);
        }
        const bool back_without_continue = was_in_background != 0 && in_foreground();
        timespec grace{0, CONTINUE_GRACE_MILLISECONDS * 1000000L};
        pollfd ready{terminal, POLLIN, 0};
        const int polled = ppoll(&ready, 1, back_without_continue ? &grace : nullptr, &while_polling);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0 && back_without_continue) {
            continued_in_foreground = 1;
            continue;
        }
        if (polled <= 0) {
            break;
        }
        got = read_ready_byte(terminal, byte);
        if (read_again(got)) {
            continue;
        }
        break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return got == 1;
}

// One key's bytes, the rest of them awaited a moment each: a lone Escape, or a sequence cut short,
// is the key as far as it came.
void read_one_key(int terminal, std::FILE* screen, const char* prompt) {
    unsigned char key[LONGEST_KEY] = {};
    if (!read_first_byte(terminal, key[0], screen, prompt)) {
        return;
    }
    std::size_t length = 1;
    while (length < LONGEST_KEY && !key_extent({key, length}).complete &&
           read_byte(terminal, key[length], KEY_TAIL_MILLISECONDS)) {
        ++length;
    }
}

// Whether keys were typed before the wait began (while the program worked): with the terminal
// raw, even a line not yet ended can be read.
bool typed_ahead(int terminal) {
    pollfd ready{terminal, POLLIN, 0};
    int polled = 0;
    do {
        polled = poll(&ready, 1, 0);
    } while (polled < 0 && errno == EINTR);
    return polled > 0 && (ready.revents & POLLIN) != 0;
}

// Whether standard output is this session's controlling terminal, where the prompt already shows.
bool output_is_the_terminal() { return isatty(STDOUT_FILENO) != 0 && tcgetsid(STDOUT_FILENO) == getsid(0); }

// A pipe, or a socket as some shells (ksh93) join a pipeline with: its reader, a pager or another
// program, owns the terminal.
bool output_is_a_pipe() {
    struct stat output {};
    return fstat(STDOUT_FILENO, &output) == 0 && (S_ISFIFO(output.st_mode) || S_ISSOCK(output.st_mode));
}

}  // namespace

void wait_for_key(const char* prompt) {
    if (output_is_a_pipe()) {
        return;
    }
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return;  // no controlling terminal: nobody to wait for
    }
    std::FILE* screen = fdopen(terminal, "w");
    if (screen == nullptr) {
        close(terminal);
        return;
    }
    // A background job cannot read the keyboard (it would only be stopped): it does not wait.
    if (tcgetpgrp(terminal) == getpgrp() && enter_raw_mode(terminal)) {
        if (!output_is_the_terminal()) {
            print_text(screen, prompt);  // the report goes elsewhere: the question shows here too
        }
        if (typed_ahead(terminal)) {
            // All that was typed ahead is the one key press: a part left in the queue would reach
            // the shell as the remains of a command line (`ls` Enter as the command `s`).
            tcflush(terminal, TCIFLUSH);
        } else {
            read_one_key(terminal, screen, prompt);
        }
        restore_terminal();
        end_line(screen);  // the shell's prompt on a line of its own; standard output stays as it is
    }
    std::fclose(screen);
}

}  // namespace newton
