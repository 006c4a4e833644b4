// The key wait under a pseudo-terminal: it holds until a key, takes a key's whole escape sequence,
// reads Ctrl+C as a key, ends with a line end on the terminal, shows its prompt there when the
// report goes elsewhere, and leaves the terminal as it found it, also when a signal ends it;
// stopped and continued, it goes on in raw mode.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/case_names.h"
#include "tests/program/program_runner.h"

namespace {

const std::string FINAL_PROMPT = "Нажмите любую клавишу";
const std::string POLYNOMIAL = "2\n1 -3 2\n";
const std::string LOCALES = "LOCPATH=" NEWTON_ROOTS_TEST_LOCALES;

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Whether `holds` comes true within the time limit.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The process's state letter from /proc ('T' when stopped).
char process_state(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto at = line.rfind(") ");
    return at == std::string::npos ? '?' : line[at + 2];
}

// The call a sleeping process is blocked in, then its six arguments, from /proc; empty where it
// runs, has ended or the kernel does not tell.
std::vector<unsigned long long> blocked_call(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/syscall");
    std::vector<unsigned long long> fields;
    std::string word;
    while (fields.size() < 7 && file >> word) {
        if (word.find_first_not_of("0123456789abcdefx") != std::string::npos) {
            return {};  // "running"
        }
        fields.push_back(std::stoull(word, nullptr, 0));
    }
    return fields.size() == 7 ? fields : std::vector<unsigned long long>{};
}

// Whether a read, poll or select is blocked with no time limit: a wait that only input ends.
bool waits_without_time_limit(const std::vector<unsigned long long>& call) {
    if (call.empty()) {
        return false;
    }
    const auto number = static_cast<long>(call[0]);
    if (number == SYS_read || (number == SYS_ppoll && call[3] == 0) || (number == SYS_pselect6 && call[5] == 0)) {
        return true;
    }
#ifdef SYS_poll
    if (number == SYS_poll && static_cast<int>(call[3]) < 0) {
        return true;
    }
#endif
#ifdef SYS_select
    if (number == SYS_select && call[5] == 0) {
        return true;
    }
#endif
    return false;
}

// Whether a signal is pending for the process: one sent that it has not yet acted on.
bool signal_pending(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
            line.find_first_not_of("0\t ", line.find(':') + 1) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether the process is asleep in a wait for input with no time limit, every signal sent to it
// dealt with: it goes on only when a key comes.
bool waits_for_input(pid_t process) {
    return !signal_pending(process) && process_state(process) == 'S' &&
           waits_without_time_limit(blocked_call(process)) && process_state(process) == 'S';
}

// How the program's process group stands to the terminal.
enum class Group : std::uint8_t {
    job,         // a group of its own in the foreground, as a shell starts a command
    shared,      // the group of the terminal's owner, which no shell controls: stops are discarded
    background,  // a group of its own that the terminal does not serve
};

struct TerminalSetup {
    std::string input = POLYNOMIAL;
    bool input_from_terminal = false;  // instead of a pipe holding `input`
    Group group = Group::job;
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    std::string output_path;                     // standard output to this file rather than the terminal
    int ignored_signal = 0;                      // started with this signal ignored, as nohup starts a command
    const char* program = NEWTON_ROOTS_PROGRAM;  // or the companion, or a shell
    std::vector<std::string> arguments;          // after the program's name
    unsigned short columns = 0;                  // the terminal's width, where it tells one
};

// The sanitizers' settings of the test's environment, with their own reports on the signals of
// faults off: what the program does on such a signal is what these tests look at.
std::vector<std::string> program_environment(const std::vector<std::string>& wanted) {
    std::vector<std::string> environment = wanted;
    std::vector<char*> forwarded;
    forward_sanitizer_options(forwarded);
    const std::string asan_prefix = "ASAN_OPTIONS=";
    std::string asan_options = asan_prefix;
    for (const std::string entry : forwarded) {
        if (entry.starts_with(asan_prefix)) {
            asan_options += entry.substr(asan_prefix.size()) + ":";
        } else {
            environment.push_back(entry);
        }
    }
    environment.push_back(asan_options + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0");
    return environment;
}

// In the child that owns the terminal, as a shell would: runs the program with standard input
// from a pipe holding the input (or from the terminal itself), then reports how it ended, whether
// the terminal's settings came back, and what input it left unread.
[[noreturn]] void run_under_terminal(const TerminalSetup& setup) {
    termios before{};
    tcgetattr(0, &before);
    int feed[2];
    int gate[2];  // the program starts once its id is on the screen, ahead of all it writes
    if (pipe(feed) != 0 || pipe(gate) != 0) {
        _exit(90);
    }
    std::vector<std::string> environment_text = program_environment(setup.environment);
    std::vector<char*> environment;
    environment.reserve(environment_text.size() + 1);
    for (std::string& entry : environment_text) {
        environment.push_back(entry.data());
    }
    environment.push_back(nullptr);
    const pid_t program = fork();
    if (program == 0) {
        if (setup.group != Group::shared) {
            setpgid(0, 0);
        }
        if (setup.group == Group::job) {
            signal(SIGTTOU, SIG_IGN);  // a group not yet in the foreground may still take it
            tcsetpgrp(0, getpid());
            signal(SIGTTOU, SIG_DFL);
        }
        if (setup.ignored_signal != 0) {
            signal(setup.ignored_signal, SIG_IGN);
        }
        const rlimit no_core{0, 0};  // the signals that dump core leave no files behind
        setrlimit(RLIMIT_CORE, &no_core);
        if (!setup.input_from_terminal) {
            dup2(feed[0], 0);
        }
        if (!setup.output_path.empty()) {
            dup2(open(setup.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        }
        close(feed[0]);
        close(feed[1]);
        close(gate[1]);
        char opened = 0;
        if (read(gate[0], &opened, 1) < 0) {
            _exit(92);
        }
        close(gate[0]);
        std::vector<char*> arguments = {const_cast<char*>(setup.program)};
        for (const std::string& argument : setup.arguments) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execve(setup.program, arguments.data(), environment.data());
        _exit(127);
    }
    signal(SIGTTOU, SIG_IGN);  // to take the terminal back from the program's job
    close(feed[0]);
    if (write(feed[1], setup.input.data(), setup.input.size()) < 0) {
        _exit(91);
    }
    close(feed[1]);
    std::printf("PID=%d\n", static_cast<int>(program));
    std::fflush(stdout);
    close(gate[0]);
    close(gate[1]);
    int status = 0;
    waitpid(program, &status, 0);
    tcsetpgrp(0, getpgrp());
    termios after{};
    tcgetattr(0, &after);
    const bool same = same_settings(before, after);

    // What was typed is in the terminal's queue already: the key that ended the wait came with it.
    termios drain = after;
    drain.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    drain.c_cc[VMIN] = 0;
    drain.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &drain);
    std::string leftover;
    unsigned char byte = 0;
    while (read(0, &byte, 1) == 1) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        leftover += hex;
    }
    tcsetattr(0, TCSANOW, &after);
    // Straight after what the program wrote last, so that the test sees whether that ended a line.
    std::printf("RESULT exit=%d signal=%d same=%d leftover=[%s]\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                WIFSIGNALED(status) ? WTERMSIG(status) : 0, same ? 1 : 0, leftover.c_str());
    std::fflush(stdout);
    _exit(0);
}

// What runs in the child that owns the terminal, for a test that brings its own (a shell).
struct OwnerOfTheTerminal {
    std::function<void()> run;  // does not return
};

class Terminal {
public:
    explicit Terminal(const TerminalSetup& setup = {})
        : Terminal(OwnerOfTheTerminal{[&] { run_under_terminal(setup); }}, setup.columns) {}
    explicit Terminal(const OwnerOfTheTerminal& owner, unsigned short columns = 0) {
        int slave = -1;
        winsize size{.ws_row = 24, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
        if (openpty(&master_, &slave, nullptr, nullptr, columns > 0 ? &size : nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        tcgetattr(slave, &initial_settings_);
        child_ = fork();
        if (child_ == 0) {
            close(master_);
            login_tty(slave);
            owner.run();
            _exit(126);
        }
        close(slave);
    }
    pid_t owner() const { return child_; }
    ~Terminal() {
        close(master_);
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Reads the screen until `text` shows (`times` times in all) or the time runs out.
    bool read_until(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10),
                    int times = 1) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (shown(text) < times) {
            if (!read_more(deadline)) {
                return shown(text) >= times;
            }
        }
        return true;
    }

    // How many times `text` has shown so far.
    int shown(const std::string& text) const {
        int times = 0;
        for (auto at = screen_.find(text); at != std::string::npos; at = screen_.find(text, at + text.size())) {
            ++times;
        }
        return times;
    }

    void type(const std::string& keys) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // The program's process id, from the first line of the terminal's owner.
    pid_t program() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (screen_.find("PID=") == std::string::npos ||
               screen_.find('\n', screen_.find("PID=")) == std::string::npos) {
            if (!read_more(deadline)) {
                return -1;
            }
        }
        return static_cast<pid_t>(std::stoi(screen_.substr(screen_.find("PID=") + 4)));
    }

    // The prompt showed and the program then waited for a key (see keeps_waiting).
    bool waits_at_prompt(const std::string& prompt = FINAL_PROMPT) {
        return read_until(prompt) && keeps_waiting(program());
    }
    bool waits_at_prompt(pid_t program, const std::string& prompt) {
        return read_until(prompt) && keeps_waiting(program);
    }

    // Whether the program comes to wait for input, every signal dealt with, before it ends or the
    // time runs out; what it writes meanwhile is read on.
    bool keeps_waiting(pid_t program) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!waits_for_input(program)) {
            const char state = process_state(program);
            if (state == 'Z' || state == '?' || shown("RESULT") > 0 || std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            read_more(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        }
        return shown("RESULT") == 0;
    }

    std::string result() {
        read_until("]\r\n");
        const auto at = screen_.find("RESULT");
        return at == std::string::npos ? "" : screen_.substr(at, screen_.find(']', at) - at + 1);
    }

    const std::string& screen() const { return screen_; }

    // The terminal's settings as the programs on it see them.
    termios settings() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }
    void set_settings(const termios& settings) const { tcsetattr(master_, TCSANOW, &settings); }
    const termios& initial_settings() const { return initial_settings_; }

private:
    // Adds what the terminal has shown next to the screen; false when the time ran out or the
    // terminal closed.
    bool read_more(std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[1024];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            screen_.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
    }

    int master_ = -1;
    pid_t child_ = -1;
    termios initial_settings_{};
    std::string screen_;
};

struct KeyCase {
    const char* name;
    std::string keys;
    std::string unread;  // the bytes after the key, left for the shell, in hex
};

class KeyWait : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyWait, HoldsUntilAKeyAndTakesAllOfIt) {
    Terminal terminal;
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type(GetParam().keys);
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[" + GetParam().unread + "]")
        << terminal.screen();
    // The key ends the prompt's line: the shell's prompt starts on a line of its own.
    EXPECT_NE(terminal.screen().find(FINAL_PROMPT + "\r\nRESULT"), std::string::npos) << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWait,
    testing::Values(KeyCase{"Letter", "x"}, KeyCase{"Enter", "\r"}, KeyCase{"CtrlC", "\x03"}, KeyCase{"CtrlZ", "\x1a"},
                    KeyCase{"CtrlBackslash", "\x1c"}, KeyCase{"CtrlS", "\x13"}, KeyCase{"LoneEscape", "\x1b"},
                    KeyCase{"ArrowUp", "\x1b[A"}, KeyCase{"ApplicationArrow", "\x1bOB"},
                    KeyCase{"CtrlShiftRight", "\x1b[1;6C"}, KeyCase{"PageDown", "\x1b[6~"},
                    KeyCase{"Delete", "\x1b[3~"}, KeyCase{"VT220Home", "\x1b[1~"}, KeyCase{"VT220End", "\x1b[4~"},
                    KeyCase{"F1", "\x1bOP"}, KeyCase{"F12", "\x1b[24~"}, KeyCase{"LinuxConsoleF1", "\x1b[[A"},
                    KeyCase{"RxvtShiftInsert", "\x1b[2$"}, KeyCase{"AltX", "\x1bx"}, KeyCase{"AltUp", "\x1b\x1b[A"},
                    KeyCase{"CyrillicLetter", "\xd0\xb9"},
                    // One key only: what was typed after it is the shell's.
                    KeyCase{"LetterThenLetter", "xy", "79"}, KeyCase{"ArrowThenLetter", "\x1b[Ax", "78"},
                    KeyCase{"RxvtShiftInsertThenLetter", "\x1b[2$x", "78"},
                    KeyCase{"LinuxConsoleF1ThenLetter", "\x1b[[Ax", "78"},
                    KeyCase{"CyrillicLetterThenLetter", "\xd0\xb9x", "78"}),
    newton_tests::CaseName());

TEST(KeyWait, KeyTypedAheadEndsItAtOnce) {
    Terminal terminal;
    terminal.type("q");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

// Typed while the program worked, before the wait: all of it is the one key press, and nothing of
// it reaches the shell (`ls` Enter would have left the command `s`). The dialogue reads its lines
// from the terminal, a line at a time, so what follows the last one is still queued at the wait.
struct TypedAheadCase {
    const char* name;
    std::string after_the_input;
};

class KeysTypedAhead : public testing::TestWithParam<TypedAheadCase> {};

TEST_P(KeysTypedAhead, EndTheWaitAndNoneReachesTheShell) {
    Terminal terminal({.input = "", .input_from_terminal = true});
    ASSERT_TRUE(terminal.read_until("Задайте порядок уравнения: "));
    terminal.type("2\n");
    ASSERT_TRUE(terminal.read_until("a()= "));
    terminal.type("1 -3 2\n" + GetParam().after_the_input);
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
    EXPECT_NE(terminal.screen().find(FINAL_PROMPT + "\r\nRESULT"), std::string::npos) << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysTypedAhead,
                         testing::Values(TypedAheadCase{"Command", "ls\r"}, TypedAheadCase{"LineNotEnded", "ls"},
                                         TypedAheadCase{"Lines", "ls\rpwd\r"},
                                         TypedAheadCase{"Arrows", "\x1b[A\x1b[A"}),
                         newton_tests::CaseName());

TEST(KeyWait, BackgroundJobDoesNotWait) {
    Terminal terminal({.group = Group::background});
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
    // No wait, so no line end of its own: the terminal has exactly what standard output had.
    EXPECT_NE(terminal.screen().find(FINAL_PROMPT + "RESULT"), std::string::npos) << terminal.screen();
}

TEST(KeyWait, DialogueTypedInTheTerminal) {
    Terminal terminal({.input = "", .input_from_terminal = true});
    ASSERT_TRUE(terminal.read_until("Задайте порядок уравнения: "));
    terminal.type("2\n");
    ASSERT_TRUE(terminal.read_until("a()= "));
    terminal.type("1 -3 2\n");
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("\x1b[B");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]");
    EXPECT_NE(terminal.screen().find("a()= 1 -3 2\r\n\r\nКорни полинома: \r\nx1=2 0i\r\nx2=1 0i\r\n"),
              std::string::npos)
        << terminal.screen();
}

// Input typed on the terminal and ended with Ctrl+D: a refusal on a line that was not ended starts
// a line of its own rather than stand after the typed text; after a line end, or with nothing
// typed after the prompt, it follows as in a pipe.
struct EndedLineCase {
    const char* name;
    std::string degree;  // typed at the first prompt, or empty where `typed` is
    std::string typed;   // typed at "a()= "
    std::string shown;   // the screen from the prompt on, to the message's first words
};

class InputEndedOnTheTerminal : public testing::TestWithParam<EndedLineCase> {};

TEST_P(InputEndedOnTheTerminal, RefusalStartsOnALineOfItsOwn) {
    Terminal terminal({.input = "", .input_from_terminal = true});
    ASSERT_TRUE(terminal.read_until("Задайте порядок уравнения: "));
    if (!GetParam().degree.empty()) {
        terminal.type(GetParam().degree);
    } else {
        terminal.type("2\n");
        ASSERT_TRUE(terminal.read_until("a()= "));
        terminal.type(GetParam().typed);
    }
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=1 signal=0 same=1 leftover=[]") << terminal.screen();
    EXPECT_NE(terminal.screen().find(GetParam().shown), std::string::npos) << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputEndedOnTheTerminal,
    testing::Values(
        EndedLineCase{"CoefficientsNotEnded", "", "1 -3\x04\x04", "a()= 1 -3\r\nОшибка: коэффициент a2 не задан"},
        EndedLineCase{"BlankNotEnded", "", "1 -3 \x04\x04", "a()= 1 -3 \r\nОшибка: коэффициент a2 не задан"},
        EndedLineCase{"TextAfterTheLast", "", "1 -3 2 x\x04\x04", "a()= 1 -3 2 x\r\nОшибка: коэффициент a2 последний"},
        EndedLineCase{"DegreeNotEnded", "2x\x04\x04", "", "уравнения: 2x\r\nОшибка: порядок уравнения должен"},
        EndedLineCase{"LineEnded", "", "1 -3\n\x04", "a()= 1 -3\r\nОшибка: коэффициент a2 не задан"},
        EndedLineCase{"NothingTyped", "", "\x04", "a()= Ошибка: коэффициент a0 не задан"}),
    newton_tests::CaseName());

// `newton-roots < in > report.txt` from a terminal: the report goes to the file unchanged, and the
// terminal shows the final prompt, in its own character set, and the line end after the key.
TEST(KeyWait, PromptOnTheTerminalWhenTheReportGoesElsewhere) {
    const std::string report = testing::TempDir() + "newton-roots-report-" + std::to_string(getpid()) + ".txt";
    const std::vector<std::string> koi8r = {LOCALES, "LANG=ru_RU.KOI8-R"};
    const std::string prompt = convert_from_utf8(FINAL_PROMPT, "KOI8-R");
    {
        Terminal terminal({.environment = koi8r, .output_path = report});
        ASSERT_TRUE(terminal.waits_at_prompt(prompt)) << terminal.screen();
        terminal.type("x");
        EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]");
        EXPECT_NE(terminal.screen().find(prompt + "\r\nRESULT"), std::string::npos) << terminal.screen();
        EXPECT_EQ(terminal.screen().find(convert_from_utf8("Корни", "KOI8-R")), std::string::npos);
    }
    EXPECT_EQ(read_file(report), run_program({.input = POLYNOMIAL, .environment = koi8r}).out);
    std::remove(report.c_str());
}

struct SignalCase {
    const char* name;
    int signal;
};

class SignalDuringWait : public testing::TestWithParam<SignalCase> {};

// Every signal whose default action ends the program, core dumps included.
TEST_P(SignalDuringWait, RestoresTheTerminal) {
    Terminal terminal;
    const pid_t program = terminal.program();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    kill(program, GetParam().signal);
    EXPECT_EQ(terminal.result(), "RESULT exit=-1 signal=" + std::to_string(GetParam().signal) + " same=1 leftover=[]");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringWait,
    testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hangup", SIGHUP}, SignalCase{"Interrupt", SIGINT},
                    SignalCase{"Quit", SIGQUIT}, SignalCase{"Abort", SIGABRT}, SignalCase{"Segv", SIGSEGV},
                    SignalCase{"Bus", SIGBUS}, SignalCase{"Fpe", SIGFPE}, SignalCase{"Ill", SIGILL},
                    SignalCase{"Trap", SIGTRAP}, SignalCase{"Sys", SIGSYS}, SignalCase{"Xcpu", SIGXCPU},
                    SignalCase{"Usr1", SIGUSR1}, SignalCase{"Usr2", SIGUSR2}, SignalCase{"Alarm", SIGALRM},
                    SignalCase{"VirtualAlarm", SIGVTALRM}, SignalCase{"Prof", SIGPROF}, SignalCase{"Poll", SIGPOLL},
                    SignalCase{"Power", SIGPWR}, SignalCase{"StackFault", SIGSTKFLT},
                    SignalCase{"RealTimeFirst", SIGRTMIN}, SignalCase{"RealTimeLast", SIGRTMAX}),
    newton_tests::CaseName());

struct IgnoredCase {
    const char* name;
    int started_ignored;  // the signal the program is started with ignored, or 0
    int sent;
};

class IgnoredSignalDuringWait : public testing::TestWithParam<IgnoredCase> {};

// As under nohup, a signal ignored at the start stays ignored; SIGXFSZ the program ignores itself,
// a write beyond the file size limit being a failure to report. The wait goes on in raw mode.
TEST_P(IgnoredSignalDuringWait, WaitGoesOn) {
    Terminal terminal({.ignored_signal = GetParam().started_ignored});
    const pid_t program = terminal.program();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    kill(program, GetParam().sent);
    EXPECT_TRUE(terminal.keeps_waiting(program)) << terminal.screen();
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignalDuringWait,
                         testing::Values(IgnoredCase{"StartedIgnored", SIGHUP, SIGHUP},
                                         IgnoredCase{"FileSizeLimit", 0, SIGXFSZ}),
                         newton_tests::CaseName());

struct StopCase {
    const char* name;
    int signal;
    Group group;
    bool stops;
};

class StopDuringWait : public testing::TestWithParam<StopCase> {};

// Stopped, the terminal has its own settings; continued, raw mode is back, the prompt shows again
// (a shell has written over it) and a key still ends the wait, after which the settings come back
// again.
TEST_P(StopDuringWait, RestoresThenWaitsOnInRawMode) {
    const StopCase& c = GetParam();
    Terminal terminal({.group = c.group});
    const pid_t program = terminal.program();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    const termios raw = terminal.settings();
    ASSERT_FALSE(same_settings(raw, terminal.initial_settings()));
    kill(program, c.signal);
    if (c.stops) {
        ASSERT_TRUE(eventually([&] { return process_state(program) == 'T'; }));
        if (c.signal == SIGSTOP) {
            terminal.set_settings(terminal.initial_settings());  // no handler sees it: a shell restores
        }
        EXPECT_TRUE(same_settings(terminal.settings(), terminal.initial_settings()));
        kill(program, SIGCONT);
        EXPECT_TRUE(terminal.read_until(FINAL_PROMPT, std::chrono::seconds(10), 2)) << terminal.screen();
    } else {
        EXPECT_TRUE(terminal.keeps_waiting(program)) << terminal.screen();
    }
    EXPECT_TRUE(eventually([&] { return same_settings(terminal.settings(), raw); }));
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(Stops, StopDuringWait,
                         testing::Values(StopCase{"TerminalStop", SIGTSTP, Group::job, true},
                                         StopCase{"BackgroundRead", SIGTTIN, Group::job, true},
                                         StopCase{"BackgroundWrite", SIGTTOU, Group::job, true},
                                         StopCase{"Stop", SIGSTOP, Group::job, true},
                                         // A group without a shell is not stopped: the wait goes on.
                                         StopCase{"TerminalStopWithoutAShell", SIGTSTP, Group::shared, false}),
                         newton_tests::CaseName());

// Where the terminal's settings were changed by another program while the wait held (a pager run
// meanwhile, a shell), the key leaves them to it rather than put back those saved before.
TEST(KeyWait, LeavesTheSettingsAnotherProgramMade) {
    Terminal terminal;
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    termios another = terminal.initial_settings();
    another.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    terminal.set_settings(another);
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=0 leftover=[]") << terminal.screen();
    EXPECT_TRUE(same_settings(terminal.settings(), another));
}

// The processes whose parent is `parent`, ended ones not yet waited for among them.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto at = line.rfind(") ");
        if (at == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(at + 2));
        char state = 0;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) {
            children.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return children;
}

// The one process whose parent is `parent`, or -1.
pid_t child_of(pid_t parent) {
    const std::vector<pid_t> children = children_of(parent);
    return children.size() == 1 ? children[0] : -1;
}

struct PagerCase {
    const char* name;
    const char* program;
    std::string input;
};

class Pager : public testing::TestWithParam<PagerCase> {};

// `newton-roots < in | less` from a shell: the pager owns the terminal, so the program does not
// wait for a key nor touch the terminal's settings; once the pager has quit, the terminal has the
// settings it had before, and nothing is left waiting.
TEST_P(Pager, OwnsTheTerminalWhenTheReportGoesThroughAPipe) {
    const PagerCase& c = GetParam();
    if (access("/usr/bin/less", X_OK) != 0) {
        GTEST_SKIP() << "less is not installed";
    }
    const std::string pipeline = std::string("'") + c.program + "' | /usr/bin/less -PsPAGER-WAITS";
    Terminal terminal({.input = c.input,
                       .environment = {"LC_ALL=C.UTF-8", "TERM=xterm", "LESSHISTFILE=-", "LESS=", "PATH=/usr/bin:/bin"},
                       .program = "/bin/sh",
                       .arguments = {"-c", pipeline}});
    const pid_t shell = terminal.program();
    ASSERT_GT(shell, 0);
    ASSERT_TRUE(terminal.read_until("PAGER-WAITS")) << terminal.screen();
    // The program, started before the pager, ends by itself while the pager still shows.
    EXPECT_TRUE(eventually([&] {
        int running = 0;
        for (const pid_t child : children_of(shell)) {
            running += process_state(child) != 'Z' ? 1 : 0;
        }
        return running == 1;
    })) << terminal.screen();
    terminal.type("q");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
}

INSTANTIATE_TEST_SUITE_P(Programs, Pager,
                         testing::Values(PagerCase{"Program", NEWTON_ROOTS_PROGRAM, POLYNOMIAL},
                                         PagerCase{"Companion", NEWTON_ROOTS_EXPLAIN_PROGRAM,
                                                   "9\n1 0 0 0 0 0 0 0 0 -1\n"}),
                         newton_tests::CaseName());

struct JobStopCase {
    const char* name;
    int signal;
    // The line end typed to the shell: Enter sends a carriage return, which a terminal still raw
    // does not turn into a line end; Ctrl+J sends one itself.
    const char* line_end;
};

class JobControl : public testing::TestWithParam<JobStopCase> {};

// Under an interactive shell's job control (dash, which leaves the terminal's settings to its
// jobs): `newton-roots < in`, a stop, `bg`: the shell has its terminal settings back at once while
// the job waits on in the background; `fg`: raw mode again and the prompt shown again before the
// wait; then a key. After a SIGSTOP, which no handler sees, the terminal is raw until `bg`.
TEST_P(JobControl, StoppedContinuedInTheBackgroundThenBroughtBack) {
    if (access("/bin/dash", X_OK) != 0) {
        GTEST_SKIP() << "dash is not installed";
    }
    const std::string end = GetParam().line_end;
    const std::string input = testing::TempDir() + "newton-roots-job-" + std::to_string(getpid()) + ".in";
    std::ofstream(input) << POLYNOMIAL;
    std::vector<std::string> environment_text =
        program_environment({"LC_ALL=C.UTF-8", "PS1=SHELL> ", "PATH=/usr/bin:/bin", "ENV=", "HOME=/"});
    Terminal terminal(OwnerOfTheTerminal{[&] {
        std::vector<char*> environment;
        environment.reserve(environment_text.size() + 1);
        for (std::string& entry : environment_text) {
            environment.push_back(entry.data());
        }
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>("dash"), const_cast<char*>("-i"), nullptr};
        execve("/bin/dash", arguments, environment.data());
    }});
    ASSERT_TRUE(terminal.read_until("SHELL> ")) << terminal.screen();
    const termios shells = terminal.settings();
    terminal.type(std::string(NEWTON_ROOTS_PROGRAM) + " < '" + input + "'\r");
    ASSERT_TRUE(terminal.read_until(FINAL_PROMPT)) << terminal.screen();
    const pid_t program = child_of(terminal.owner());
    ASSERT_GT(program, 0);
    ASSERT_TRUE(terminal.waits_at_prompt(program, FINAL_PROMPT)) << terminal.screen();
    const termios raw = terminal.settings();
    ASSERT_FALSE(same_settings(raw, shells));

