// The picture's worker: its own instance of the program's module (the page's script puts the
// module's code ahead of this, and the page hands it the compiled WebAssembly first), which runs
// the typed dialogue again and searches the picture's points a band of rows at a time as the page
// hands them out, so that the page never waits for it. A newer picture drops an older one.
'use strict';

let module = null;
let compiledArrived = null;
const compiled = new Promise((resolve) => {
    compiledArrived = resolve;
});
const ready = createNewtonRoots({
    noInitialRun: true,
    instantiateWasm: instantiateFrom(compiled),
    newtonHost: {page: false, colour: false, write() {}, read: () => null},
    print() {},
    printErr: (text) => console.error(text),
}).then((instance) => {
    module = instance;
});

function prepare(bytes, mapSize) {
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    const count = module._newton_web_prepare(pointer, bytes.length, mapSize.columns, mapSize.rows);
    module._free(pointer);
    const roots = pictureRoots(count).map((root, index) => ({...root, terminal: module._newton_web_map_root_terminal(index)}));
    const out = module._malloc(16);
    module._newton_web_map_square(out);
    const square = {centreRe: module.HEAPF32[out >> 2], centreIm: module.HEAPF32[(out >> 2) + 1],
        halfWidth: module.HEAPF32[(out >> 2) + 2]};
    module._free(out);
    return {roots, square, legend: legend(0)};
}

// The first `count` roots the current picture names (the text map's before any of its rows):
// [{re, im, slot, colour}].
function pictureRoots(count) {
    const out = module._malloc(16);
    const colour = module._malloc(4);
    const roots = [];
    for (let index = 0; index < count; ++index) {
        const slot = module._newton_web_map_root(index, out, colour);
        roots.push({re: module.HEAPF32[out >> 2], im: module.HEAPF32[(out >> 2) + 1], slot,
            colour: Array.from(module.HEAPU8.subarray(colour, colour + 3))});
    }
    module._free(out);
    module._free(colour);
    return roots;
}

// The PNG picture's legend, for a picture whose searches met what `facts` says (1 beyond the
// single range, 2 below it, 4 in a multiple root's noise, 8 taken on in the extended type, 16 on a
// linear way the cap stopped): [{swatch, light, dark, text}].
function legend(facts) {
    const pointer = module._newton_web_legend(facts);
    if (!pointer) return [];
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return text.split('\n').filter((line) => line.length > 0).map((line) => {
        const fields = line.split(' ');
        const numbers = fields.slice(0, 7).map(Number);
        return {swatch: numbers[0], light: numbers.slice(1, 4), dark: numbers.slice(4, 7), text: fields.slice(7).join(' ')};
    });
}

// The picture being computed, as the page asked for it: its square and size, and whether it is of
// the method alone.
let current = null;

function startPicture(message) {
    const {id, centreRe, centreIm, halfWidth, size, method} = message;
    current = {id, centreRe, centreIm, halfWidth, size, named: message.named};
    module._newton_web_picture_start(method ? 1 : 0);
}

// Rows first to first + count - 1 of the current picture, searched as the companion's picture
// searches them, their roots named after those this worker's earlier rows met, handed over as the
// canvas takes them (four channels a pixel) with their roots, in buffers transferred, not copied.
// A band of an older picture is dropped, and given back as such: the page has moved on.
function band(message) {
    if (!current || message.id !== current.id) {
        postMessage({type: 'rows', id: message.id, dropped: true});
        return;
    }
    const {id, centreRe, centreIm, halfWidth, size} = current;
    const {first, count} = message;
    const started = performance.now();
    if (current.named.length > 0) {
        // A second pass: the band names the roots after those met before its first cell.
        const points = module._malloc(8 * Math.max(1, message.known));
        current.named.slice(0, message.known).forEach(([re, im], k) => {
            module.HEAPF32[(points >> 2) + 2 * k] = re;
            module.HEAPF32[(points >> 2) + 2 * k + 1] = im;
        });
        module._newton_web_name_roots(points, message.known);
        module._free(points);
    }
    const points = count * size;
    const rgb = module._malloc(points * 3);
    const roots = module._malloc(points * 4);
    const rootCount = module._newton_web_basin_rows(centreRe, centreIm, halfWidth, size, first, count, rgb, roots);
    const facts = module._newton_web_band_facts();
    const met = [];
    const point = module._malloc(8);
    for (let k = 0; k < module._newton_web_band_root_count(); ++k) {
        const cell = module._newton_web_band_root(k, point);
        met.push({re: module.HEAPF32[point >> 2], im: module.HEAPF32[(point >> 2) + 1], cell});
    }
    module._free(point);
    const colours = module.HEAPU8.subarray(rgb, rgb + points * 3);
    const pixels = new Uint8ClampedArray(points * 4);
    for (let i = 0, at = 0; i < points; ++i, at += 4) {
        pixels[at] = colours[3 * i];
        pixels[at + 1] = colours[3 * i + 1];
        pixels[at + 2] = colours[3 * i + 2];
        pixels[at + 3] = 255;
    }
    const cells = module.HEAP32.slice(roots >> 2, (roots >> 2) + points);
    module._free(rgb);
    module._free(roots);
    postMessage({type: 'rows', id, first, count, pixels, cells, rootCount, facts, met,
        milliseconds: performance.now() - started}, [pixels.buffer, cells.buffer]);
}

// The companion's PNG picture of the window, as its --picture writes it: its bytes, or null.
function savedPicture({centreRe, centreIm, halfWidth, width, height, method}) {
    const size = module._malloc(4);
    const pointer = module._newton_web_saved_picture(centreRe, centreIm, halfWidth, width, height, method ? 1 : 0, size);
    const bytes = pointer ? module.HEAPU8.slice(pointer, pointer + module.HEAP32[size >> 2]) : null;
    module._free(pointer);
    module._free(size);
    return bytes;
}

function course(re, im) {
    const pointer = module._newton_web_course(re, im);
    if (!pointer) return '';
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return text;
}

onmessage = async (event) => {
    if (event.data.type === 'wasm') {
        compiledArrived(event.data.wasm);
        return;
    }
    await ready;
    const message = event.data;
    if (message.type === 'prepare') {
        current = null;
        postMessage({type: 'prepared', ...prepare(message.input, message.mapSize)});
    } else if (message.type === 'picture') {
        startPicture(message);
    } else if (message.type === 'band') {
        band(message);
    } else if (message.type === 'cancel') {
        current = null;
    } else if (message.type === 'legend') {
        // For the picture just drawn: its roots, the text map's and those its rows met, for its
        // marks and its legend.
        postMessage({type: 'legend', facts: message.facts, legend: legend(message.facts),
            roots: pictureRoots(module._newton_web_picture_root_count())});
    } else if (message.type === 'save') {
        const bytes = savedPicture(message);
        postMessage({type: 'saved', bytes}, bytes ? [bytes.buffer] : []);
    } else if (message.type === 'course') {
        postMessage({type: 'course', re: message.re, im: message.im, text: course(message.re, message.im)});
    }
};
