// The page: the companion's dialogue in a terminal, started again after each key wait, and after
// each total the basin picture, computed by a worker from the same typed text.
'use strict';

// The terminal's colours of the map's letters, which the companion gives each root as an SGR code,
// are set to the picture's colours of the same roots once a picture is made: the theme's name of
// each code.
const THEME_COLOUR_OF_SGR = {31: 'red', 32: 'green', 33: 'yellow', 34: 'blue', 35: 'magenta', 36: 'cyan',
    91: 'brightRed', 92: 'brightGreen', 93: 'brightYellow', 94: 'brightBlue', 95: 'brightMagenta',
    96: 'brightCyan'};

function cssColour(rgb) {
    return `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
}

const theme = {background: '#101418', foreground: '#e8e8e8', cursor: '#e8e8e8'};

const PICTURE_SIZE = 800;
const term = new Terminal({
    cols: 100, rows: 34, convertEol: true, scrollback: 10000, cursorBlink: true, theme,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
});
term.open(document.getElementById('terminal'));
term.focus();

const timings = {loaded: performance.now(), firstPrompt: null, lastHandOver: null, lastTotal: null,
    pictureStarted: null, pictureDone: null};
const decoder = new TextDecoder();
const line = new TerminalLine((text) => term.write(text), () => startProgram());
term.onData((data) => line.type(data));

let generation = 0;
let dialogueInput = [];

function startProgram() {
    const mine = ++generation;
    line.reset();
    dialogueInput = [];
    const current = () => mine === generation;
    createNewtonRoots({
        arguments: ['explain'],
        newtonHost: {
            page: true,
            colour: true,
            write(descriptor, bytes) {
                if (!current()) return;
                term.write(bytes);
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
            async waitKey() {
                showPictureOf(dialogueInput);
                await line.waitKey();
                dialogueInput = [];
                hidePicture();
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
// makes each point costly, and the page stays free meanwhile.
const workers = Array.from({length: Math.max(1, Math.min(8, navigator.hardwareConcurrency || 1))},
    () => new Worker(workerAddress));
const worker = workers[0];  // the one that also answers for the legend and the course

const pictureBox = document.getElementById('picture-box');
const canvas = document.getElementById('picture');
const marks = document.getElementById('marks');
const legend = document.getElementById('legend');
const courseText = document.getElementById('course');
const windowText = document.getElementById('window');
const progressText = document.getElementById('picture-progress');
const zoomIn = document.getElementById('zoom-in');
const zoomOut = document.getElementById('zoom-out');
const context = canvas.getContext('2d');
const marksContext = marks.getContext('2d');
const picture = {roots: [], square: null, centreRe: 0, centreIm: 0, halfWidth: 0, size: PICTURE_SIZE,
    request: 0, image: null, cells: null, clicked: null, workersDone: 0, sharing: workers.length, rowsDone: 0};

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
    let length = 0;
    chunks.forEach((chunk) => { length += chunk.length; });
    const input = new Uint8Array(length);
    let at = 0;
    chunks.forEach((chunk) => { input.set(chunk, at); at += chunk.length; });
    workers.forEach((each) => each.postMessage({type: 'prepare', input}));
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

function requestPicture() {
    picture.request += 1;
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
    picture.workersDone = 0;
    picture.rowsDone = 0;
    showProgress();
    updateZoomButtons();
    workers.slice(0, picture.sharing).forEach((each, index) => each.postMessage({type: 'picture',
        id: picture.request, centreRe: picture.centreRe, centreIm: picture.centreIm, halfWidth: picture.halfWidth,
        size: picture.size, first: index, stride: picture.sharing}));
}

function drawRows(message) {
    const size = picture.size;
    const data = picture.image.data;
    if (message.rootCount > picture.roots.length && picture.sharing > 1) {
        // A band met a root the text map did not, and another band may have named another root
        // alike: the whole picture again in one worker, row after row, as the companion makes it.
        picture.sharing = 1;
        requestPicture();
        return;
    }
    message.rows.forEach((row, k) => {
        picture.cells.set(message.cells.subarray(k * size, (k + 1) * size), row * size);
        for (let i = 0; i < size; ++i) {
            const from = (k * size + i) * 3;
            const at = (row * size + i) * 4;
            data[at] = message.colours[from];
            data[at + 1] = message.colours[from + 1];
            data[at + 2] = message.colours[from + 2];
            data[at + 3] = 255;
        }
        context.putImageData(picture.image, 0, 0, 0, row, size, 1);
    });
    picture.rowsDone += message.rows.length;
    showProgress();
    if (message.done && ++picture.workersDone === picture.sharing) {
        timings.pictureDone = performance.now();
    }
}

function mark(re, im, draw) {
    const [x, y] = toPixel(re, im);
    if (x < -10 || y < -10 || x > picture.size + 10 || y > picture.size + 10) return;
    draw(x, y);
}

function drawMarks() {
    marksContext.clearRect(0, 0, picture.size, picture.size);
    marksContext.lineWidth = 2;
    picture.roots.forEach((root) => mark(root.re, root.im, (x, y) => {
        marksContext.strokeStyle = '#ffffff';
        marksContext.beginPath();
        marksContext.arc(x, y, 6, 0, 2 * Math.PI);
        marksContext.stroke();
    }));
    mark(1, 1, (x, y) => {  // the start point of the searches
        marksContext.strokeStyle = '#ffffff';
        marksContext.beginPath();
        marksContext.moveTo(x - 7, y - 7);
        marksContext.lineTo(x + 7, y + 7);
        marksContext.moveTo(x + 7, y - 7);
        marksContext.lineTo(x - 7, y + 7);
        marksContext.stroke();
    });
    if (picture.clicked) {  // the start point of the course shown
        mark(picture.clicked.re, picture.clicked.im, (x, y) => {
            marksContext.fillStyle = '#ffffff';
            marksContext.beginPath();
            marksContext.arc(x, y, 4, 0, 2 * Math.PI);
            marksContext.fill();
        });
    }
}

function formatNumber(value) {
    return Number(value.toPrecision(6)).toString();
}

function answer(event) {
    const message = event.data;
    if (message.type === 'prepared') {
        if (message.roots.length === 0) return;
        picture.roots = message.roots;
        picture.square = message.square;
        picture.centreRe = message.square.centreRe;
        picture.centreIm = message.square.centreIm;
        picture.halfWidth = message.square.halfWidth;
        picture.sharing = workers.length;
        picture.clicked = null;
        // Where roots share a terminal colour, the first of them gives it.
        const given = new Set();
        message.roots.forEach((root) => {
            const name = THEME_COLOUR_OF_SGR[root.terminalColour];
            if (!given.has(name)) {
                given.add(name);
                theme[name] = cssColour(root.colour);
            }
        });
        term.options.theme = {...theme};
        legend.replaceChildren(...message.roots.map((root) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'swatch';
            swatch.style.background = cssColour(root.colour);
            item.append(swatch, `${root.letter}  ${formatNumber(root.re)} ${formatNumber(root.im)}i` +
                (root.slot ? `  (x${root.slot})` : '  (нет в отчёте)'));
            return item;
        }));
        pictureBox.hidden = false;
        requestPicture();
    } else if (message.type === 'rows' && message.id === picture.request) {
        drawRows(message);
    } else if (message.type === 'course') {
        picture.clicked = {re: message.re, im: message.im};
        drawMarks();
        // The companion's words from that start point, without the dialogue before and the map after.
        courseText.textContent = message.text;
    }
}
worker.onmessage = answer;
workers.slice(1).forEach((each) => {
    each.onmessage = (event) => {
        if (event.data.type === 'rows') answer(event);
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
document.getElementById('save').addEventListener('click', () => {
    const both = document.createElement('canvas');
    both.width = both.height = picture.size;
    const combined = both.getContext('2d');
    combined.drawImage(canvas, 0, 0);
    combined.drawImage(marks, 0, 0);
    const link = document.createElement('a');
    link.download = 'newton-roots-basins.png';
    link.href = both.toDataURL('image/png');
    link.click();
});
document.getElementById('terminal').addEventListener('click', () => term.focus());

// What the checks and the benchmark read.
window.newtonPage = {term, line, timings, picture, setPictureSize(size) { picture.size = size; }, requestPicture,
    showable};
startProgram();
