// The page: the companion's dialogue in a terminal, started again after each key wait, and after
// each total the basin picture, computed by a worker from the same typed text.
'use strict';

// The terminal's colours of the map's letters (red, green, yellow, blue, magenta, cyan, then their
// bright forms, SGR 31 to 36 and 91 to 96) are set to the picture's colours of the roots that take
// them once a picture is made: each root's letters take the one nearest its colour.
const ANSI_NAMES = ['red', 'green', 'yellow', 'blue', 'magenta', 'cyan',
    'brightRed', 'brightGreen', 'brightYellow', 'brightBlue', 'brightMagenta', 'brightCyan'];

function cssColour(rgb) {
    return `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
}

const theme = {background: '#101418', foreground: '#e8e8e8', cursor: '#e8e8e8'};

const PICTURE_SIZE = 800;
// The companion's widest line; a narrower screen gets as many columns as fit, and the longer lines
// are broken at blanks there.
const MOST_COLUMNS = 80;
const LEAST_COLUMNS = 20;
// The text map's size where the terminal holds it (the companion's own), and on a narrower one the
// widest that fits beside the labels of its rows (up to six columns and a blank: "-0.25 ").
const MAP_SIZE = {columns: 41, rows: 21};
const MAP_LABEL_ROOM = 7;
const term = new Terminal({
    cols: MOST_COLUMNS, rows: 34, convertEol: true, scrollback: 10000, cursorBlink: true, theme,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
});
term.open(document.getElementById('terminal'));
// Reverse wraparound: Backspace at a wrapped line's start goes back to the line above.
term.write('\x1b[?45h');

// The width of one column of the terminal's font, measured once.
const columnWidth = (() => {
    const probe = document.createElement('span');
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre;' +
        `font-family: ${term.options.fontFamily}; font-size: ${term.options.fontSize}px;`;
    probe.textContent = 'W'.repeat(100);
    document.body.append(probe);
    const width = probe.getBoundingClientRect().width / 100;
    probe.remove();
    return width;
})();

// As many columns as the terminal's box holds beside its padding and scroll bar, at most the
// companion's widest line.
function fitColumns() {
    const box = document.getElementById('terminal-box');
    const room = box.clientWidth - 12 - 14 - 4;
    const columns = Math.max(LEAST_COLUMNS, Math.min(MOST_COLUMNS, Math.floor(room / columnWidth)));
    if (columns !== term.cols) term.resize(columns, term.rows);
}
fitColumns();
window.addEventListener('resize', fitColumns);
term.focus();

const timings = {loaded: performance.now(), firstPrompt: null, lastHandOver: null, lastTotal: null,
    pictureAsked: null, pictureStarted: null, pictureDone: null};
const decoder = new TextDecoder();
const wrap = new WordWrap((text) => term.write(text), () => term.cols);
const line = new TerminalLine((text) => wrap.echo(text), () => startProgram());
term.onData((data) => line.type(data));

// The program's WebAssembly, compiled once for every dialogue the page starts and for its workers.
const compiled = (() => {
    const text = atob(document.getElementById('newton-wasm').textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
})();

let generation = 0;
let dialogueInput = [];
let mapSize = MAP_SIZE;

// The text map's columns (odd, for its middle label) and rows (half as many, odd too) that fit a
// terminal of `columns` columns.
function mapSizeFor(columns) {
    if (columns >= MAP_SIZE.columns + MAP_LABEL_ROOM) return MAP_SIZE;
    const across = Math.max(3, (columns - MAP_LABEL_ROOM) - ((columns - MAP_LABEL_ROOM + 1) % 2));
    const up = Math.max(3, Math.ceil(across / 2) | 1);
    return {columns: across, rows: up};
}

function startProgram() {
    const mine = ++generation;
    line.reset();
    dialogueInput = [];
    const current = () => mine === generation;
    const output = new TextDecoder();
    mapSize = mapSizeFor(term.cols);
    createNewtonRoots({
        arguments: ['explain', `--size=${mapSize.columns}x${mapSize.rows}`],
        instantiateWasm: instantiateFrom(compiled),
        newtonHost: {
            page: true,
            colour: true,
            write(descriptor, bytes) {
                if (!current()) return;
                wrap.program(output.decode(bytes, {stream: true}));
                const text = decoder.decode(bytes);
                if (timings.firstPrompt === null && text.includes(':')) timings.firstPrompt = performance.now();
                if (text.startsWith('Общее число итераций')) timings.lastTotal = performance.now();
            },
            async read(size) {
                const chunk = await line.read(size);
                if (!current()) return new Promise(() => {});  // an interrupted program stays asleep
                timings.lastHandOver = performance.now();
                if (chunk) dialogueInput.push(chunk);
                return chunk;
            },
            dropLine() {
                if (current()) line.dropLine();
            },
            async waitKey() {
                showPictureOf(dialogueInput);
                await line.waitKey();
                dialogueInput = [];
                hidePicture();
                if (mapSizeFor(term.cols).columns !== mapSize.columns) {
                    // The terminal's width changed: the next dialogue's map is made for the new one,
                    // by the program started again (this one stays asleep, as after Ctrl+C).
                    startProgram();
                    await new Promise(() => {});
                }
            },
        },
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
    });
}

// The worker runs the module's code with its own script after it, from a blob: the page has no
// address to load it from that the policy would allow.
const workerSource = document.getElementById('newton-module').textContent + '\n' +
    document.getElementById('picture-worker').textContent;
const workerAddress = URL.createObjectURL(new Blob([workerSource], {type: 'text/javascript'}));
// The picture's rows are shared among workers, one a processor up to eight: the software type
// makes each point costly, and the page stays free meanwhile. Each is started once, at the
// page's start, and kept.
const workers = Array.from({length: Math.max(1, Math.min(8, navigator.hardwareConcurrency || 1))},
    () => new Worker(workerAddress));
const worker = workers[0];  // the one that also answers for the legend and the course
compiled.then((wasm) => workers.forEach((each) => each.postMessage({type: 'wasm', wasm})));

const pictureBox = document.getElementById('picture-box');
const canvas = document.getElementById('picture');
const marks = document.getElementById('marks');
const legend = document.getElementById('legend');
const courseText = document.getElementById('course');
const windowText = document.getElementById('window');
const progressText = document.getElementById('picture-progress');
const zoomIn = document.getElementById('zoom-in');
const zoomOut = document.getElementById('zoom-out');
const methodBasins = document.getElementById('method-basins');
const context = canvas.getContext('2d');
const marksContext = marks.getContext('2d');
// `roots` are the text map's; `shownRoots` those the marks and the legend show, the text map's and
// those the last finished picture met beyond them; `rootCount` how many the rows so far named.
// `met` gathers the roots beyond the text map's that the bands met first, with their first cells;
// `named` is the list of them in the order of the cells, once a first pass has found them: each
// band of the second pass starts from those met before its first cell.
const picture = {roots: [], shownRoots: [], square: null, facts: 0, legendFacts: 0, rootCount: 0, centreRe: 0, centreIm: 0,
    halfWidth: 0, size: PICTURE_SIZE, request: 0, image: null, cells: null, clicked: null, sharing: workers.length,
    rowsDone: 0, nextRow: 0, met: [], named: [], saved: null, handedOut: -1};

// The share of the picture's rows done and the time left at the pace so far, on the picture.
function showProgress() {
    const share = picture.rowsDone / picture.size;
    if (share >= 1) {
        progressText.hidden = true;
        return;
    }
    let text = `Картина: ${Math.floor(share * 100)}%`;
    if (share > 0) {
        const left = Math.ceil((performance.now() - timings.pictureStarted) * (1 - share) / share / 1000);
        text += left <= 99 ? `, осталось около ${left} с` : `, осталось около ${Math.ceil(left / 60)} мин`;
    }
    progressText.textContent = text;
    progressText.hidden = false;
}

function showPictureOf(chunks) {
    timings.pictureAsked = performance.now();
    let length = 0;
    chunks.forEach((chunk) => { length += chunk.length; });
    const input = new Uint8Array(length);
    let at = 0;
    chunks.forEach((chunk) => { input.set(chunk, at); at += chunk.length; });
    workers.forEach((each) => each.postMessage({type: 'prepare', input, mapSize}));
}

function hidePicture() {
    picture.request += 1;
    workers.forEach((each) => each.postMessage({type: 'cancel'}));  // their batches stop
    pictureBox.hidden = true;
    courseText.textContent = '';
}

function toPixel(re, im) {
    const scale = (picture.size - 1) / (2 * picture.halfWidth);
    const middle = (picture.size - 1) / 2;
    return [middle + (re - picture.centreRe) * scale, middle + (picture.centreIm - im) * scale];
}

function fromPixel(x, y) {
    const scale = 2 * picture.halfWidth / (picture.size - 1);
    return [picture.centreRe + (x - (picture.size - 1) / 2) * scale,
        picture.centreIm - (y - (picture.size - 1) / 2) * scale];
}

// The rows go out in bands on demand, each worker at most a band ahead so that it seldom waits for
// the page: the rows near the roots cost more than others, and a worker that met dear ones takes
// fewer bands. The bands shrink towards the end, so that the workers finish nearly together. A
// worker holds no more bands than that whatever picture they are of: one that is busy when a newer
// picture is asked for gets that picture's bands only as it gives back the older one's, so that a
// burst of zooms costs it no more than the bands it held (far out a band can take seconds).
const BANDS_AHEAD = 2;
const MOST_ROWS_A_BAND = 8;
const bandsHeld = new Map(workers.map((each) => [each, 0]));

function handOutBand(each) {
    const left = picture.size - picture.nextRow;
    if (left <= 0 || picture.handedOut !== picture.request || bandsHeld.get(each) >= BANDS_AHEAD) return;
    const count = Math.min(MOST_ROWS_A_BAND, Math.ceil(left / (4 * picture.sharing)));
    // The roots named before the band's first cell, as rows searched in order would have named them.
    const before = picture.nextRow * picture.size;
    const known = picture.named.filter((root) => root.cell < before).length;
    each.postMessage({type: 'band', id: picture.request, first: picture.nextRow, count, known});
    bandsHeld.set(each, bandsHeld.get(each) + 1);
    picture.nextRow += count;
}

// A new picture; `named`, the roots a first pass of the same picture met beyond the text map's.
function requestPicture(named = []) {
    picture.request += 1;
    picture.met = [];
    picture.named = named;
    picture.facts = 0;
    picture.rootCount = 0;
    canvas.width = canvas.height = marks.width = marks.height = picture.size;
    picture.image = context.createImageData(picture.size, picture.size);
    picture.cells = new Int32Array(picture.size * picture.size);
    context.clearRect(0, 0, picture.size, picture.size);
    drawMarks();
    windowText.textContent = `Re z от ${(picture.centreRe - picture.halfWidth).toPrecision(4)} до ` +
        `${(picture.centreRe + picture.halfWidth).toPrecision(4)}, Im z от ` +
        `${(picture.centreIm - picture.halfWidth).toPrecision(4)} до ${(picture.centreIm + picture.halfWidth).toPrecision(4)}`;
    timings.pictureStarted = performance.now();
    timings.pictureDone = null;
    picture.rowsDone = 0;
    picture.nextRow = 0;
    showProgress();
    updateZoomButtons();
    const sharing = workers.slice(0, picture.sharing);
    sharing.forEach((each) => each.postMessage({type: 'picture', id: picture.request, centreRe: picture.centreRe,
        centreIm: picture.centreIm, halfWidth: picture.halfWidth, size: picture.size, method: methodBasins.checked,
        named: named.map((root) => [root.re, root.im])}));
    picture.handedOut = picture.request;
    for (let ahead = 0; ahead < BANDS_AHEAD; ++ahead) sharing.forEach(handOutBand);
}

function drawRows(message, from) {
    const size = picture.size;
    // Roots the text map did not meet, which bands in other workers may have named otherwise: once
    // the rows are done, the picture again, all its workers given every root so met in the order
    // of the cells, as the companion names them searching its rows in order.
    message.met.forEach((root) => picture.met.push({re: root.re, im: root.im, cell: message.first * size + root.cell}));
    picture.facts |= message.facts;
    picture.rootCount = Math.max(picture.rootCount, message.rootCount);
    const {first, count} = message;
    picture.cells.set(message.cells, first * size);
    picture.image.data.set(message.pixels, first * size * 4);
    context.putImageData(picture.image, 0, 0, 0, first, size, count);
    picture.rowsDone += count;
    showProgress();
    handOutBand(from);
    if (picture.rowsDone === size && picture.named.length === 0 && picture.met.length > 0 && picture.sharing > 1) {
        requestPicture(picture.met.sort((a, b) => a.cell - b.cell));
        return;
    }
    if (picture.rowsDone === size) {
        timings.pictureDone = performance.now();
        if (picture.facts !== picture.legendFacts || picture.rootCount !== picture.shownRoots.length) {
            worker.postMessage({type: 'legend', facts: picture.facts});  // the failures and the roots it met
        }
    }
}

function mark(re, im, draw) {
    const [x, y] = toPixel(re, im);
    if (x < -10 || y < -10 || x > picture.size + 10 || y > picture.size + 10) return;
    draw(x, y);
}

// The PNG picture's marks: a root a light dot in a dark rim, a start point (the searches' and a
// click's) a light ring between dark ones, as large for the picture's size.
function markRadius() {
    return Math.max(2, Math.floor(picture.size / 160));
}

function rootMark(x, y, radius) {
    marksContext.fillStyle = '#000000';
    marksContext.beginPath();
    marksContext.arc(x, y, radius + 1.5, 0, 2 * Math.PI);
    marksContext.fill();
    marksContext.fillStyle = '#ffffff';
    marksContext.beginPath();
    marksContext.arc(x, y, radius + 0.5, 0, 2 * Math.PI);
    marksContext.fill();
}

function startMark(x, y, radius) {
    marksContext.strokeStyle = '#000000';
    marksContext.lineWidth = radius + 1;
    marksContext.beginPath();
    marksContext.arc(x, y, 2.5 * radius + 0.5, 0, 2 * Math.PI);
    marksContext.stroke();
    marksContext.strokeStyle = '#ffffff';
    marksContext.lineWidth = Math.max(1, radius - 1);
    marksContext.beginPath();
    marksContext.arc(x, y, 2.5 * radius + 0.5, 0, 2 * Math.PI);
    marksContext.stroke();
}

// A root's letter beside its mark, dark in a light rim, as the PNG picture names each basin.
function rootLetter(x, y, radius, index) {
    const letter = String.fromCharCode(65 + index);
    marksContext.font = `bold ${Math.max(10, 3 * radius)}px monospace`;
    marksContext.textBaseline = 'middle';
    marksContext.lineWidth = 3;
    marksContext.strokeStyle = '#e8e8e8';
    marksContext.strokeText(letter, x + radius + 3, y);
    marksContext.fillStyle = '#000000';
    marksContext.fillText(letter, x + radius + 3, y);
}

function drawMarks() {
    marksContext.clearRect(0, 0, picture.size, picture.size);
    const radius = markRadius();
    picture.shownRoots.forEach((root, index) => mark(root.re, root.im, (x, y) => {
        rootMark(x, y, radius);
        if (index < 26) rootLetter(x, y, radius, index);
    }));
    mark(1, 1, (x, y) => startMark(x, y, radius));  // the start point of the searches
    if (picture.clicked) {  // the start point of the course shown
        mark(picture.clicked.re, picture.clicked.im, (x, y) => startMark(x, y, radius));
    }
}

// The PNG picture's legend: each item its swatch and words.
function showLegend(items) {
    legend.replaceChildren(...items.map((item) => {
        const entry = document.createElement('li');
        const swatch = document.createElement('span');
        swatch.className = ['swatch', 'swatch', 'swatch root-mark', 'swatch start-mark', 'swatch', 'swatch none'][item.swatch] ||
            'swatch';
        if (item.swatch === 0) {
            swatch.style.background = cssColour(item.light);
        } else if (item.swatch === 1) {  // from a search of one step to one of the cap's length
            swatch.style.background = `linear-gradient(to right, ${cssColour(item.light)} 50%, ${cssColour(item.dark)} 50%)`;
        } else if (item.swatch === 4) {  // the hatch's lines over its root's colour
            swatch.style.background = `repeating-linear-gradient(-45deg, ${cssColour(item.dark)} 0 2px, ` +
                `${cssColour(item.light)} 2px 6px)`;
        }
        entry.append(swatch, item.text);
        return entry;
    }));
}

function answer(event, from) {
    const message = event.data;
    if (message.type === 'prepared') {
        if (message.roots.length === 0) return;
        picture.roots = message.roots;
        picture.shownRoots = message.roots;
        picture.square = message.square;
        picture.centreRe = message.square.centreRe;
        picture.centreIm = message.square.centreIm;
        picture.halfWidth = message.square.halfWidth;
        picture.sharing = workers.length;
        picture.clicked = null;
        const taken = new Set();
        message.roots.forEach((root) => {
            const name = ANSI_NAMES[root.terminal >= 91 ? root.terminal - 91 + 6 : root.terminal - 31];
            if (name && !taken.has(name)) {  // where two roots share one, the first one's colour
                taken.add(name);
                theme[name] = cssColour(root.colour);
            }
        });
        term.options.theme = {...theme};
        // The first legend is the text map's, of the singles: the method's is asked for when done.
        picture.legendFacts = methodBasins.checked ? -1 : 0;
        showLegend(message.legend);
        pictureBox.hidden = false;
        requestPicture();
    } else if (message.type === 'legend') {
        picture.legendFacts = message.facts;
        picture.shownRoots = message.roots;
        drawMarks();
        showLegend(message.legend);
    } else if (message.type === 'rows') {
        // A band given back, searched or dropped: the worker may take another of the current picture.
        bandsHeld.set(from, bandsHeld.get(from) - 1);
        if (message.id === picture.request && !message.dropped) {
            drawRows(message, from);
        } else {
            handOutBand(from);
        }
    } else if (message.type === 'saved') {
        saved(message.bytes);
    } else if (message.type === 'course') {
        picture.clicked = {re: message.re, im: message.im};
        drawMarks();
        // The companion's words from that start point, without the dialogue before and the map after.
        courseText.textContent = message.text;
    }
}
workers.forEach((each) => {
    each.onmessage = (event) => {
        if (each === worker || event.data.type === 'rows') answer(event, each);
    };
});

canvas.parentElement.addEventListener('click', (event) => {
    const bounds = canvas.getBoundingClientRect();
    const x = (event.clientX - bounds.left) * picture.size / bounds.width;
    const y = (event.clientY - bounds.top) * picture.size / bounds.height;
    const [re, im] = fromPixel(x, y);
    worker.postMessage({type: 'course', re: Math.fround(re), im: Math.fround(im)});
    term.focus();  // the keys still go to the dialogue
});

// The gap from |x|, rounded to a single, to the next single above it.
const singleBits = new Float32Array(1);
const singleWord = new Uint32Array(singleBits.buffer);
function singleSpacing(x) {
    singleBits[0] = Math.abs(x);
    const exponent = singleWord[0] >>> 23;
    return 2 ** ((exponent === 0 ? 1 : exponent) - 150);
}

// Whether the picture can show the square, as the companion's --window lets it: every corner a
// finite single, and neighbouring pixels singles of their own where they lie farthest from 0.
function showable(centreRe, centreIm, halfWidth) {
    const reach = Math.fround(Math.max(Math.abs(centreRe), Math.abs(centreIm)) + halfWidth);
    return Number.isFinite(reach) && 2 * halfWidth / (picture.size - 1) >= singleSpacing(reach);
}

function updateZoomButtons() {
    zoomIn.disabled = !showable(picture.centreRe, picture.centreIm, picture.halfWidth * 0.5);
    zoomOut.disabled = !showable(picture.centreRe, picture.centreIm, picture.halfWidth * 2);
}

// A zoom the picture cannot show is not made; the buttons say which way is left.
function zoomTo(centreRe, centreIm, halfWidth) {
    if (!showable(centreRe, centreIm, halfWidth)) return;
    picture.centreRe = centreRe;
    picture.centreIm = centreIm;
    picture.halfWidth = halfWidth;
    requestPicture();
}

function zoom(factor) {
    zoomTo(picture.centreRe, picture.centreIm, picture.halfWidth * factor);
}
zoomIn.addEventListener('click', () => zoom(0.5));
// The method alone, as the companion's --method-basins: the same window searched again, its legend
// asked for once it is done.
methodBasins.addEventListener('change', () => {
    picture.legendFacts = -1;
    requestPicture();
});
zoomOut.addEventListener('click', () => zoom(2));
document.getElementById('zoom-reset').addEventListener('click', () => {
    zoomTo(picture.square.centreRe, picture.square.centreIm, picture.square.halfWidth);
});
canvas.parentElement.addEventListener('wheel', (event) => {
    event.preventDefault();
    const bounds = canvas.getBoundingClientRect();
    const [re, im] = fromPixel((event.clientX - bounds.left) * picture.size / bounds.width,
        (event.clientY - bounds.top) * picture.size / bounds.height);
    const factor = event.deltaY < 0 ? 0.5 : 2;
    zoomTo(re + (picture.centreRe - re) * factor, im + (picture.centreIm - im) * factor, picture.halfWidth * factor);
}, {passive: false});
// The companion's own PNG picture of the window shown, its axes, title and legend around the basins,
// as its --picture writes it at the page's size: made by the worker that answers for the legend.
const saveButton = document.getElementById('save');
saveButton.addEventListener('click', () => {
    saveButton.disabled = true;
    progressText.textContent = 'Картина для файла...';
    progressText.hidden = false;
    worker.postMessage({type: 'save', centreRe: picture.centreRe, centreIm: picture.centreIm, halfWidth: picture.halfWidth,
        width: PICTURE_SIZE, height: PICTURE_SIZE, method: methodBasins.checked});
});
function saved(bytes) {
    saveButton.disabled = false;
    progressText.hidden = picture.rowsDone >= picture.size;
    if (!bytes) return;
    picture.saved = bytes;
    const link = document.createElement('a');
    link.download = 'newton-roots-basins.png';
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
document.getElementById('terminal').addEventListener('click', () => term.focus());

// What the checks and the benchmark read.
window.newtonPage = {term, line, timings, picture, setPictureSize(size) { picture.size = size; },
    requestPicture: () => requestPicture(), showable, mapSize: () => mapSize,
    setMethodBasins(on) { methodBasins.checked = on; picture.legendFacts = -1; }};
startProgram();
