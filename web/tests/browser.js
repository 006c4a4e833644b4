// Headless Chromium and Firefox for the page's checks and benchmark: Debian's browsers, a fresh
// profile each, and every request the page makes recorded. Chromium is driven by playwright-core;
// Firefox ESR by puppeteer-core over WebDriver BiDi (playwright's BiDi driver sends commands the
// ESR does not know yet), behind the few calls of playwright's page that the checks make, so that
// one check reads both.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const EXECUTABLES = {
    chromium: process.env.NEWTON_ROOTS_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.NEWTON_ROOTS_FIREFOX || '/usr/bin/firefox-esr',
};
const NAMES = {chromium: 'Chromium', firefox: 'Firefox'};
const VIEWPORT = {width: 1280, height: 900};

// The browser's own words for its version ("Chromium 156.0...", "Mozilla Firefox 153.9.0esr").
function browserVersion(browser) {
    if (!EXECUTABLES[browser]) throw new Error(`no browser ${browser}: chromium or firefox`);
    return execFileSync(EXECUTABLES[browser], ['--version'], {stdio: ['ignore', 'pipe', 'ignore']}).toString().trim();
}

// Only the page itself, its workers' blob: addresses and its data: addresses (both in memory, made
// by the page) may be asked for; anything else is a request leaving the page.
function leaves(url, pageAddress) {
    return url !== pageAddress && !url.startsWith('blob:') && !url.startsWith('data:');
}

function consoleProblem(type, text) {
    return type === 'error' || type === 'warning' || type === 'warn' || /Content.Security.Policy/i.test(text);
}

async function openChromium(pageAddress, processors, problems) {
    const {chromium} = require('playwright-core');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'newton-roots-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');  // Chromium refuses to start its sandbox as root
    }
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: EXECUTABLES.chromium, headless: true, args, offline: true, viewport: VIEWPORT,
    });
    if (processors !== null) {
        await context.addInitScript((count) => {
            Object.defineProperty(navigator, 'hardwareConcurrency', {get: () => count});
        }, processors);
    }
    const page = context.pages()[0] || await context.newPage();
    // The context's requests: the page's and its workers'; Chromium's own are switched off above.
    context.on('request', (request) => {
        if (leaves(request.url(), pageAddress)) problems.push(`request: ${request.url().slice(0, 100)}`);
    });
    context.on('weberror', (error) => problems.push(`error: ${error.error().message}`));
    page.on('websocket', (socket) => problems.push(`websocket: ${socket.url()}`));
    page.on('console', (message) => {
        if (consoleProblem(message.type(), message.text())) problems.push(`console ${message.type()}: ${message.text()}`);
    });
    const close = async () => {
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return {page, close};
}

// A puppeteer page with the calls of playwright's that the checks make.
function asPlaywrightPage(page) {
    const element = async (selector) => {
        const handle = await page.$(selector);
        if (!handle) throw new Error(`no ${selector} on the page`);
        return handle;
    };
    return {
        goto: (address) => page.goto(address),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitForFunction: (fn, arg, options = {}) => page.waitForFunction(fn, {timeout: options.timeout ?? 30000}, arg),
        keyboard: {
            type: (text) => page.keyboard.type(text),
            // "Control+C": the modifiers held while the last key is pressed.
            press: async (keys) => {
                const modifiers = keys.split('+');
                const key = modifiers.pop();
                for (const modifier of modifiers) await page.keyboard.down(modifier);
                await page.keyboard.press(modifiers.length > 0 && key.length === 1 ? key.toLowerCase() : key);
                for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
            },
        },
        locator: (selector) => ({
            boundingBox: async () => (await element(selector)).boundingBox(),
            click: async ({position}) => {
                const handle = await element(selector);
                await handle.scrollIntoView();
                const box = await handle.boundingBox();
                await page.mouse.click(box.x + position.x, box.y + position.y);
            },
        }),
        setViewportSize: (size) => page.setViewport(size),
        screenshot: (options) => page.screenshot(options),
    };
}

async function openFirefox(pageAddress, processors, problems) {
    const puppeteer = require('puppeteer-core');
    // Firefox wants a home of its own user (a root's HOME may not be), and puppeteer puts the
    // profile under TMPDIR: both in one folder, removed at the end.
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'newton-roots-firefox-'));
    const browser = await puppeteer.launch({
        browser: 'firefox', executablePath: EXECUTABLES.firefox, headless: true, defaultViewport: VIEWPORT,
        env: {...process.env, HOME: home, TMPDIR: home},
    });
    const page = (await browser.pages())[0] || await browser.newPage();
    if (processors !== null) {
        await page.evaluateOnNewDocument((count) => {
            Object.defineProperty(navigator, 'hardwareConcurrency', {get: () => count});
        }, processors);
    }
    // The page's own requests (its frames' and documents'): Firefox's services keep calling out
    // of the browser itself, which no page asked for and this listener does not see.
    page.on('request', (request) => {
        if (leaves(request.url(), pageAddress)) problems.push(`request: ${request.url().slice(0, 100)}`);
    });
    page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
    page.on('console', (message) => {
        if (consoleProblem(message.type(), message.text())) problems.push(`console ${message.type()}: ${message.text()}`);
    });
    const close = async () => {
        await browser.close();
        fs.rmSync(home, {recursive: true, force: true});
    };
    return {page: asPlaywrightPage(page), close};
}

// `browser` is chromium or firefox; `processors`, where given, is what the page is told
// navigator.hardwareConcurrency is.
async function openPage(htmlPath, {browser = 'chromium', processors = null} = {}) {
    const open = {chromium: openChromium, firefox: openFirefox}[browser];
    if (!open) throw new Error(`no browser ${browser}: chromium or firefox`);
    const problems = [];
    const pageAddress = `file://${path.resolve(htmlPath)}`;
    const {page, close} = await open(pageAddress, processors, problems);
    await page.goto(pageAddress);
    await page.waitForFunction(() => window.newtonPage && window.newtonPage.line.waitingForInput);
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

module.exports = {NAMES, openPage, browserVersion, terminalText, typeLine};
