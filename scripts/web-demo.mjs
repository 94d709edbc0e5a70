#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web half of scripts/demo --web, with Node.js alone:
//   web-demo.mjs serve EXAMPLES            serves the examples/ folder on a free loopback
//                                          port and says "serving http://127.0.0.1:PORT"
//   web-demo.mjs tour SERVICE ORIGIN EXAMPLES OUT
//                                          what the example page does, through the JavaScript
//                                          client as a page of ORIGIN would: pairs, lists the
//                                          printers, prints each kind of job, draws a preview
//                                          into OUT, and ends.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.png': 'image/png', '.xml': 'application/xml', '.txt': 'text/plain; charset=utf-8', '.md': 'text/plain' };

function serve(root) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(wanted.endsWith('/') ? `${wanted}index.html` : wanted));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  server.listen(0, '127.0.0.1', () => console.log(`serving http://127.0.0.1:${server.address().port}`));
}

async function tour(service, origin, examples, out) {
  const { VaskorService } = await import(pathToFileURL(path.join(examples, '../clients/js/vaskor.js')));
  // A browser sends the page's Origin itself; here the tour says it, as the page would.
  const asPage = (url, init = {}) => fetch(url, { ...init, headers: { ...init.headers, Origin: origin } });
  const vaskor = new VaskorService({ url: service, fetch: asPage });
  const step = (text) => console.log(`  ${text}`);

  const hello = await vaskor.hello();
  step(`hello: ${hello.service} ${hello.version}, paired: ${hello.paired}`);
  const { code, approved } = await vaskor.pair('Demonstracao');
  await approved;
  step(`pair: ${code ? `code ${code}` : 'at once, the origin is listed in [Origens]'}`);
  const printers = await vaskor.printers();
  step(`printers: ${printers.map((one) => `${one.name} (${one.columns} columns, ${one.problem ? one.problem.message : 'ready'})`).join(', ')}`);
  const printer = printers[0].name;
  const read = (name) => fs.readFileSync(path.join(examples, name));
  const jobs = [
    ['a ReceiptLine kitchen order', { kind: 'receiptline', document: read('web/pedido-cozinha.txt').toString() }],
    ['the NFC-e examples/nfce/autorizada.xml', { kind: 'nfce', xml: read('nfce/autorizada.xml').toString() }],
    ['the logo examples/web/logo.png', { kind: 'image', data: read('web/logo.png').toString('base64') }],
    ['a line of text', { kind: 'text', text: 'Obrigado pela preferência!', bold: true }],
    ['a cut', { kind: 'cut' }],
  ];
  for (const [what, job] of jobs) {
    const queued = await vaskor.print(printer, job);
    const final = await queued.done;
    step(`print ${what}: ${final.state}${final.problem ? ` (${final.problem.message})` : ''}`);
    if (final.state !== 'printed') {
      throw new Error(`${what} did not print`);
    }
  }
  const preview = path.join(out, 'previa-nfce.png');
  fs.writeFileSync(preview, Buffer.from(await (await vaskor.render(printer, jobs[1][1])).arrayBuffer()));
  step(`render the NFC-e, printing nothing: ${preview}`);
}

const [command, ...operands] = process.argv.slice(2);
if (command === 'serve' && operands.length === 1) {
  serve(path.resolve(operands[0]));
} else if (command === 'tour' && operands.length === 4) {
  tour(operands[0], operands[1], path.resolve(operands[2]), operands[3]).catch((error) => {
    console.error(`The tour stopped: ${error.message}`);
    process.exit(1);
  });
} else {
  console.error('Usage: web-demo.mjs serve EXAMPLES | tour SERVICE ORIGIN EXAMPLES OUT');
  process.exit(2);
}
