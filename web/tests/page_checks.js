#!/usr/bin/env node
// The page in headless Chromium or Firefox, from file://, against the native companion:
//   - a sample of the recorded cases typed key by key, each in the dialogue that the key wait of
//     the one before started: the terminal shows what a console shows for the native program,
//     its output with the typed lines echoed where they were typed;
//   - refusals, their messages where the console shows them (Cyrillic typed as UTF-8 among them);
//   - Ctrl+C in the middle of a dialogue starts a new one;
//   - a pasted line too long for a number is refused once, and the next dialogue starts clean;
//   - at a phone's width (390 px) the terminal's columns fit it: every row shown whole, the longer
//     lines broken at blanks (never inside a word or a number), a refusal read whole, a report
//     with the text map as wide as the terminal holds (the native companion's of that --size,
//     each map row whole on a row), and the page does not scroll sideways;
//   - the policy: a fetch, an image and a web socket the page is made to try are all refused;
//   - at 1280 x 900 the picture beside the terminal, within the window;
//   - the picture at the text map's window, at 801 x 801 so that its points include the map's:
//     at each cell's point it reaches the root the native map's letter names; at 141 x 141, where
//     the native PNG picture is the basins alone, every pixel has its colour (but its marks);
//   - the legend as the native one writes it: each root's letter, value and report lines;
//   - "Сохранить картину" saves the native companion's PNG picture of the same window at 800 x 800,
//     pixel for pixel, axes, title and legend included (also where the picture meets roots the
//     text map did not, named in the order of the cells by workers sharing the rows);
//   - a click on the picture shows the companion's course from that point, said to be a click's;
//   - no request leaves the page, no error, no policy violation;
//   - a screenshot of the page, for the README.
//   node page_checks.js [--browser=chromium|firefox] PAGE.html NATIVE_BUILD_DIR TESTS_DIR [SCREENSHOT.png]
'use strict';
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {NAMES, openPage, browserVersion, terminalText, typeLine} = require('./browser.js');

const options = process.argv.slice(2);
const browser = options[0] && options[0].startsWith('--browser=') ? options.shift().slice('--browser='.length) : 'chromium';
const [htmlPath, nativeDir, testsDir, screenshotPath] = options;
const companion = path.join(nativeDir, 'newton-roots-explain');
const FINAL_PROMPT = 'Нажмите любую клавишу';

// Cases of the sample: short and long reports, a complex pair, a multiple root (status 2),
// numbers over several lines, blanks and tabs, and refusals typed by hand.
const SAMPLE = [
    {name: 'x2_minus_3x_plus_2', lines: null}, {name: 'x2_plus_1', lines: null}, {name: 'x9_minus_1', lines: null},
    {name: 'x3_minus_6x2_plus_11x_minus_6_over_lines', lines: null}, {name: 'multiple_root_degree9_1', lines: null},
    {name: 'degree3_random_2', lines: null},
    {name: 'refused degree', lines: ['abc']},
    {name: 'refused coefficient', lines: ['2', '1 -3 2 abc']},
    {name: 'refused Cyrillic', lines: ['2', '1 два 3']},
    // Its picture meets roots in the triple root's noise that the text map's searches did not: the
    // page names and colours them as the native picture does, and shows them in its legend. A
    // search from a text map's point may then end nearer one of them, so the picture's cells are
    // compared with the native picture's only.
    {name: 'triple root typed in decimals', lines: ['3', '1 6.3 13.23 9.261'], bare: 141, textMapCells: false},
    // The method alone (the companion's --method-basins), asked for by the page's box: its searches
    // close on the triple root linearly, in the extended type, and never stop in the singles' noise.
    {name: 'triple root, the method alone', lines: ['3', '1 6.3 13.23 9.261'], bare: 141, textMapCells: false,
        method: true},
    {name: 'x3_minus_1', lines: null, bare: 141, textMapCells: true},
];

function runNative(input, options = []) {
    const result = spawnSync(companion, options, {input, env: {...process.env, LANG: 'ru_RU.UTF-8', TERM: 'dumb'}});
    return {out: result.stdout.toString('utf8'), err: result.stderr.toString('utf8')};
}

