// The key wait under a pseudo-terminal: it holds until a key, takes a key's whole escape sequence,
// reads Ctrl+C as a key, and leaves the terminal as it found it, also when a signal ends it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/program_runner.h"

namespace {

// Each test builds a Terminal, which forks a child onto a new pseudo-terminal; that child forks
// again to run the program, waits for it and prints what became of it. The test sits at the master
// end, where it types keys and gathers the output in one growing string. Two lines of the child's
// own frame the program's output: PID= near the start, from which a test can learn whom to signal,
// and RESULT at the end, which tests compare whole. Tests that need the program to be waiting call
// waits_at_prompt() before they type or send a signal.
const std::string FINAL_PROMPT = "Нажмите любую клавишу";

// Compares the flag words and the control characters, where VMIN and VTIME are kept too; the other
// members of termios are left out.
bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// In the child that owns the terminal: runs the program with standard input from a pipe holding
// `input` (or from the terminal itself), then reports how it ended, whether the terminal's
// settings came back, and what input it left unread.
[[noreturn]] void run_under_terminal(const std::string& input, bool input_from_terminal, bool in_background,
                                     const char* program_path, const char* term) {
    // Taken before the fork, so that nothing the program does to the terminal can already be in
    // it.
    termios before{};
    tcgetattr(0, &before);
    int feed[2];
    if (pipe(feed) != 0) {
        _exit(90);
    }
    const pid_t program = fork();
    if (program == 0) {
        if (in_background) {
            // Reading the terminal from such a group normally stops the process with SIGTTIN.
            setpgid(0, 0);  // a process group of its own, not the terminal's foreground one
        }
        if (!input_from_terminal) {
            // Only standard input is replaced: output still goes to the terminal.
            dup2(feed[0], 0);
        }
        close(feed[0]);
        // If the program kept this write end open, its own standard input would never reach end of
        // file.
        close(feed[1]);
        char* arguments[] = {const_cast<char*>(program_path), nullptr};
        char environment_entry[] = "LC_ALL=C.UTF-8";
        // The environment is built from nothing, so the TERM of whoever runs the tests does not
        // reach the program.
        std::vector<char*> environment = {environment_entry};
        if (term != nullptr) {
            environment.push_back(const_cast<char*>(term));
        }
        forward_sanitizer_options(environment);
        environment.push_back(nullptr);
        execve(program_path, arguments, environment.data());
        // Reached only when execve fails; the report then reads exit=127.
        _exit(127);
    }
    close(feed[0]);
    if (write(feed[1], input.data(), input.size()) < 0) {
        _exit(91);
    }
    // With the last write end closed, the program meets end of file after `input`.
    close(feed[1]);
    std::printf("PID=%d\n", static_cast<int>(program));
    std::fflush(stdout);
    int status = 0;
    // Without WUNTRACED this returns when the program ends, not when it is stopped: a stopped
    // program gives no RESULT line.
    waitpid(program, &status, 0);
    termios after{};
    tcgetattr(0, &after);
    // Compared before the draining below changes the settings for its own use.
    const bool same = same_settings(before, after);

    termios drain = after;
    // Out of canonical mode, read hands over bytes that no Enter has followed, as an unread key
    // would be.
    drain.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    drain.c_cc[VMIN] = 0;
    // In tenths of a second: with VMIN 0, a read that gets nothing for 0.2 s returns 0 and ends
    // the loop.
    drain.c_cc[VTIME] = 2;
    tcsetattr(0, TCSANOW, &drain);
    std::string leftover;
    unsigned char byte = 0;
    while (read(0, &byte, 1) == 1) {
        char hex[4];
        // Two digits a byte: had only the escape of "\x1b[A" been taken, leftover would read 5b41.
        std::snprintf(hex, sizeof hex, "%02x", byte);
        leftover += hex;
    }
    tcsetattr(0, TCSANOW, &after);
    // The leading line feed keeps RESULT off the program's last line. A program ended by SIGTERM
    // gives exit=-1 signal=15, one that returns 0 gives exit=0 signal=0.
    std::printf("\nRESULT exit=%d signal=%d same=%d leftover=[%s]\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                WIFSIGNALED(status) ? WTERMSIG(status) : 0, same ? 1 : 0, leftover.c_str());
    // _exit does not flush stdio, so the line has to be pushed out first.
    std::fflush(stdout);
    _exit(0);
}

struct TerminalRun {
    std::string screen;
    std::string result;   // the RESULT line
    bool waited = false;  // the program was still waiting a while after the prompt showed
};

// Owns the master end and the forked child, and releases both when the test leaves its scope.
class Terminal {
public:
    // The program is newton-roots, or the companion; `term` a TERM=... entry of its environment.
    explicit Terminal(const std::string& input, bool input_from_terminal = false, bool in_background = false,
                      const char* program_path = NEWTON_ROOTS_PROGRAM, const char* term = nullptr) {
        child_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            run_under_terminal(input, input_from_terminal, in_background, program_path, term);
        }
    }
    ~Terminal() {
        close(master_);
        kill(child_, SIGKILL);
        // Reaps the child; until then its process number cannot pass to another process, so the
        // kill above is aimed right even if it had already ended.
        waitpid(child_, nullptr, 0);
    }
    // A copy would close the same descriptor and reap the same child a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Reads the screen until `text` shows or the time runs out.
    bool read_until(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Searches everything read since the start, so text that an earlier call took in counts at
        // once, and text split between two reads is still found.
        while (screen_.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                // Back to the deadline check, which tells a time-out from an interrupted poll.
                continue;
            }
            char buffer[1024];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) {
                // On Linux the master's read fails once the other side is closed everywhere; what
                // is on the screen then is final.
                return screen_.find(text) != std::string::npos;
            }
            screen_.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    // The bytes arrive as if from a keyboard, so the terminal's settings decide whether "\x03" is
    // a key or a SIGINT. A failed assertion leaves only this method, not the test.
    void type(const std::string& keys) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Gives the number of the program itself, not of child_. From "PID=1234\r\n" std::stoi stops
    // at the carriage return and gives 1234; without the line the result is -1.
    pid_t program() {
        read_until("\n");
        const auto at = screen_.find("PID=");
        return at == std::string::npos ? -1 : static_cast<pid_t>(std::stoi(screen_.substr(at + 4)));
    }

    // The prompt showed and, some time later, the program had not ended.
    bool waits_at_prompt() { return read_until(FINAL_PROMPT) && !read_until("RESULT", std::chrono::milliseconds(400)); }

    // The terminal turns the line feed into "\r\n", hence the text waited for. Hex digits hold no
    // bracket, so the first ']' after RESULT closes the line; if none came in time, the result is
    // empty.
    std::string result() {
        read_until("]\r\n");
        const auto at = screen_.find("RESULT");
        return at == std::string::npos ? "" : screen_.substr(at, screen_.find(']', at) - at + 1);
    }

    const std::string& screen() const { return screen_; }

private:
    int master_ = -1;
    pid_t child_ = -1;
    std::string screen_;
};

// Order 2, then the coefficients of x^2 - 3x + 2, whose roots are 2 and 1.
const std::string POLYNOMIAL = "2\n1 -3 2\n";

struct KeyCase {
    const char* name;
    std::string keys;
};

// Names the case in test listings instead of dumping its bytes.
[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const KeyCase& c) { return stream << c.name; }

class KeyWait : public testing::TestWithParam<KeyCase> {};

// Typing only after the prompt has held makes the key end a real wait. The empty leftover shows
// that no byte of it was left for the shell.
TEST_P(KeyWait, HoldsUntilAKeyAndTakesAllOfIt) {
    Terminal terminal(POLYNOMIAL);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type(GetParam().keys);
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

// With the usual settings, Ctrl+C, Ctrl+Z and Ctrl+backslash raise signals and Ctrl+S halts
// output, yet each must count as a key here. In a new case, a hex digit right after "\x1b" would
// be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Keys, KeyWait,
                         testing::Values(KeyCase{"Letter", "x"}, KeyCase{"Enter", "\r"}, KeyCase{"CtrlC", "\x03"},
                                         KeyCase{"CtrlZ", "\x1a"}, KeyCase{"CtrlBackslash", "\x1c"},
                                         KeyCase{"CtrlS", "\x13"}, KeyCase{"LoneEscape", "\x1b"},
                                         KeyCase{"ArrowUp", "\x1b[A"}, KeyCase{"ApplicationArrow", "\x1bOB"},
                                         KeyCase{"CtrlShiftRight", "\x1b[1;6C"}, KeyCase{"PageDown", "\x1b[6~"},
                                         KeyCase{"Delete", "\x1b[3~"}, KeyCase{"F1", "\x1bOP"},
                                         KeyCase{"F12", "\x1b[24~"}, KeyCase{"LinuxConsoleF1", "\x1b[[A"},
                                         KeyCase{"RxvtShiftInsert", "\x1b[2$"}, KeyCase{"AltX", "\x1bx"},
                                         KeyCase{"AltUp", "\x1b\x1b[A"}, KeyCase{"CyrillicLetter", "\xd0\xb9"}),
                         [](const auto& test) { return test.param.name; });

TEST(KeyWait, KeyTypedAheadEndsItAtOnce) {
    Terminal terminal(POLYNOMIAL);
    terminal.type("q");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

// If the program tried to read the key and were stopped, result() would come back empty after its
// time limit.
TEST(KeyWait, BackgroundJobDoesNotWait) {
    Terminal terminal(POLYNOMIAL, false, true);
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

TEST(KeyWait, DialogueTypedInTheTerminal) {
    Terminal terminal("", true);
    ASSERT_TRUE(terminal.read_until("Задайте порядок уравнения: "));
    terminal.type("2\n");
    // Each answer waits for its question, so that its echo lands behind it, as the screen check
    // below expects.
    ASSERT_TRUE(terminal.read_until("a()= "));
    terminal.type("1 -3 2\n");
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("\x1b[B");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]");
    EXPECT_NE(terminal.screen().find("a()= 1 -3 2\r\n\r\nКорни полинома: \r\nx1=2 0i\r\nx2=1 0i\r\n"),
              std::string::npos)
        << terminal.screen();
}

struct SignalCase {
    const char* name;
    int signal;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const SignalCase& c) { return stream << c.name; }

class SignalDuringWait : public testing::TestWithParam<SignalCase> {};

// The program must die of the signal itself: restoring the settings and then exiting normally
// would not give exit=-1.
TEST_P(SignalDuringWait, RestoresTheTerminal) {
    Terminal terminal(POLYNOMIAL);
    const pid_t program = terminal.program();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    kill(program, GetParam().signal);
    EXPECT_EQ(terminal.result(), "RESULT exit=-1 signal=" + std::to_string(GetParam().signal) + " same=1 leftover=[]");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWait,
                         testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hangup", SIGHUP},
                                         SignalCase{"Interrupt", SIGINT}),
                         [](const auto& test) { return test.param.name; });

TEST(KeyWait, WithoutATerminalEndsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = run_program({.input = POLYNOMIAL});
    EXPECT_EQ(run.status, 0);
    // The bound tells an immediate end from a wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

struct ColourCase {
    const char* name;
    const char* term;  // the TERM entry, or none
    bool coloured;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const ColourCase& c) { return stream << c.name; }

class CompanionColour : public testing::TestWithParam<ColourCase> {};

TEST_P(CompanionColour, ColoursTheMapOnlyOnATerminalThatShowsColour) {
    Terminal terminal(POLYNOMIAL, false, false, NEWTON_ROOTS_EXPLAIN_PROGRAM, GetParam().term);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
    EXPECT_EQ(terminal.screen().find("\x1b[31mA\x1b[0m") != std::string::npos, GetParam().coloured);
    // Without colour no escape byte at all may appear, not just no red A.
    EXPECT_EQ(terminal.screen().find('\x1b') != std::string::npos, GetParam().coloured);
}

// "Unset" leaves TERM out of the environment, while "Empty" sets it to nothing.
INSTANTIATE_TEST_SUITE_P(Terms, CompanionColour,
                         testing::Values(ColourCase{"Xterm", "TERM=xterm-256color", true},
                                         ColourCase{"Dumb", "TERM=dumb", false}, ColourCase{"Unset", nullptr, false},
                                         ColourCase{"Empty", "TERM=", false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