    kill(program, GetParam().signal);
    ASSERT_TRUE(terminal.read_until("SHELL> ", std::chrono::seconds(10), 2)) << terminal.screen();
    terminal.type("bg" + end);
    EXPECT_TRUE(eventually([&] { return same_settings(terminal.settings(), shells); })) << terminal.screen();
    ASSERT_TRUE(terminal.read_until("SHELL> ", std::chrono::seconds(10), 3)) << terminal.screen();
    EXPECT_TRUE(eventually([&] { return process_state(program) == 'S'; }));  // waiting on, in the background

    terminal.type("fg\r");
    EXPECT_TRUE(terminal.read_until(FINAL_PROMPT, std::chrono::seconds(10), 2)) << terminal.screen();
    EXPECT_TRUE(eventually([&] { return same_settings(terminal.settings(), raw); }));
    terminal.type("x");
    ASSERT_TRUE(terminal.read_until("SHELL> ", std::chrono::seconds(10), 4)) << terminal.screen();
    EXPECT_TRUE(same_settings(terminal.settings(), shells));
    terminal.type("echo EXIT=$?\r");
    EXPECT_TRUE(terminal.read_until("EXIT=0")) << terminal.screen();
    std::remove(input.c_str());
}

INSTANTIATE_TEST_SUITE_P(Stops, JobControl,
                         testing::Values(JobStopCase{"Stop", SIGSTOP, "\n"},
                                         JobStopCase{"TerminalStop", SIGTSTP, "\r"}),
                         newton_tests::CaseName());