// What a console shows when the lines are typed one by one as the program asks: the output the
// program wrote before it wanted each line (its output when the input ends there, without the
// final prompt that the end brings), the typed line, and at last the rest, its messages on
// standard error shown before the final prompt.
function expectedScreen(lines, options = []) {
    const withoutPrompt = (text) => (text.endsWith(FINAL_PROMPT) ? text.slice(0, -FINAL_PROMPT.length) : text);
    const whole = runNative(lines.map((line) => `${line}\n`).join(''), options);
    let screen = '';
    let shown = '';
    lines.forEach((line, k) => {
        const before = withoutPrompt(runNative(lines.slice(0, k).map((l) => `${l}\n`).join(''), options).out);
        if (!whole.out.startsWith(before) || !before.startsWith(shown)) {
            throw new Error(`the output before line ${k + 1} is not a beginning of the whole output`);
        }
        screen += before.slice(shown.length) + `${line}\n`;
        shown = before;
    });
    const rest = withoutPrompt(whole.out.slice(shown.length));
    screen += rest + whole.err + FINAL_PROMPT;
    return {screen, out: whole.out};
}

// As a terminal shows a line: a tab moves to the next multiple of eight columns.
const expandTabs = (line) => line.split('\t').reduce((shown, piece, index) =>
    (index === 0 ? piece : shown + ' '.repeat(8 - ([...shown].length % 8)) + piece), '');
const normalise = (text) => text.split('\n').map((line) => expandTabs(line).trimEnd()).join('\n').replace(/\n+$/, '');

// The native map's cells: row by row, the root letter's index, -1 for a cell that reaches none
// (whatever its mark says of why), null for the start point's '*'.
function mapCells(output) {
    const lines = output.split('\n');
    const heading = lines.findIndex((line) => line.startsWith('Бассейны притяжения'));
    const rows = lines.slice(heading + 2, heading + 2 + 21);
    const width = 41;
    return rows.map((row) => [...row.slice(row.length - width)].map((c) => {
        if (c === '*') return null;
        // A small letter: a search singles stopped, taken on in the extended type to that root.
        if (c >= 'a' && c <= 'z') return c.charCodeAt(0) - 97;
        return c >= 'A' && c <= 'Z' ? c.charCodeAt(0) - 65 : -1;
    }));
}

// The native companion's PNG picture of the same run at `size` x `size` (the basins alone where
// that is too small for the axes and the legend), as a data: address.
function nativePicture(lines, size, options = []) {
    const file = path.join(fs.mkdtempSync('/tmp/newton-page-'), 'picture.png');
    spawnSync(companion, [`--picture=${file}`, `--picture-size=${size}x${size}`, ...options],
        {input: lines.map((line) => `${line}\n`).join(''), env: {...process.env, LANG: 'ru_RU.UTF-8'}});
    const address = `data:image/png;base64,${fs.readFileSync(file).toString('base64')}`;
    fs.rmSync(path.dirname(file), {recursive: true, force: true});
    return address;
}

// Once the picture is done and its legend and marks show what it met (the worker's answer comes
// after the last rows).
async function pictureShown(page, failures) {
    await page.waitForFunction(() => window.newtonPage.timings.pictureDone !== null, null, {timeout: 120000});
    try {
        await page.waitForFunction(() => {
            const {picture} = window.newtonPage;
            return picture.legendFacts === picture.facts && picture.shownRoots.length === picture.rootCount;
        }, null, {timeout: 10000});
    } catch (error) {
        const state = await page.evaluate(() => {
            const {picture} = window.newtonPage;
            return {facts: picture.facts, legendFacts: picture.legendFacts, named: picture.rootCount,
                shown: picture.shownRoots.length};
        });
        failures.push(`the legend does not show what the picture met: ${JSON.stringify(state)}`);
    }
}

