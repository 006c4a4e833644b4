// Headless Chromium for the page's checks and benchmark: Debian's browser driven by
// playwright-core, a fresh profile, no network, and every request the page makes recorded.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

const CHROMIUM = process.env.NEWTON_ROOTS_CHROMIUM || '/usr/bin/chromium';

// `processors`, where given, is what the page is told navigator.hardwareConcurrency is.
async function openPage(htmlPath, processors = null) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'newton-roots-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');  // Chromium refuses to start its sandbox as root
    }
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: CHROMIUM, headless: true, args, offline: true, viewport: {width: 1280, height: 900},
    });
    if (processors !== null) {
        await context.addInitScript((count) => {
            Object.defineProperty(navigator, 'hardwareConcurrency', {get: () => count});
        }, processors);
    }
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    const pageAddress = `file://${path.resolve(htmlPath)}`;
    // The page itself and its workers' blob: addresses (in memory, made by the page) are all that
    // may be asked for; anything else is a request leaving the page.
    context.on('request', (request) => {
        const url = request.url();
        if (url !== pageAddress && !url.startsWith('blob:')) {
            problems.push(`request: ${url.slice(0, 100)}`);
        }
    });
    context.on('weberror', (error) => problems.push(`error: ${error.error().message}`));
    page.on('websocket', (socket) => problems.push(`websocket: ${socket.url()}`));
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warning' || /Content.Security.Policy/i.test(message.text())) {
            problems.push(`console ${message.type()}: ${message.text()}`);
        }
    });
    await page.goto(pageAddress);
    await page.waitForFunction(() => window.newtonPage && window.newtonPage.line.waitingForInput);
    const close = async () => {
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return {page, problems, close};
}

// The terminal's lines as text, wrapped lines joined, trailing blanks and empty lines dropped,
// once everything written has been shown.
async function terminalText(page) {
    return page.evaluate(() => new Promise((resolve) => {
        const {term} = window.newtonPage;
        term.write('', () => {
            const buffer = term.buffer.active;
            const lines = [];
            for (let i = 0; i < buffer.length; ++i) {
                const line = buffer.getLine(i);
                const text = line.translateToString(true);
                if (line.isWrapped && lines.length > 0) {
                    lines[lines.length - 1] += text;
                } else {
                    lines.push(text);
                }
            }
            resolve(lines.map((line) => line.trimEnd()).join('\n').replace(/\n+$/, ''));
        });
    }));
}

// Types one line key by key once the program waits for input, then Enter.
async function typeLine(page, line) {
    await page.waitForFunction(() => window.newtonPage.line.waitingForInput);
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
}

module.exports = {openPage, terminalText, typeLine};
