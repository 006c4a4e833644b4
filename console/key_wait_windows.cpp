// The key wait on Windows: input events read one at a time from the console keyboard itself
// (standard input may be redirected), with the console input in raw mode for the wait only and
// its mode restored on every way out, a console control event included. Where standard output is
// a pipe, the program whose input it is owns the console, and there is no wait.
//
// Where standard input is the console too, keys typed while the program worked, before the wait,
// end it at once, all of them taken as the one key press and discarded: left queued, they would
// reach cmd as the remains of a command line. A key typed during the wait is read alone.

#include <windows.h>

#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/key_event.h"

namespace newton {
namespace {

HANDLE raw_input = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;

BOOL WINAPI restore_on_control_event(DWORD /*event*/) {
    if (raw_input != INVALID_HANDLE_VALUE) {
        SetConsoleMode(raw_input, saved_mode);
    }
    return FALSE;  // the default handling goes on: the program ends as it would have
}

// Raw mode: no echo, no line editing, Ctrl+C read as a key rather than an interrupt.
bool enter_raw_mode(HANDLE input) {
    if (GetConsoleMode(input, &saved_mode) == 0) {
        return false;
    }
    raw_input = input;
    SetConsoleCtrlHandler(restore_on_control_event, TRUE);
    const DWORD raw = saved_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    if (SetConsoleMode(input, raw) == 0) {
        SetConsoleCtrlHandler(restore_on_control_event, FALSE);
        raw_input = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

void restore_console() {
    SetConsoleMode(raw_input, saved_mode);
    SetConsoleCtrlHandler(restore_on_control_event, FALSE);
    raw_input = INVALID_HANDLE_VALUE;
}

InputEvent event_of(const INPUT_RECORD& record) {
    InputEvent event;
    switch (record.EventType) {
        case KEY_EVENT:
            event.kind = InputEventKind::key;
            event.key_down = record.Event.KeyEvent.bKeyDown != 0;
            event.virtual_key = record.Event.KeyEvent.wVirtualKeyCode;
            event.character = record.Event.KeyEvent.uChar.UnicodeChar;
            break;
        case MOUSE_EVENT:
            event.kind = InputEventKind::mouse;
            break;
        case FOCUS_EVENT:
            event.kind = InputEventKind::focus;
            break;
        case WINDOW_BUFFER_SIZE_EVENT:
            event.kind = InputEventKind::window_size;
            break;
        default:
            event.kind = InputEventKind::menu;
            break;
    }
    return event;
}

// Whether keys were typed into the console before the wait began; they stay queued until read.
bool keys_typed_ahead(HANDLE input) {
    DWORD count = 0;
    if (GetNumberOfConsoleInputEvents(input, &count) == 0 || count == 0) {
        return false;
    }
    std::vector<INPUT_RECORD> records(count);
    DWORD peeked = 0;
    if (PeekConsoleInputW(input, records.data(), count, &peeked) == 0) {
        return false;
    }
    std::vector<InputEvent> queued;
    queued.reserve(peeked);
    for (DWORD i = 0; i < peeked; ++i) {
        queued.push_back(event_of(records[i]));
    }
    return typed_ahead(queued);
}

// Whether standard input is the console: the dialogue's answers were typed there, and so may be
// keys meant for after it. With the answers from a file or a pipe the console was asked nothing
// before the wait, and the wait reads its queue event by event as it always has.
bool input_is_the_console() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Where standard output goes to a file or a pipe, the prompt went there: the console shows it too.
void show_prompt_on_console(const char* prompt) {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0) {
        return;
    }
    // Read access too: GetConsoleMode, by which print_text knows a console, asks for it.
    if (std::FILE* screen = _wfopen(L"CONOUT$", L"r+")) {
        print_text(screen, prompt);
        std::fclose(screen);
    }
}

// After the key, as on a terminal: the console's line ends, and standard output gets nothing more.
void end_line_on_console() {
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteConsoleW(screen, L"\r\n", 2, &written, nullptr);
    CloseHandle(screen);
}

}  // namespace

void wait_for_key(const char* prompt) {
    // Standard output a pipe: its reader (a pager such as `more`) owns the console.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE) {
        return;
    }
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return;  // no console: nobody to wait for
    }
    if (enter_raw_mode(input)) {
        show_prompt_on_console(prompt);
        bool key = false;
        if (input_is_the_console() && keys_typed_ahead(input)) {
            FlushConsoleInputBuffer(input);
            key = true;
        }
        INPUT_RECORD record{};
        DWORD read = 0;
        while (!key && ReadConsoleInputW(input, &record, 1, &read) != 0 && read == 1) {
            key = ends_key_wait(event_of(record));
        }
        restore_console();
        if (key) {
            end_line_on_console();
        }
    }
    CloseHandle(input);
}

}  // namespace newton