// At 801 x 801 the picture's cells, at the text map's points, reach the text map's roots.
async function checkTextMapCells(page, out, failures) {
    const expected = mapCells(out);
    const size = 801;
    // Its points include the text map's: column c at pixel 20c, row r at 40r.
    await page.evaluate((pictureSize) => {
        window.newtonPage.setPictureSize(pictureSize);
        window.newtonPage.requestPicture();
    }, size);
    await pictureShown(page, failures);
    const got = await page.evaluate(() => {
        const {cells, size: width} = window.newtonPage.picture;
        const rows = [];
        for (let r = 0; r < 21; ++r) {
            rows.push(Array.from({length: 41}, (_, c) => cells[r * 40 * width + c * 20]));
        }
        return rows;
    });
    let compared = 0;
    expected.forEach((row, r) => row.forEach((cell, c) => {
        if (cell === null) return;  // the start point's mark
        compared += 1;
        if (got[r][c] !== cell) failures.push(`picture: cell row ${r} column ${c} reaches ${got[r][c]}, the map ${cell}`);
    }));
    if (compared < 800) failures.push(`picture: only ${compared} cells compared`);
}

async function checkPicture(page, lines, out, {bare, textMapCells, method}, failures) {
    if (textMapCells) await checkTextMapCells(page, out, failures);
    await checkSavedPicture(page, lines, failures);

    await page.evaluate(({pictureSize, alone}) => {
        window.newtonPage.setMethodBasins(alone);
        window.newtonPage.setPictureSize(pictureSize);
        window.newtonPage.requestPicture();
    }, {pictureSize: bare, alone: Boolean(method)});
    await pictureShown(page, failures);

    // Every pixel of the basins as the native PNG has it, but where the PNG draws its marks (the
    // roots, the start point) and within a channel's step of it (its shades are rounded from a
    // logarithm, which two C libraries may give a last bit apart).
    const differing = await page.evaluate(async ({address, pictureSize}) => {
        const image = new Image();
        image.src = address;
        await image.decode();
        const native = document.createElement('canvas');
        native.width = image.width;
        native.height = image.height;
        native.getContext('2d').drawImage(image, 0, 0);
        const want = native.getContext('2d').getImageData(0, 0, pictureSize, pictureSize).data;
        // Read from a copy: the page's canvas read more than once would warn that it is read often.
        const copy = document.createElement('canvas');
        copy.width = copy.height = pictureSize;
        copy.getContext('2d').drawImage(document.getElementById('picture'), 0, 0);
        const have = copy.getContext('2d').getImageData(0, 0, pictureSize, pictureSize).data;
        const {picture} = window.newtonPage;
        const marks = picture.shownRoots.map((root) => [root.re, root.im]).concat([[1, 1]]).map(([re, im]) => {
            const scale = (pictureSize - 1) / (2 * picture.halfWidth);
            return [(pictureSize - 1) / 2 + (re - picture.centreRe) * scale, (pictureSize - 1) / 2 + (picture.centreIm - im) * scale];
        });
        let count = 0;
        const examples = [];
        for (let y = 0; y < pictureSize; ++y) {
            for (let x = 0; x < pictureSize; ++x) {
                const at = (y * pictureSize + x) * 4;
                const close = [0, 1, 2].every((k) => Math.abs(want[at + k] - have[at + k]) <= 1);
                if (close || marks.some(([mx, my]) => Math.abs(mx - x) <= 8 && Math.abs(my - y) <= 8)) continue;
                count += 1;
                if (examples.length < 5) examples.push(`(${x}, ${y}): ${have.slice(at, at + 3)} for ${want.slice(at, at + 3)}`);
            }
        }
        return {count, examples};
    }, {address: nativePicture(lines, bare, method ? ['--method-basins'] : []), pictureSize: bare});
    if (differing.count > 0) {
        failures.push(`picture: ${differing.count} pixels differ from the native PNG, as ${differing.examples.join('; ')}`);
    }

    // The legend: each root as the native text map's legend has it ("  A  -0.5 -0.866025i  в
    // отчёте: x1"), its letter, value and report lines as the PNG writes them.
    const items = await page.evaluate(() => Array.from(document.querySelectorAll('#legend li'), (item) => item.textContent));
    const roots = out.split('\n').filter((row) => /^ {2}[A-Z] {2}/.test(row));
    const first = method ? 1 : 0;  // after the method's own line
    roots.forEach((row, index) => {
        const [, letter, value, slots] = row.match(/^ {2}([A-Z]) {2}(\S+ \S+i) {2}в отчёте: (.*)$/) || [];
        const want = `${letter} ${value} (${slots})`;
        const item = items[first + index];
        if (item !== want) failures.push(`legend item ${first + index}: ${JSON.stringify(item)}, not ${want}`);
    });
    if (roots.length === 0 || items.length < roots.length + 3) failures.push(`legend: ${JSON.stringify(items)}`);
    // The roots the picture met beyond the text map's follow them, each with the PNG's words.
    const met = await page.evaluate(() => window.newtonPage.picture.shownRoots.length);
    items.slice(roots.length + (method ? 1 : 0), met + (method ? 1 : 0)).forEach((item, index) => {
        if (!/^[A-Z] \S+ \S+i нет в отчёте$/.test(item)) failures.push(`legend item ${roots.length + index}: ${JSON.stringify(item)}`);
    });
    if (method) {
        if (!/^сам метод: /.test(items[0] || '')) failures.push(`the method's legend: ${JSON.stringify(items)}`);
        await page.evaluate(() => window.newtonPage.setMethodBasins(false));
    }
}