// A run takes milliseconds; the bound is for a loaded machine, and a wait for a key that never
// comes passes it.
TEST(KeyWait, WithoutATerminalEndsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = run_program({.input = POLYNOMIAL});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

struct ColourCase {
    const char* name;
    std::vector<std::string> environment;  // TERM, COLORTERM and NO_COLOR entries
    bool coloured;
};

class CompanionColour : public testing::TestWithParam<ColourCase> {};

TEST_P(CompanionColour, ColoursTheMapOnlyOnATerminalThatShowsColour) {
    TerminalSetup setup{.program = NEWTON_ROOTS_EXPLAIN_PROGRAM};
    setup.environment.insert(setup.environment.end(), GetParam().environment.begin(), GetParam().environment.end());
    Terminal terminal(setup);
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
    // The letter in one of the text map's twelve colours, whichever the root's position gives.
    bool letter_coloured = false;
    for (const char* code : {"31", "32", "33", "34", "35", "36", "91", "92", "93", "94", "95", "96"}) {
        letter_coloured =
            letter_coloured || terminal.screen().find(std::string("\x1b[") + code + "mA\x1b[0m") != std::string::npos;
    }
    EXPECT_EQ(letter_coloured, GetParam().coloured);
    EXPECT_EQ(terminal.screen().find('\x1b') != std::string::npos, GetParam().coloured);
}

// The rules themselves are the table of tests/unit/colour_choice_test.cpp; here, that the
// companion asks them with its terminal's TERM and NO_COLOR.
INSTANTIATE_TEST_SUITE_P(Terms, CompanionColour,
                         testing::Values(ColourCase{"Xterm", {"TERM=xterm-256color"}, true},
                                         ColourCase{"NoColor", {"TERM=xterm-256color", "NO_COLOR=1"}, false}),
                         newton_tests::CaseName());

// The picture's progress line on a narrow terminal: each update within the width, its last column
// left free, so that none wraps and scrolls a line.
TEST(CompanionProgress, KeepsWithinTheTerminalsWidth) {
    const std::string picture = testing::TempDir() + "newton-roots-progress-" + std::to_string(getpid()) + ".png";
    constexpr unsigned short COLUMNS = 30;
    Terminal terminal({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM,
                       .arguments = {"--picture=" + picture, "--picture-size=300x300"},
                       .columns = COLUMNS});
    ASSERT_TRUE(terminal.waits_at_prompt()) << terminal.screen();
    terminal.type("x");
    EXPECT_EQ(terminal.result(), "RESULT exit=0 signal=0 same=1 leftover=[]") << terminal.screen();
    std::remove(picture.c_str());
    const std::string& screen = terminal.screen();
    const std::string label = "Картина бассейнов: ";
    int updates = 0;
    for (auto at = screen.find(label); at != std::string::npos; at = screen.find(label, at + label.size())) {
        ++updates;
        const std::string shown = screen.substr(at, screen.find('\r', at) - at);
        std::size_t columns = 0;
        for (const char byte : shown) {
            columns += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;  // one a UTF-8 character
        }
        EXPECT_LT(columns, COLUMNS) << shown;
    }
    EXPECT_GT(updates, 1) << screen;
}

}  // namespace
