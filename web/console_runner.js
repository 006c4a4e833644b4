#!/usr/bin/env node
// The browser edition's module run by node as a console program: standard input, standard output
// and standard error are the process's, byte for byte, and the exit status is the program's.
//   node console_runner.js MODULE.js [explain] [companion options...] <input
'use strict';
const fs = require('fs');
const path = require('path');

const [modulePath, ...programArguments] = process.argv.slice(2);
if (!modulePath) {
    process.stderr.write('usage: console_runner.js MODULE.js [explain] [options...]\n');
    process.exit(64);
}

function writeAll(descriptor, bytes) {
    for (let done = 0; done < bytes.length;) {
        done += fs.writeSync(descriptor, bytes, done, bytes.length - done);
    }
}

// One read of standard input, as the program asks for it; null at its end.
function readInput(size) {
    const buffer = Buffer.alloc(size);
    for (;;) {
        try {
            const got = fs.readSync(0, buffer, 0, size, null);
            return got > 0 ? buffer.subarray(0, got) : null;
        } catch (error) {
            if (error.code === 'EAGAIN') {
                continue;  // a terminal in non-blocking mode: nothing typed yet
            }
            if (error.code === 'EOF') {
                return null;
            }
            throw error;
        }
    }
}

const createNewtonRoots = require(path.resolve(modulePath));
createNewtonRoots({
    arguments: programArguments,
    newtonHost: {
        page: false,
        colour: false,
        write: writeAll,
        read: readInput,
    },
    // The program writes through the host only; emscripten's own messages are errors.
    print: (text) => process.stderr.write(`${text}\n`),
    printErr: (text) => process.stderr.write(`${text}\n`),
});