// "Сохранить картину": the companion's own PNG picture of the window shown, its axes, title and
// legend, pixel for pixel as the native companion writes it at 800 x 800 with the page's map size.
async function checkSavedPicture(page, lines, failures) {
    const mapSize = await page.evaluate(() => {
        window.newtonPage.picture.saved = null;
        document.getElementById('save').click();
        return window.newtonPage.mapSize();
    });
    await page.waitForFunction(() => window.newtonPage.picture.saved !== null, null, {timeout: 120000});
    const address = nativePicture(lines, 800, [`--size=${mapSize.columns}x${mapSize.rows}`]);
    const differing = await page.evaluate(async (want) => {
        const pixelsOf = async (source) => {
            const image = new Image();
            image.src = source;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            canvas.getContext('2d').drawImage(image, 0, 0);
            return {width: image.width, height: image.height, data: canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data};
        };
        const saved = window.newtonPage.picture.saved;
        let text = '';
        for (let i = 0; i < saved.length; ++i) text += String.fromCharCode(saved[i]);
        const have = await pixelsOf(`data:image/png;base64,${btoa(text)}`);
        const native = await pixelsOf(want);
        if (have.width !== native.width || have.height !== native.height) return {size: `${have.width}x${have.height}`, count: -1};
        let count = 0;
        let first = '';
        for (let at = 0; at < have.data.length; at += 4) {
            if ([0, 1, 2].some((k) => have.data[at + k] !== native.data[at + k])) {
                if (count === 0) first = `(${(at / 4) % have.width}, ${Math.floor(at / 4 / have.width)})`;
                count += 1;
            }
        }
        return {size: `${have.width}x${have.height}`, count, first};
    }, address);
    if (differing.count !== 0) failures.push(`the saved picture: ${JSON.stringify(differing)} against the native 800x800`);
}

// The progress shown on the picture is gone once it is done; the zoom stops, its button
// disabled, where neighbouring pixels would be one single or a corner beyond the single range,
// and a click there still runs the course from a finite point.
async function checkZoomBounds(page, failures) {
    const progressHidden = await page.evaluate(() => document.getElementById('picture-progress').hidden);
    if (!progressHidden) failures.push('the progress stays on the finished picture');
    for (const [button, factor] of [['zoom-in', 0.5], ['zoom-out', 2]]) {
        const reached = await page.evaluate(({button, factor}) => {
            const {picture, showable} = window.newtonPage;
            const element = document.getElementById(button);
            let clicks = 0;
            for (; !element.disabled && clicks < 400; ++clicks) element.click();
            return {clicks, disabled: element.disabled, here: showable(picture.centreRe, picture.centreIm, picture.halfWidth),
                beyond: showable(picture.centreRe, picture.centreIm, picture.halfWidth * factor), halfWidth: picture.halfWidth};
        }, {button, factor});
        if (!reached.disabled || !reached.here || reached.beyond) {
            failures.push(`${button}: no bound after ${reached.clicks} clicks (${JSON.stringify(reached)})`);
        }
        if (button === 'zoom-out') {
            await page.waitForFunction(() => window.newtonPage.timings.pictureDone !== null, null, {timeout: 120000});
            await page.locator('#marks').click({position: {x: 1, y: 1}});
            await page.waitForFunction(() => window.newtonPage.picture.clicked !== null &&
                Math.abs(window.newtonPage.picture.clicked.re) > 1e30 &&
                document.getElementById('course').textContent.includes('Ход поиска'));
            const course = await page.evaluate(() => document.getElementById('course').textContent);
            const start = (course.match(/начальное приближение z = [^\n]*/) || [''])[0];
            if (!/z = -?\d/.test(start) || /[<>]/.test(start)) failures.push(`a click at the largest window: ${start}`);
        }
    }
    await page.evaluate(() => document.getElementById('zoom-reset').click());
    await page.waitForFunction(() => window.newtonPage.timings.pictureDone !== null, null, {timeout: 120000});
}

