#pragma once

// Which bytes from a POSIX terminal in raw mode make one key, and so how much the key wait takes:
// a pure function of the bytes read so far, apart from how they are read.
//
// What one key sends:
// - A character key sends its character in the terminal's encoding (in UTF-8 up to four bytes).
//   Ctrl with a letter sends a control code (Ctrl+C 0x03, Ctrl+Z 0x1A, Ctrl+\ 0x1C), which raw
//   mode, without ISIG and IXON, keeps a byte rather than a signal or flow control.
// - Cursor, editing and function keys send control sequences, ECMA-48 (5th edition, 5.4): CSI is
//   ESC [, then parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and one final byte
//   0x40-0x7E. xterm's ctlseqs ("PC-Style Function Keys") gives ESC [ A for Up, ESC [ 1 ; 6 C for
//   Ctrl+Shift+Right, ESC [ 3 ~ for Delete, ESC [ 2 4 ~ for F12, and in "VT220-Style Function
//   Keys" ESC [ 1 ~ and ESC [ 4 ~ for Home and End (as tmux and screen send them). SS3 is ESC O
//   and one final byte: the arrows in application cursor mode (ESC O A) and F1-F4 (ESC O P .. S).
// - The Linux console's keymap sends F1-F5 as ESC [ [ A .. ESC [ [ E (terminfo's `linux` entry,
//   kf1=\E[[A): the second '[' is a final byte by ECMA-48's ranges, but one more byte follows.
// - rxvt marks Shift, Ctrl and both by ending the sequence with '$', '^' or '@' in place of '~'
//   (ESC [ 2 $ is Shift+Insert; urxvt(7), "Key Codes"). '$' is an intermediate byte by ECMA-48,
//   so it is taken as the end here.
// - Alt with a key sends Escape first (xterm's metaSendsEscape), in rxvt also before a sequence:
//   Alt+Up is ESC ESC [ A.
// - A lone Escape is ESC with nothing after it; a sequence's bytes come together, so what follows
//   an ESC is awaited a moment only.
// References: ECMA-48, https://www.ecma-international.org/publications-and-standards/standards/
// ecma-48/; xterm's ctlseqs, https://invisible-island.net/xterm/ctlseqs/ctlseqs.html;
// `infocmp linux`; urxvt(7).

#include <cstddef>
#include <span>

namespace newton {

// The most bytes one key can be: Alt's Escape, a control sequence's ESC [ and the longest run of
// its parameter and intermediate bytes that is still awaited to an end.
inline constexpr std::size_t LONGEST_SEQUENCE = 32;
inline constexpr std::size_t LONGEST_KEY = 3 + LONGEST_SEQUENCE;

struct KeyExtent {
    std::size_t length = 0;  // the key's bytes, from the first
    bool complete = false;   // false: all the bytes given are the key's, and it awaits more
};

// How much of `bytes`, read one after another from the key's first byte, is one key. A byte that
// breaks off a UTF-8 character (one that is no continuation byte) is taken as its end.
KeyExtent key_extent(std::span<const unsigned char> bytes);

}  // namespace newton
