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
    const out = module._malloc(16);
    const colour = module._malloc(4);
    const roots = [];
    for (let index = 0; index < count; ++index) {
        const slot = module._newton_web_map_root(index, out, colour);
        roots.push({re: module.HEAPF32[out >> 2], im: module.HEAPF32[(out >> 2) + 1], slot,
            colour: Array.from(module.HEAPU8.subarray(colour, colour + 3)),
            terminal: module._newton_web_map_root_terminal(index)});
    }
    module._newton_web_map_square(out);
    const square = {centreRe: module.HEAPF32[out >> 2], centreIm: module.HEAPF32[(out >> 2) + 1],
        halfWidth: module.HEAPF32[(out >> 2) + 2]};
    module._free(out);
    module._free(colour);
    return {roots, square, legend: legend(0)};
}

// The PNG picture's legend, for a picture whose searches met what `facts` says (1 beyond the
// single range, 2 below it): [{swatch, light, dark, text}].
function legend(facts) {
    const pointer = module._newton_web_legend(facts & 1, facts & 2);
    if (!pointer) return [];
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return text.split('\n').filter((line) => line.length > 0).map((line) => {
        const fields = line.split(' ');
        const numbers = fields.slice(0, 7).map(Number);
        return {swatch: numbers[0], light: numbers.slice(1, 4), dark: numbers.slice(4, 7), text: fields.slice(7).join(' ')};
    });
}

const ROWS_A_BATCH = 8;

// The rows first, first + stride, ... of the picture: each worker of the page takes its share.
function picture(message) {
    const {id, centreRe, centreIm, halfWidth, size, first, stride} = message;
    const rgb = module._malloc(size * 3);
    const roots = module._malloc(size * 4);
    const started = performance.now();
    let row = first;
    let rootCount = 0;
    let facts = 0;
    const batch = () => {
        if (id !== request) {
            module._free(rgb);
            module._free(roots);
            return;
        }
        const rows = [];
        const colours = new Uint8Array(ROWS_A_BATCH * size * 3);
        const cells = new Int32Array(ROWS_A_BATCH * size);
        for (; rows.length < ROWS_A_BATCH && row < size; row += stride) {
            rootCount = Math.max(rootCount,
                module._newton_web_basin_rows(centreRe, centreIm, halfWidth, size, row, 1, rgb, roots));
            facts |= module._newton_web_band_facts();
            colours.set(module.HEAPU8.subarray(rgb, rgb + size * 3), rows.length * size * 3);
            cells.set(module.HEAP32.subarray(roots >> 2, (roots >> 2) + size), rows.length * size);
            rows.push(row);
        }
        const done = row >= size;
        postMessage({type: 'rows', id, rows, colours, cells, rootCount, facts, done,
            milliseconds: performance.now() - started}, [colours.buffer, cells.buffer]);
        if (done) {
            module._free(rgb);
            module._free(roots);
        } else {
            setTimeout(batch, 0);  // lets a newer request in
        }
    };
    batch();
}

function course(re, im) {
    const pointer = module._newton_web_course(re, im);
    if (!pointer) return '';
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return text;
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
    } else if (message.type === 'legend') {
        postMessage({type: 'legend', facts: message.facts, legend: legend(message.facts)});
    } else if (message.type === 'course') {
        postMessage({type: 'course', re: message.re, im: message.im, text: course(message.re, message.im)});
    }
};