// Words and numbers of a text: what a break at blanks must keep whole.
const tokens = (text) => text.split(/\s+/).filter((token) => token.length > 0);

// At a phone's width a whole report: the companion's text map as wide as the terminal holds (the
// native companion's with the same --size, word for word), every row within the columns, a long
// line broken at blanks only (no word or number split across rows), and every row of the map
// whole on a row of its own.
async function checkPhoneReport(page, failures) {
    const before = await page.evaluate(() => window.newtonPage.term.buffer.active.length);
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
    const lines = ['3', '1 0 0 -1'];
    for (const line of lines) await typeLine(page, line);
    await page.waitForFunction(() => window.newtonPage.line.waitingForKey);
    const {rows, columns, mapSize} = await page.evaluate((from) => new Promise((resolve) => {
        const {term} = window.newtonPage;
        term.write('', () => {
            const buffer = term.buffer.active;
            const shown = [];
            for (let i = from - 1; i < buffer.length; ++i) shown.push(buffer.getLine(i).translateToString(true));
            resolve({rows: shown, columns: term.cols, mapSize: window.newtonPage.mapSize()});
        });
    }), before);
    const start = rows.findIndex((row) => row.startsWith('Программа демонстрирует'));
    const shown = rows.slice(start);
    const native = expectedScreen(lines, [`--size=${mapSize.columns}x${mapSize.rows}`]).screen;
    const problems = [];
    if (mapSize.columns >= 41) problems.push(`the map is ${mapSize.columns} columns wide in ${columns}`);
    const wide = shown.filter((row) => [...row].length > columns);
    if (wide.length > 0) problems.push(`rows wider than the terminal: ${JSON.stringify(wide.slice(0, 3))}`);
    const want = tokens(native);
    const have = tokens(shown.join('\n'));
    const differs = want.findIndex((token, k) => have[k] !== token);
    if (differs >= 0 || have.length !== want.length) {
        problems.push(`word ${differs}: ${JSON.stringify(have.slice(Math.max(0, differs - 2), differs + 3))} for ` +
            `${JSON.stringify(want.slice(Math.max(0, differs - 2), differs + 3))}`);
    }
    const mapRows = native.split('\n').filter((row) => /^ *(-?[\d.e+-]+)? +[A-Z.^_*]{3,}$/.test(row));
    if (mapRows.length !== mapSize.rows) problems.push(`${mapRows.length} map rows found in the native output`);
    mapRows.forEach((row) => {
        if (!shown.includes(row)) problems.push(`the map row ${JSON.stringify(row)} is not shown whole`);
    });
    if (problems.length > 0) failures.push(`at 390 px, the report: ${problems.join('; ')}`);
}

