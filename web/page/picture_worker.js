// The picture's worker: its own instance of the program's module (the page's script puts the
// module's code ahead of this), which runs the typed dialogue again and searches the picture's
// points row by row, so that the page never waits for it. A newer request drops an older one.
'use strict';

let module = null;
let request = 0;  // the picture being computed; a newer one ends it between batches of rows
const ready = createNewtonRoots({
    noInitialRun: true,
    newtonHost: {page: false, colour: false, write() {}, read: () => null},
    print() {},
    printErr: (text) => console.error(text),
}).then((instance) => {
    module = instance;
});

function prepare(bytes) {
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    const count = module._newton_web_prepare(pointer, bytes.length);
    module._free(pointer);
    const roots = [];
    const out = module._malloc(8);
    for (let index = 0; index < count; ++index) {
        const slot = module._newton_web_map_root(index, out);
        roots.push({re: module.HEAPF32[out >> 2], im: module.HEAPF32[(out >> 2) + 1], slot});
    }
    module._free(out);
    return {roots, halfWidth: count > 0 ? module._newton_web_map_half_width() : 0};
}

const ROWS_A_BATCH = 16;

// The rows first, first + stride, ... of the picture: each worker of the page takes its share.
function picture(message) {
    const {id, centreRe, centreIm, halfWidth, size, first, stride} = message;
    const out = module._malloc(size * 8);
    const started = performance.now();
    let row = first;
    const batch = () => {
        if (id !== request) {
            module._free(out);
            return;
        }
        const rows = [];
        const cells = new Int32Array(ROWS_A_BATCH * size * 2);
        for (; rows.length < ROWS_A_BATCH && row < size; row += stride) {
            module._newton_web_basin_row(centreRe, centreIm, halfWidth, size, row, out);
            cells.set(module.HEAP32.subarray(out >> 2, (out >> 2) + size * 2), rows.length * size * 2);
            rows.push(row);
        }
        const done = row >= size;
        postMessage({type: 'rows', id, rows, cells, done, milliseconds: performance.now() - started},
            [cells.buffer]);
        if (done) {
            module._free(out);
        } else {
            setTimeout(batch, 0);  // lets a newer request in
        }
    };
    batch();
}

function course(re, im) {
    const out = module._malloc(8 * 128);
    const count = module._newton_web_course(re, im, out);
    const points = Array.from(module.HEAPF32.subarray(out >> 2, (out >> 2) + 2 * count));
    module._free(out);
    return points;
}

onmessage = async (event) => {
    await ready;
    const message = event.data;
    if (message.type === 'prepare') {
        request = 0;
        postMessage({type: 'prepared', ...prepare(message.input)});
    } else if (message.type === 'picture') {
        request = message.id;
        picture(message);
    } else if (message.type === 'cancel') {
        request = 0;
    } else if (message.type === 'course') {
        postMessage({type: 'course', re: message.re, im: message.im, points: course(message.re, message.im)});
    }
};
