#!/usr/bin/env node
// The page's line discipline, as a console in its usual mode edits a line: what the program
// reads and what the terminal shows for the keys typed.
'use strict';
const assert = require('assert');
const {TerminalLine, WordWrap} = require('../page/terminal_line.js');

function session() {
    const shown = [];
    let interrupted = 0;
    const line = new TerminalLine((text) => shown.push(text), () => { interrupted += 1; });
    const reads = [];
    const read = () => line.read(1024).then((bytes) => reads.push(bytes === null ? null : Buffer.from(bytes).toString()));
    return {line, shown, reads, read, interrupted: () => interrupted};
}

const CASES = [
    // keys typed (one string a key press or paste), what the program reads, what the terminal shows
    {about: 'a line is handed over on Enter, echoed', keys: ['2', '\r'], reads: ['2\n'], shown: '2\r\n'},
    {about: 'Backspace removes the last character', keys: ['1', '2', '\x7f', '3', '\r'], reads: ['13\n'],
        shown: '12\b \b3\r\n'},
    {about: 'Backspace on an empty line does nothing', keys: ['\x7f', '5', '\r'], reads: ['5\n'], shown: '5\r\n'},
    {about: 'Ctrl+U removes the line', keys: ['1 2', '\x15', '7', '\r'], reads: ['7\n'],
        shown: '1 2\b \b\b \b\b \b7\r\n'},
    {about: 'Ctrl+W removes the last word and the blanks after it', keys: ['1 -3 ', '\x17', '4', '\r'],
        reads: ['1 4\n'], shown: '1 -3 \b \b\b \b\b \b4\r\n'},
    {about: 'Ctrl+D on an empty line ends the input', keys: ['\x04'], reads: [null], shown: ''},
    {about: 'Ctrl+D after text hands it over without a line end', keys: ['12', '\x04'], reads: ['12'], shown: '12'},
    {about: 'cursor keys and other control characters do not edit the line', keys: ['4', '\x1b[D', '\x01', '\r'],
        reads: ['4\n'], shown: '4\r\n'},
    {about: 'a pasted text of two lines gives two lines', keys: ['2\r1 0 1\r'], reads: ['2\n', '1 0 1\n'],
        shown: '2\r\n1 0 1\r\n'},
    {about: 'Cyrillic is handed over as UTF-8', keys: ['два', '\r'], reads: ['два\n'], shown: 'два\r\n'},
    {about: 'a tab is kept', keys: ['1\t2', '\r'], reads: ['1\t2\n'], shown: '1\t2\r\n'},
];

// The program's output broken at blanks for a terminal `columns` wide: the rows it shows, each
// line end (the terminal's or a break) a new row.
const WRAPS = [
    {about: 'a word that would cross the edge begins the next row', columns: 20,
        writes: ['Общее число итераций 1.90735e-06 больше нуля\n'],
        rows: ['Общее число итераций', '1.90735e-06 больше', 'нуля', '']},
    {about: 'a line as wide as the terminal stays whole', columns: 10, writes: ['12345 7890\nab\n'],
        rows: ['12345 7890', 'ab', '']},
    {about: 'colours take no room', columns: 8, writes: ['\x1b[31mAAAA\x1b[0m \x1b[32mBBB\x1b[0m\n'],
        rows: ['\x1b[31mAAAA\x1b[0m \x1b[32mBBB\x1b[0m', '']},
    {about: 'a word longer than a row is left to the terminal', columns: 6, writes: ['ab 1234567890\n'],
        rows: ['ab', '1234567890', '']},
    {about: 'a word written in two parts at one moment is one word', columns: 12, writes: ['Задайте пор', 'ядок:'],
        rows: ['Задайте', 'порядок:']},
    {about: 'the typed line counts for the column', columns: 12, writes: ['a()= '], echo: '1 -3 2', after: ['x1=2\n'],
        rows: ['a()= 1 -3 2', 'x1=2', '']},
];

async function wrapped(c) {
    let shown = '';
    const wrap = new WordWrap((text) => { shown += text; }, () => c.columns);
    c.writes.forEach((text) => wrap.program(text));
    await Promise.resolve();
    if (c.echo) {
        wrap.echo(c.echo);
        wrap.echo('\r\n');
        c.after.forEach((text) => wrap.program(text));
        await Promise.resolve();
    }
    return shown.split('\r\n');
}

async function main() {
    let failures = 0;
    for (const c of WRAPS) {
        const rows = await wrapped(c);
        try {
            assert.deepStrictEqual(rows.map((row) => row.trimEnd()), c.rows);
        } catch (error) {
            failures += 1;
            console.error(`FAILED: ${c.about}: ${JSON.stringify(rows)}`);
        }
    }
    for (const c of CASES) {
        const s = session();
        for (const key of c.keys) s.line.type(key);
        for (let i = 0; i < c.reads.length; ++i) await s.read();
        try {
            assert.deepStrictEqual(s.reads, c.reads);
            assert.strictEqual(s.shown.join(''), c.shown);
        } catch (error) {
            failures += 1;
            console.error(`FAILED: ${c.about}: ${error.message}`);
        }
    }
    // The key wait takes the next key whole, unshown, then ends its line; typing goes on after it.
    {
        const s = session();
        let ended = false;
        const wait = s.line.waitKey().then(() => { ended = true; });
        s.line.type('\x1b[A');
        await wait;
        s.line.type('3\r');
        await s.read();
        if (!ended || s.shown.join('') !== '\r\n3\r\n' || s.reads[0] !== '3\n') {
            failures += 1;
            console.error(`FAILED: the key wait: shown ${JSON.stringify(s.shown.join(''))}, read ${s.reads}`);
        }
    }
    // Ctrl+C shows ^C, drops what was typed and pending, and interrupts.
    {
        const s = session();
        s.line.type('5\r');
        s.line.type('1 2');
        s.line.type('\x03');
        s.line.type('9\r');
        await s.read();
        if (s.interrupted() !== 1 || s.reads[0] !== '9\n' || !s.shown.join('').includes('^C\r\n')) {
            failures += 1;
            console.error(`FAILED: Ctrl+C: read ${s.reads}, interrupted ${s.interrupted()}`);
        }
    }
    // A read larger than the program asks for is handed over in parts.
    {
        const s = session();
        s.line.type('12345\r');
        const first = await s.line.read(2);
        const rest = await s.line.read(100);
        if (Buffer.from(first).toString() !== '12' || Buffer.from(rest).toString() !== '345\n') {
            failures += 1;
            console.error('FAILED: a short read');
        }
    }
    // A program done with its input drops the rest of a line it read in part, and only that: the
    // next one reads the next line; a line read whole, or a line handed over by Ctrl+D, stays.
    {
        const s = session();
        s.line.type(`${'7'.repeat(3000)}\r2\r`);
        await s.line.read(1024);
        s.line.dropLine();
        const next = await s.line.read(1024);
        s.line.type('1 -3');
        s.line.type('\x04');
        s.line.type('4\r');
        const whole = await s.line.read(1024);
        s.line.dropLine();
        const after = await s.line.read(1024);
        if (Buffer.from(next).toString() !== '2\n' || Buffer.from(whole).toString() !== '1 -3' ||
            Buffer.from(after).toString() !== '4\n') {
            failures += 1;
            console.error(`FAILED: the rest of a line read in part: ${Buffer.from(next)}, ${Buffer.from(whole)}, ` +
                `${Buffer.from(after)}`);
        }
    }
    console.log(`the line discipline and the breaks at blanks: ${CASES.length + WRAPS.length + 4} checks, ${failures} failed`);
    process.exit(failures === 0 ? 0 : 1);
}

main();
