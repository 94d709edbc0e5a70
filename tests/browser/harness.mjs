// SPDX-License-Identifier: MIT
// A shop for the browser tests: virtual printers, vaskor-service in front of them, web sites
// that serve the pages (over http or https, under names the browser resolves to 127.0.0.1),
// and Debian's chromium, driven headless by playwright-core, never a downloaded browser.
//
// CTest gives VASKOR_BIN (the built programs), VASKOR_SOURCE (the source tree) and
// VASKOR_BROWSER_MODULES (where the npm packages were installed, in the build tree).

import { execFile, execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

export const BIN = process.env.VASKOR_BIN;
export const SOURCE = process.env.VASKOR_SOURCE;
const MODULES = process.env.VASKOR_BROWSER_MODULES;
const SKIPPED = 77; // CTest's SKIP_RETURN_CODE for these tests
const WAIT_MS = 30000;
const isRoot = process.getuid?.() === 0;

// Names of the pages' sites; the browser resolves every one of them to 127.0.0.1.
export const SITE_NAMES = 'MAP *.loja.test 127.0.0.1, MAP *.exemplo.test 127.0.0.1';

export function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIPPED);
}

function chromiumPath() {
  for (const folder of (process.env.PATH ?? '').split(':')) {
    const candidate = path.join(folder, 'chromium');
    if (folder && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  return null;
}

export function temporaryFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vaskor-browser-'));
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Until check() gives something, at most WAIT_MS.
export async function eventually(check, what, most = WAIT_MS) {
  const until = Date.now() + most;
  for (;;) {
    const value = await check();
    if (value) {
      return value;
    }
    if (Date.now() > until) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(100);
  }
}

// A program of ours, its standard output read line by line.
class Child {
  constructor(program, args, options = {}) {
    this.name = path.basename(program);
    this.process = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'], ...options });
    this.lines = [];
    this.errors = '';
    readline.createInterface({ input: this.process.stdout }).on('line', (line) => this.lines.push(line));
    this.process.stderr.on('data', (chunk) => { this.errors += chunk; });
    this.exited = new Promise((resolve) => this.process.on('exit', (code) => resolve(code)));
  }

  async waitFor(pattern, from = 0) {
    const found = () => this.lines.slice(from).map((line) => line.match(pattern)).find(Boolean);
    return eventually(found, `${this.name} to say ${pattern}:\n${this.errors}`);
  }

  write(line) {
    this.process.stdin.write(`${line}\n`);
  }

  async stop() {
    if (this.process.exitCode === null && this.process.signalCode === null) {
      this.process.kill('SIGTERM');
    }
    await this.exited;
  }
}

// A virtual printer on a free port, its state set through its control channel.
async function startPrinter(folder, name, extra) {
  const out = path.join(folder, `receipts-${name}`);
  const child = new Child(path.join(BIN, 'vaskor-virtual-printer'),
    ['--port', '0', '--out', out, '--control', ...extra],
    { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  const [, address] = await child.waitFor(/^listening tcp (\S+)$/);
  await child.waitFor(/^ready$/);
  return {
    name,
    address,
    child,
    // The receipts so far, each {number, path, cut}: those cut, and the paper saved while
    // it waits in the printer for a cut.
    receipts() {
      const saved = new Map();
      for (const [, end, number, file] of child.lines.map((line) => line.match(/^(receipt|uncut) (\d+) (.+)$/)).filter(Boolean)) {
        saved.set(Number(number), { number: Number(number), path: file, cut: end === 'receipt' });
      }
      return [...saved.values()];
    },
    // What it printed so far as text: the transcripts of its receipts.
    transcripts() {
      return this.receipts().map((receipt) => fs.readFileSync(receipt.path.replace(/\.png$/, '.txt'), 'utf8'));
    },
    // Every byte it received, cut or not.
    receivedBytes() {
      if (!fs.existsSync(out)) return 0;
      return fs.readdirSync(out).filter((file) => file.endsWith('.bin'))
        .reduce((total, file) => total + fs.statSync(path.join(out, file)).size, 0);
    },
    async control(command) {
      const from = child.lines.length;
      child.write(command);
      await child.waitFor(/^(ok|error .*)$/, from);
    },
  };
}

function settingsText(printers, origins, more) {
  const ports = printers.map((printer) => `${printer.name}=tcp://${printer.address}`).join('\n');
  const listed = Object.entries(origins).map(([origin, scopes]) => `${origin}=${scopes}`).join('\n');
  return `[Portas]\n${ports}\n\n[Origens]\n${listed}\n\n${more}`;
}

// Virtual printers (by name, with their options), VASKOR.INI naming them, and the service on
// an ephemeral loopback port.
export async function startShop({ printers = { CAIXA: [] }, origins = {}, settings = '' } = {}) {
  const folder = temporaryFolder();
  const started = {};
  for (const [name, extra] of Object.entries(printers)) {
    started[name] = await startPrinter(folder, name, extra);
  }
  const ini = path.join(folder, 'VASKOR.INI');
  fs.writeFileSync(ini, settingsText(Object.values(started), origins, settings));
  const state = path.join(folder, 'state');
  const service = new Child(path.join(BIN, 'vaskor-service'),
    ['--ini', ini, '--state', state, '--listen', '127.0.0.1:0']);
  const [, address] = await service.waitFor(/^listening http (\S+)$/);
  await service.waitFor(/^ready$/);
  return {
    folder,
    ini,
    url: `http://${address}`,
    address,
    service,
    printer: (name = 'CAIXA') => started[name],
    // vaskor-service COMMAND on the shop's state: {status, stdout, stderr}.
    admin(...args) {
      return new Promise((resolve) => {
        const environment = { ...process.env };
        delete environment.DISPLAY; // the dashboard command would open a browser there
        delete environment.WAYLAND_DISPLAY;
        execFile(path.join(BIN, 'vaskor-service'),
          ['--ini', ini, '--state', state, '--listen', address, ...args], { env: environment },
          (error, stdout, stderr) => resolve({ status: error ? error.code : 0, stdout, stderr }));
      });
    },
    // The database of the queue, for what no command does: a pairing aged past its time.
    sql(statement) {
      return execFileSync('sqlite3', [path.join(state, 'queue.sqlite3'), statement], { encoding: 'utf8' });
    },
    async stop() {
      await service.stop();
      for (const printer of Object.values(started)) {
        await printer.child.stop();
      }
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

// The page every site serves at /: nothing but a place for the client to run.
const BLANK_PAGE = '<!doctype html><html lang="pt-BR"><meta charset="utf-8"><title>PDV</title>' +
  '<body><p>PDV de teste</p></body></html>';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.png': 'image/png', '.xml': 'application/xml', '.json': 'application/json',
  '.svg': 'image/svg+xml' };

function certificate(folder) {
  const key = path.join(folder, 'site.key');
  const cert = path.join(folder, 'site.crt');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
    '-days', '2', '-subj', '/CN=loja.test', '-addext', 'subjectAltName=DNS:*.loja.test'], { stdio: 'ignore' });
  return { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
}

// A web site on a free loopback port: the blank page at /, or the files of a folder.
export async function startSite({ secure = false, root = null } = {}) {
  const serve = (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (wanted === '/' && !(root && fs.existsSync(path.join(root, 'index.html')))) {
      response.writeHead(200, { 'Content-Type': TYPES['.html'] });
      return response.end(BLANK_PAGE);
    }
    const file = root && path.join(root, path.normalize(wanted.endsWith('/') ? `${wanted}index.html` : wanted));
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    return response.end(fs.readFileSync(file));
  };
  const folder = secure ? temporaryFolder() : null;
  const server = secure ? https.createServer(certificate(folder), serve) : http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    port,
    origin: (host) => `${secure ? 'https' : 'http'}://${host}:${port}`,
    stop: () => {
      server.closeAllConnections?.();
      if (folder) fs.rmSync(folder, { recursive: true, force: true });
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// A loopback port nothing listens on.
export async function closedPort() {
  const server = http.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Debian's chromium, headless, with a fresh profile; --no-sandbox only for root, who cannot
// have the sandbox.
export async function openBrowser({ args = [] } = {}) {
  const executablePath = chromiumPath();
  if (!executablePath) {
    skip('chromium is not installed (apt-get install chromium; scripts/test installs it)');
  }
  let playwright;
  try {
    playwright = createRequire(path.join(MODULES, 'package.json'))('playwright-core');
  } catch (error) {
    throw new Error(`playwright-core is not in ${MODULES}: run tests/browser/install-packages.sh ` +
      `${MODULES} (${error.message})`);
  }
  const profile = temporaryFolder();
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: !isRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--host-resolver-rules=${SITE_NAMES}`, '--ignore-certificate-errors', ...args],
  });
  context.setDefaultTimeout(WAIT_MS);
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the site, with the client imported as window.vaskor (from the service, as any
// page may, unless clientUrl names another copy), and attempt(fn): {value} or {error: the
// VaskorError's fields}, so that a failure crosses into the test as data.
export async function openClientPage(browser, pageUrl, serviceUrl,
  { token = null, clientUrl = `${serviceUrl}/v1/client.js` } = {}) {
  const page = await browser.context.newPage();
  page.messages = [];
  page.on('console', (message) => page.messages.push(message.text()));
  await page.goto(pageUrl);
  await page.evaluate(async ({ serviceUrl, token, clientUrl }) => {
    const client = await import(clientUrl);
    window.VaskorError = client.VaskorError;
    window.vaskor = new client.VaskorService({ url: serviceUrl, token });
    window.events = [];
    window.attempt = async (action) => {
      try {
        return { value: await action() };
      } catch (error) {
        return { error: { name: error.name, code: error.code, status: error.status, message: error.message } };
      }
    };
  }, { serviceUrl, token, clientUrl });
  return page;
}

export { isRoot };
