#!/usr/bin/env node
// Puts the page together as one file: the program's module (its WebAssembly inside, from
// emscripten's SINGLE_FILE), xterm.js and its styles from the locked npm install, the page's own
// scripts and styles, and the licence notices of all of it. The Content-Security-Policy names
// each inline script by its hash and allows no request of any kind.
//   node build_page.js --module M.js --npm NODE_MODULES --page PAGE_DIR --version V --output F
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['module', 'npm', 'page', 'version', 'output']) {
    if (!options[name]) {
        console.error(`build_page.js: --${name} is missing`);
        process.exit(64);
    }
}

const read = (file) => fs.readFileSync(file, 'utf8');
const xtermDir = path.join(options.npm, '@xterm', 'xterm');
const xtermPackage = JSON.parse(read(path.join(xtermDir, 'package.json')));
// Nothing of the page may point elsewhere: no source maps.
const withoutSourceMap = (text) => text.replace(/\n?\/\/# sourceMappingURL=\S*\s*$/, '\n');

// Emscripten 3.1.6 fetches its own inlined data: URL on the web before it decodes it itself;
// inside the module's code `fetch` is this one, which decodes data: URLs and fetches nothing.
const OFFLINE_FETCH = `function offlineFetch(url) {
    const comma = url.indexOf(',');
    if (!url.startsWith('data:') || comma < 0 || !url.slice(0, comma).endsWith(';base64')) {
        return Promise.reject(new Error('the page fetches nothing'));
    }
    const text = atob(url.slice(comma + 1));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return Promise.resolve({ok: true, arrayBuffer: () => Promise.resolve(bytes.buffer)});
}`;
// The WebAssembly inside the module's code goes to an element of its own: the page compiles it
// once and hands the compiled module to its workers and to each dialogue it starts, instead of
// each of them decoding and compiling it again. The code keeps an empty data: URL in its place,
// and every instance is given the compiled module.
const WASM_ADDRESS = /"data:application\/octet-stream;base64,([A-Za-z0-9+/]+=*)"/g;
const moduleCode = withoutSourceMap(read(options.module));
const wasmFound = [...moduleCode.matchAll(WASM_ADDRESS)];
if (wasmFound.length !== 1) {
    console.error(`build_page.js: ${options.module} should hold its WebAssembly once, as a data: URL`);
    process.exit(1);
}
// Emscripten's instantiateWasm hook, from a promise of the compiled module.
const FROM_COMPILED = `function instantiateFrom(compiled) {
    return (imports, receive) => {
        compiled.then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)))
            .catch((error) => console.error(\`the program's WebAssembly: \${error}\`));
        return {};
    };
}`;
const moduleJs = `${OFFLINE_FETCH}
${FROM_COMPILED}
var createNewtonRoots = (function (fetch) {
${moduleCode.replace(wasmFound[0][0], '"data:application/octet-stream;base64,"')}
return createNewtonRoots;
})(offlineFetch);
`;

const scripts = {
    XTERM_JS: withoutSourceMap(read(path.join(xtermDir, 'lib', 'xterm.js'))),
    MODULE_JS: moduleJs,
    TERMINAL_LINE_JS: read(path.join(options.page, 'terminal_line.js')),
    PAGE_JS: read(path.join(options.page, 'page.js')),
};
const texts = {WORKER_JS: read(path.join(options.page, 'picture_worker.js')), WASM_CODE: wasmFound[0][1]};
for (const [name, text] of Object.entries({...scripts, ...texts})) {
    if (/<\/script/i.test(text) || /<!--/.test(text)) {
        console.error(`build_page.js: ${name} would end its script element early`);
        process.exit(1);
    }
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
    "default-src 'none'",
    `script-src ${Object.values(scripts).map(hash).join(' ')} 'wasm-unsafe-eval'`,
    // xterm.js writes its theme into style elements of its own.
    "style-src 'unsafe-inline'",
    'img-src data: blob:',
    'worker-src blob:',
    "connect-src 'none'",
    "font-src 'none'",
    "media-src 'none'",
    "object-src 'none'",
    "frame-src 'none'",
    "manifest-src 'none'",
    "form-action 'none'",
    "base-uri 'none'",
].join('; ');

const values = {
    ...scripts,
    ...texts,
    CSP: policy,
    XTERM_CSS: read(path.join(xtermDir, 'css', 'xterm.css')),
    PAGE_CSS: read(path.join(options.page, 'page.css')),
    VERSION: options.version,
    XTERM_VERSION: xtermPackage.version,
    LICENSE: escapeHtml(read(path.join(__dirname, '..', 'LICENSE'))),
    XTERM_LICENSE: escapeHtml(read(path.join(xtermDir, 'LICENSE'))),
    RUNTIME_NOTICES: escapeHtml(read(path.join(options.page, 'runtime_notices.txt'))),
};
// One pass, so that no inserted text is searched for placeholders again.
const page = read(path.join(options.page, 'page.html')).replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) {
        console.error(`build_page.js: no value for ${whole}`);
        process.exit(1);
    }
    return values[name];
});
fs.writeFileSync(options.output, page);
// The notices of what the page holds besides this program, for the packages that carry it.
fs.writeFileSync(path.join(path.dirname(options.output), 'THIRD-PARTY-NOTICES.txt'),
    `newton-roots.html inlines xterm.js ${xtermPackage.version} (the npm package @xterm/xterm) under this licence:\n\n` +
    `${read(path.join(xtermDir, 'LICENSE'))}\n${read(path.join(options.page, 'runtime_notices.txt'))}`);
