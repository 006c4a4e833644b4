// The terminal's line discipline, as a console in its usual (canonical) mode gives it: typed
// characters are echoed and kept until Enter hands the line to the program; Backspace, Ctrl+U and
// Ctrl+W edit the line; Ctrl+D hands over what is typed, or on an empty line ends the input;
// Ctrl+C interrupts. While the program waits for a key, the next key is taken whole and not shown.
// Kept apart from the page so that node can check it.
'use strict';

class TerminalLine {
    // echo(text): shows text on the terminal; interrupt(): Ctrl+C was typed.
    constructor(echo, interrupt) {
        this.echo = echo;
        this.interrupt = interrupt;
        this.line = [];      // the characters of the line being typed
        this.ready = [];     // handed-over lines (Uint8Array) and ends of input (null)
        this.inPart = false; // the first of them has been read in part
        this.reader = null;  // the program's pending read: {size, resolve}
        this.keyWaiter = null;
        this.encoder = new TextEncoder();
    }

    // Whether the program waits for input that nobody has typed yet.
    get waitingForInput() {
        return this.reader !== null;
    }

    get waitingForKey() {
        return this.keyWaiter !== null;
    }

    // What the terminal sends for one key press or one paste.
    type(data) {
        if (this.keyWaiter) {
            const resolve = this.keyWaiter;
            this.keyWaiter = null;
            this.echo('\r\n');  // as the console's key wait ends its line
            resolve();
            return;
        }
        if (data.startsWith('\x1b')) {
            return;  // cursor and function keys do not edit a console's line
        }
        for (const character of data) {
            this.character(character);
        }
    }

    character(character) {
        switch (character) {
            case '\r':
            case '\n':
                this.echo('\r\n');
                this.handOver(this.line.join('') + '\n');
                return;
            case '\x7f':
            case '\b':
                if (this.line.length > 0) {
                    this.line.pop();
                    this.echo('\b \b');
                }
                return;
            case '\x15':  // Ctrl+U
                this.echo('\b \b'.repeat(this.line.length));
                this.line = [];
                return;
            case '\x17': {  // Ctrl+W: the word before the cursor and the blanks after it
                let cut = this.line.length;
                while (cut > 0 && /\s/.test(this.line[cut - 1])) --cut;
                while (cut > 0 && !/\s/.test(this.line[cut - 1])) --cut;
                this.echo('\b \b'.repeat(this.line.length - cut));
                this.line.length = cut;
                return;
            }
            case '\x04':  // Ctrl+D
                if (this.line.length === 0) {
                    this.ready.push(null);
                    this.serve();
                } else {
                    this.handOver(this.line.join(''));
                }
                return;
            case '\x03':  // Ctrl+C
                this.echo('^C\r\n');
                this.line = [];
                this.ready = [];
                this.inPart = false;
                this.interrupt();
                return;
            default:
                if (character >= ' ' || character === '\t') {
                    this.line.push(character);
                    this.echo(character);
                }
        }
    }

    handOver(text) {
        this.line = [];
        this.ready.push(this.encoder.encode(text));
        this.serve();
    }

    serve() {
        if (!this.reader || this.ready.length === 0) {
            return;
        }
        const {size, resolve} = this.reader;
        this.reader = null;
        const chunk = this.ready[0];
        if (chunk === null || chunk.length <= size) {
            this.ready.shift();
            this.inPart = false;
            resolve(chunk);
        } else {
            this.ready[0] = chunk.subarray(size);
            this.inPart = true;
            resolve(chunk.subarray(0, size));
        }
    }

    // The program is done with its input: the rest of a line it read in part is dropped, so that
    // the next program starts on the next line (an over-long line refused once, not again).
    dropLine() {
        if (this.inPart) {
            this.ready.shift();
            this.inPart = false;
        }
    }

    // The program's read: up to `size` bytes of handed-over input, or null at its end.
    read(size) {
        return new Promise((resolve) => {
            this.reader = {size, resolve};
            this.serve();
        });
    }