async function main() {
    const failures = [];
    console.log(`the page in ${browserVersion(browser)}`);
    const {page, problems, close} = await openPage(htmlPath, {browser});
    let expectedAll = '';
    try {
        for (const entry of SAMPLE) {
            const lines = entry.lines ||
                fs.readFileSync(path.join(testsDir, 'cases', `${entry.name}.in`), 'utf8').replace(/\n+$/, '').split('\n');
            const {screen, out} = expectedScreen(lines);
            for (const line of lines) {
                await typeLine(page, line);
            }
            await page.waitForFunction(() => window.newtonPage.line.waitingForKey);
            expectedAll += screen;
            const shown = await terminalText(page);
            if (shown !== normalise(expectedAll)) {
                failures.push(`case ${entry.name}: the terminal differs from the native console`);
                fs.writeFileSync(`/tmp/newton-page-${browser}-${entry.name}.got`, shown);
                fs.writeFileSync(`/tmp/newton-page-${browser}-${entry.name}.want`, normalise(expectedAll));
                break;
            }
            if (entry.bare) {
                await checkPicture(page, lines, out, entry, failures);
            }
            if (entry.name === 'x3_minus_1') {
                await page.evaluate(() => {
                    window.newtonPage.setPictureSize(800);
                    window.newtonPage.requestPicture();
                });
                await page.waitForFunction(() => window.newtonPage.timings.pictureDone !== null);
                // A click on the picture: the companion's course from that point.
                const box = await page.locator('#marks').boundingBox();
                await page.locator('#marks').click({position: {x: box.width * 0.3, y: box.height * 0.35}});
                await page.waitForFunction(() => document.getElementById('course').textContent.includes('Ход поиска'));
                const course = await page.evaluate(() => document.getElementById('course').textContent);
                if (!/начальное приближение z = -?[0-9.]+ -?[0-9.]+i \(щелчок по картине\)/.test(course) ||
                    /Бассейны|--start/.test(course)) {
                    failures.push(`the course of a click: ${JSON.stringify(course.slice(0, 300))}`);
                }
                // Beside the terminal and within the window.
                const placed = await page.evaluate(() => {
                    const terminal = document.getElementById('terminal').getBoundingClientRect();
                    const stack = document.querySelector('.picture-stack').getBoundingClientRect();
                    return {beside: stack.left >= terminal.right, within: stack.bottom <= window.innerHeight + window.scrollY,
                        top: stack.top, bottom: stack.bottom, left: stack.left, right: terminal.right};
                });
                if (!placed.beside || !placed.within) failures.push(`at 1280 x 900 the picture: ${JSON.stringify(placed)}`);
                await checkZoomBounds(page, failures);
                if (screenshotPath) {
                    await page.screenshot({path: screenshotPath, fullPage: true});
                }
            }
            // The key wait: an arrow key ends it, its line ends, and a new dialogue begins.
            await page.keyboard.press('ArrowUp');
            await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
            expectedAll += '\n';
            const banner = 'Программа демонстрирует решение алгебраического уравнения методом Ньютона\nЗадайте порядок уравнения:';
            let after = await terminalText(page);
            if (!after.endsWith(`${FINAL_PROMPT}\n${banner}`)) {
                // Read once more after the layout has settled (the picture has just been hidden): a
                // snapshot taken while the terminal redraws its rows has been seen to miss the
                // prompt's last letter, once in a dozen loaded runs.
                await new Promise((resolve) => setTimeout(resolve, 500));
                after = await terminalText(page);
            }
            if (!after.endsWith(`${FINAL_PROMPT}\n${banner}`)) {
                failures.push(`case ${entry.name}: the key did not start a new dialogue: ${JSON.stringify(after.slice(-300))}`);
                break;
            }
        }
        const hidden = await page.evaluate(() => document.getElementById('picture-box').hidden);
        if (!hidden) failures.push('the picture stays after the key that started a new dialogue');

        // Ctrl+C while the coefficients are asked for: ^C, and the banner again.
        await typeLine(page, '2');
        await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
        await page.keyboard.type('1 -3');
        await page.keyboard.press('Control+C');
        await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
        const interrupted = await terminalText(page);
        if (!interrupted.endsWith('a()= 1 -3^C\nПрограмма демонстрирует решение алгебраического уравнения методом Ньютона\n' +
            'Задайте порядок уравнения:')) {
            failures.push(`Ctrl+C did not start a new dialogue: ${JSON.stringify(interrupted.slice(-200))}`);
        }
        await typeLine(page, '1');
        await typeLine(page, '1 -2');
        await page.waitForFunction(() => window.newtonPage.line.waitingForKey);
        if (!(await terminalText(page)).includes('x1=2 0i')) failures.push('the dialogue after Ctrl+C did not run');

        // A pasted line too long for a number: one refusal, and the rest of the line goes with it, so
        // that the key starts a dialogue on a clean prompt with nothing of the line left queued.
        await page.keyboard.press('ArrowUp');
        await typeLine(page, '2');
        await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
        const beforePaste = (await terminalText(page)).split(FINAL_PROMPT).length;
        await page.evaluate(() => window.newtonPage.term.paste(`1${'2'.repeat(19999)} -3 2\r`));
        await page.waitForFunction(() => window.newtonPage.line.waitingForKey);
        await page.keyboard.press('ArrowUp');
        await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
        const afterPaste = await terminalText(page);
        const queued = await page.evaluate(() => window.newtonPage.line.ready.length);
        const prompts = afterPaste.split(FINAL_PROMPT).length - beforePaste;
        if (prompts !== 1 || queued !== 0 || !afterPaste.endsWith('методом Ньютона\nЗадайте порядок уравнения:')) {
            failures.push(`an over-long pasted line: ${prompts} dialogues ended, ${queued} parts left queued, ` +
                `${JSON.stringify(afterPaste.slice(-200))}`);
        }
        await typeLine(page, '1');
        await typeLine(page, '1 -2');
        await page.waitForFunction(() => window.newtonPage.line.waitingForKey);

        // A phone's width: the terminal's columns fit; every row shown lies whole within the box, the
        // refusal's long line broken onto the rows below, read whole; the page does not scroll.
        await page.setViewportSize({width: 390, height: 844});
        await page.keyboard.press('ArrowUp');
        await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
        await typeLine(page, '2');
        await typeLine(page, '1 -3 2 abc');
        await page.waitForFunction(() => window.newtonPage.line.waitingForKey);
        const phone = await page.evaluate(() => new Promise((resolve) => {
            const {term} = window.newtonPage;
            term.write('', () => {
                // Whole: within the terminal's box, and not under the scroll bar.
                const outer = document.getElementById('terminal-box').getBoundingClientRect();
                const bar = document.querySelector('#terminal .scrollbar.vertical');
                const box = {left: outer.left, right: Math.min(outer.right, bar ? bar.getBoundingClientRect().left : outer.right)};
                const cut = [];
                document.querySelectorAll('#terminal .xterm-rows > div').forEach((row, index) => {
                    const range = document.createRange();
                    range.selectNodeContents(row);
                    const shown = range.getBoundingClientRect();
                    if (row.textContent.trim() !== '' && (shown.right > box.right + 0.5 || shown.left < box.left - 0.5)) {
                        cut.push(`${index}: ${row.textContent.trimEnd()}`);
                    }
                });
                const buffer = term.buffer.active;
                let wrapped = 0;
                for (let i = 0; i < buffer.length; ++i) wrapped += buffer.getLine(i).isWrapped ? 1 : 0;
                resolve({columns: term.cols, cut, wrapped,
                    boxScrolls: document.getElementById('terminal-box').scrollWidth > document.getElementById('terminal-box').clientWidth,
                    pageFits: document.documentElement.scrollWidth <= window.innerWidth});
            });
        }));
        const refusal = runNative('2\n1 -3 2 abc\n').err.trim();
        const phoneText = await terminalText(page);
        if (phone.columns >= 80 || phone.cut.length > 0 || phone.boxScrolls || !phone.pageFits || !refusal ||
            !tokens(phoneText).join(' ').includes(tokens(refusal).join(' '))) {
            failures.push(`at 390 px: ${JSON.stringify(phone)}; the refusal ${JSON.stringify(refusal)}`);
        }
        await checkPhoneReport(page, failures);
        await page.setViewportSize({width: 1280, height: 900});
        failures.push(...problems);
        // Last, since each refusal is reported: what the page is made to try is all refused.
        const refused = await page.evaluate(async () => {
            const violations = [];
            document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
            const fetched = await fetch('https://example.org/').then(() => 'fetched', () => 'refused');
            const image = new Image();
            image.src = 'https://example.org/a.png';
            try {
                new WebSocket('wss://example.org/');
            } catch (error) {
                violations.push('connect-src (thrown)');
            }
            await new Promise((resolve) => setTimeout(resolve, 500));
            return {fetched, violations};
        });
        const directives = refused.violations.join(' ');
        if (refused.fetched !== 'refused' || !/connect-src/.test(directives) || !/img-src/.test(directives)) {
            failures.push(`the policy let something through: ${JSON.stringify(refused)}`);
        }
    } finally {
        await close();
    }
    failures.forEach((failure) => console.error(`FAILED: ${failure}`));
    console.log(`the page in ${NAMES[browser]}: ${SAMPLE.length} dialogues typed, ${failures.length} failures`);
    process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
