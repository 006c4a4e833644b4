#!/usr/bin/env node
// The page's figures in headless Chromium (or Firefox) on this machine (docs/browser-benchmark.md):
// the file's size, the time from loading to the first prompt, one root extraction (from the
// coefficients' line handed over to the total line written) and the whole 800 x 800 picture (from
// its request, and from the key wait that asks for it), with the workers the machine gives and
// with one.
// Medians of a few runs; a benchmark, not a test.
//   node page_benchmark.js [--browser=chromium|firefox] PAGE.html [RUNS]
'use strict';
const fs = require('fs');
const {openPage, browserVersion, typeLine} = require('./browser.js');

const options = process.argv.slice(2);
const browser = options[0] && options[0].startsWith('--browser=') ? options.shift().slice('--browser='.length) : 'chromium';
const [htmlPath, runsText] = options;
const runs = Number(runsText || 5);
const POLYNOMIALS = [
    {name: 'X^3 - 1', lines: ['3', '1 0 0 -1']},
    {name: 'X^9 - 1', lines: ['9', '1 0 0 0 0 0 0 0 0 -1']},
    // A triple root: nearly every point stops at the step limit and its end is judged, the costly
    // part of the verdict; with the machine's workers only.
    {name: '(X - 1)^3', lines: ['3', '1 -3 3 -1'], workersOnly: true},
];
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(polynomial, workers) {
    const {page, problems, close} = await openPage(htmlPath, {browser, processors: workers});
    try {
        const firstPrompt = await page.evaluate(() => window.newtonPage.timings.firstPrompt);
        for (const line of polynomial.lines) {
            await typeLine(page, line);
        }
        await page.waitForFunction(() => window.newtonPage.timings.pictureDone !== null, null, {timeout: 120000});
        const timings = await page.evaluate(() => window.newtonPage.timings);
        if (problems.length > 0) throw new Error(problems.join('\n'));
        return {firstPrompt, extraction: timings.lastTotal - timings.lastHandOver,
            picture: timings.pictureDone - timings.pictureStarted,
            fromKeyWait: timings.pictureDone - timings.pictureAsked,
            workers: await page.evaluate(() => navigator.hardwareConcurrency)};
    } finally {
        await close();
    }
}

async function main() {
    console.log(`${browserVersion(browser)}; file size: ${fs.statSync(htmlPath).size} bytes; medians of ${runs} runs`);
    for (const polynomial of POLYNOMIALS) {
        for (const workers of polynomial.workersOnly ? [null] : [null, 1]) {
            const results = [];
            for (let run = 0; run < runs; ++run) results.push(await measure(polynomial, workers));
            const figure = (key) => median(results.map((result) => result[key])).toFixed(1);
            console.log(`${polynomial.name}, ${Math.min(8, results[0].workers)} worker(s): first prompt ${figure('firstPrompt')} ms, ` +
                `extraction ${figure('extraction')} ms, 800 x 800 picture ${figure('picture')} ms ` +
                `(${figure('fromKeyWait')} ms from the key wait, the workers' dialogue and text map before it)`);
        }
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