    waitKey() {
        return new Promise((resolve) => {
            this.keyWaiter = resolve;
        });
    }

    // A new program takes the terminal: nothing pending is served to the old one.
    reset() {
        this.line = [];
        this.ready = [];
        this.inPart = false;
        this.reader = null;
        this.keyWaiter = null;
    }
}

// The program's output on a terminal of `columns()` columns, its lines broken at blanks, never
// inside a word or a number: a word that would cross the right edge begins the next row (one
// longer than a row is broken by the terminal, as it must). The words of a line are kept until a
// blank, a line's end or the end of what was written together; escape sequences (colours) take no
// room. The typed characters the line discipline echoes go through it too, for the column.
class WordWrap {
    // write(text): to the terminal; columns(): its width now.
    constructor(write, columns) {
        this.write = write;
        this.columns = columns;
        this.column = 0;   // where the next character goes (as far as this can tell)
        this.blanks = 0;   // blanks after the last word written, not written yet
        this.word = '';    // the word being gathered, with any escape sequences in it
        this.width = 0;    // its columns
        this.escape = '';  // an escape sequence not ended yet
        this.flushing = false;
    }

    // What the program wrote, as text.
    program(text) {
        for (const character of text) {
            if (this.escape) {
                this.escape += character;
                // ESC [ ... ends with a letter (or another final byte); ESC and one more byte otherwise.
                const csi = this.escape.startsWith('\x1b[');
                if ((csi && this.escape.length > 2 && character >= '@' && character <= '~') || (!csi && this.escape.length >= 2 && character !== '[')) {
                    this.word += this.escape;
                    this.escape = '';
                }
                continue;
            }
            switch (character) {
                case '\x1b':
                    this.escape = character;
                    break;
                case ' ':
                    this.placeWord();
                    this.blanks += 1;
                    break;
                case '\t':
                    this.placeWord();
                    this.blanks += 8 - ((this.column + this.blanks) % 8);
                    break;
                case '\r':
                case '\n':
                    this.placeWord();
                    this.placeBlanks();
                    this.write(character === '\n' ? '\r\n' : '\r');
                    this.column = 0;
                    break;
                default:
                    this.word += character;
                    this.width += 1;
            }
        }
        // A prompt is shown at once; a word cut between two writes of one moment is not.
        if (!this.flushing && (this.word || this.blanks)) {
            this.flushing = true;
            queueMicrotask(() => {
                this.flushing = false;
                this.placeWord();
                this.placeBlanks();
            });
        }
    }

    // What the line discipline echoes: typed characters, Backspace's "\b \b", line ends.
    echo(text) {
        this.placeWord();
        this.placeBlanks();
        const columns = this.columns();
        for (const character of text) {
            if (character === '\n' || character === '\r') {
                this.column = 0;
            } else if (character === '\b') {
                this.column = Math.max(0, this.column - 1);
            } else {
                this.column = this.column >= columns ? 1 : this.column + 1;
            }
        }
        this.write(text);
    }

    placeWord() {
        if (this.width === 0 && !this.word) return;
        const columns = this.columns();
        if (this.column > 0 && this.column + this.blanks + this.width > columns) {
            this.write('\r\n');
            this.column = 0;
        } else if (this.blanks > 0) {
            this.write(' '.repeat(this.blanks));
            this.column += this.blanks;
        }
        this.blanks = 0;
        this.write(this.word);
        this.column = this.width > 0 && (this.column + this.width) > columns
            ? ((this.column + this.width - 1) % columns) + 1 : this.column + this.width;
        this.word = '';
        this.width = 0;
    }

    // Blanks at a line's end, as many as the row holds.
    placeBlanks() {
        const room = Math.max(0, Math.min(this.blanks, this.columns() - this.column));
        if (room > 0) this.write(' '.repeat(room));
        this.column += room;
        this.blanks = 0;
    }
}

if (typeof module === 'object') {
    module.exports = {TerminalLine, WordWrap};
}
