// SPDX-License-Identifier: MIT
// The JavaScript client in a real Chromium against the real service and a virtual printer: a
// page of an origin the shop listed pairs at once, prints every kind of job, sees the paper
// before it prints, hears the printer run out of paper and come back, and is told each
// failure in words a shop understands.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { SOURCE, closedPort, eventually, openBrowser, openClientPage, startShop, startSite } from './harness.mjs';

let site;
let shop;
let browser;
let page;

const NFCE = fs.readFileSync(path.join(SOURCE, 'examples/nfce/autorizada.xml'), 'utf8');
const SAT = fs.readFileSync(path.join(SOURCE, 'examples/sat/consumidor-cnpj-troco.xml'), 'utf8');

before(async () => {
  site = await startSite();
  const origin = site.origin('127.0.0.1');
  shop = await startShop({ origins: { [origin]: 'imprimir,estado,bruto,gaveta' } });
  browser = await openBrowser();
  page = await openClientPage(browser, `${origin}/`, shop.url);
});

after(async () => {
  await browser?.close();
  await shop?.stop();
  await site?.stop();
});

test('a listed page finds the service and pairs at once', async () => {
  const hello = await page.evaluate(() => vaskor.hello());
  assert.equal(hello.service, 'vaskor');
  assert.equal(hello.paired, true);
  assert.ok(['granted', 'prompt', 'denied', 'unsupported'].includes(await page.evaluate(() => vaskor.permission())));

  const paired = await page.evaluate(async () => {
    const { code, approved } = await vaskor.pair('PDV caixa 1');
    return { code, token: await approved, kept: vaskor.token };
  });
  assert.equal(paired.code, null);
  assert.match(paired.token, /^vsk_/);
  assert.equal(paired.kept, paired.token);

  const printers = await page.evaluate(() => vaskor.printers());
  assert.deepEqual(printers.map((printer) => [printer.name, printer.columns, printer.dots]), [['CAIXA', 48, 576]]);
  assert.equal(printers[0].status.reachable, true);
  assert.equal(printers[0].problem, null);
  const status = await page.evaluate(() => vaskor.status('CAIXA'));
  assert.equal(status.paperEnd, false);
  assert.equal(status.problem, null);
});

test('every kind of job prints, and done gives it in its final state', async () => {
  const jobs = {
    text: { kind: 'text', text: 'Pedido 17: dois cafés', bold: true },
    nfce: { kind: 'nfce', xml: NFCE },
    sat: { kind: 'sat', xml: SAT, summary: true },
    raw: { kind: 'raw', data: Buffer.from('\x1b@Bytes brutos\n').toString('base64') },
    cut: { kind: 'cut' },
    drawer: { kind: 'drawer' },
  };
  const done = await page.evaluate(async (jobs) => {
    // A logo drawn on a canvas, sent as the PNG a page would have.
    const canvas = Object.assign(document.createElement('canvas'), { width: 200, height: 80 });
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, 200, 80);
    context.fillStyle = '#000';
    context.fillRect(20, 20, 160, 40);
    jobs.image = { kind: 'image', data: canvas.toDataURL('image/png').split(',')[1] };
    const finished = {};
    for (const [name, job] of Object.entries(jobs)) {
      const queued = await vaskor.print('CAIXA', job, { idempotencyKey: `teste-${name}` });
      const final = await queued.done;
      finished[name] = { state: final.state, problem: final.problem, id: queued.id === final.id };
    }
    return finished;
  }, jobs);
  for (const [name, job] of Object.entries(done)) {
    assert.deepEqual(job, { state: 'printed', problem: null, id: true }, name);
  }
  const printed = await eventually(() => {
    const text = shop.printer().transcripts().join('\n');
    return text.includes('Bytes brutos') && text;
  }, 'the receipts');
  assert.match(printed, /Pedido 17: dois caf/);
  assert.match(printed, /Arroz branco tipo 1/); // the NFC-e's first item
  assert.match(printed, /CF-e-SAT|Extrato/i);
});

test('a ReceiptLine kitchen order prints, or is refused in words while this version lacks it', async () => {
  const outcome = await page.evaluate(() => attempt(async () => {
    const job = await vaskor.print('CAIXA', { kind: 'receiptline', document: '^^COZINHA\n1 | X-burguer\n=\n' });
    return (await job.done).state;
  }));
  if (outcome.error) {
    assert.equal(outcome.error.code, 'dados-recusados');
    assert.match(outcome.error.message, /nada foi impresso/);
  } else {
    assert.equal(outcome.value, 'printed');
  }
});

test('a preview is the paper as the printer draws it, and prints nothing', async () => {
  const before = shop.printer().receivedBytes();
  const picture = await page.evaluate(async () => {
    const blob = await vaskor.render('CAIXA', { kind: 'text', text: 'Só uma prévia' });
    const bitmap = await createImageBitmap(blob);
    return { type: blob.type, width: bitmap.width, height: bitmap.height };
  });
  assert.equal(picture.type, 'image/png');
  assert.equal(picture.width, 576 + 64); // the printable width and the paper's margins
  assert.ok(picture.height > 30);
  assert.equal(shop.printer().receivedBytes(), before);
});

test('the printer running out of paper is heard, the job waits for it, and prints once it is back', async () => {
  await page.evaluate(() => {
    // As JSON, so that the problems cross into the test whole.
    vaskor.on('printer', (event) => events.push(JSON.parse(JSON.stringify({ type: 'printer', ...event }))));
    vaskor.on('job', (event) => events.push(JSON.parse(JSON.stringify({ type: 'job', ...event }))));
  });
  await eventually(() => page.evaluate(() => vaskor.status('CAIXA').then(() => true)), 'the status');
  await shop.printer().control('paper-end on');
  const empty = await eventually(() => page.evaluate(() =>
    events.find((event) => event.type === 'printer' && event.status.paperEnd === true)), 'a paper-end event');
  assert.equal(empty.name, 'CAIXA');
  assert.equal(empty.problem.code, 'impressora-indisponivel');
  assert.match(empty.problem.message, /sem papel: ponha uma bobina/);

  await page.evaluate(async () => {
    window.waiting = await vaskor.print('CAIXA', { kind: 'text', text: 'Depois do papel' });
    window.waitingDone = window.waiting.done.then((job) => job.state);
  });
  const waiting = await eventually(() => page.evaluate(() =>
    events.find((event) => event.type === 'job' && event.id === waiting.id && event.state === 'waiting')),
  'the job to wait');
  assert.equal(waiting.problem.code, 'impressora-indisponivel');

  await shop.printer().control('paper-end off');
  assert.equal(await page.evaluate(() => window.waitingDone), 'printed');
  const back = await page.evaluate(() =>
    events.filter((event) => event.type === 'printer').at(-1));
  assert.equal(back.status.paperEnd, false);
  assert.equal(back.problem, null);
  await eventually(() => shop.printer().transcripts().join('\n').includes('Depois do papel'), 'the receipt');
});

test('each failure says what to do', async () => {
  const failures = await page.evaluate(async (closedUrl) => {
    const { VaskorService } = await import(`${vaskor.url}/v1/client.js`);
    const stranger = new VaskorService({ url: vaskor.url });
    const nowhere = new VaskorService({ url: closedUrl, token: vaskor.token });
    const code = async (action) => (await attempt(action)).error;
    return {
      noService: await code(() => nowhere.printers()),
      noToken: await code(() => stranger.printers()),
      badXml: await code(() => vaskor.print('CAIXA', { kind: 'nfce', xml: '<NFe><infNFe>' })),
      unknownPrinter: await code(() => vaskor.print('COZINHA', { kind: 'cut' })),
      badJob: await code(() => vaskor.print('CAIXA', { kind: 'fax' })),
    };
  }, `http://127.0.0.1:${await closedPort()}`);
  assert.equal(failures.noService.code, 'sem-servico');
  assert.match(failures.noService.message, /não responde em http:\/\/127\.0\.0\.1:\d+\..*systemctl start vaskor-service/);
  assert.equal(failures.noToken.code, 'nao-pareado');
  assert.equal(failures.noToken.status, 401);
  assert.match(failures.noToken.message, /Peça o pareamento/);
  assert.equal(failures.badXml.code, 'dados-recusados');
  assert.equal(failures.badXml.status, 422);
  assert.match(failures.badXml.message, /nada foi impresso/);
  assert.equal(failures.unknownPrinter.code, 'impressora-desconhecida');
  assert.equal(failures.badJob.code, 'dados-recusados');
  assert.equal(failures.badJob.name, 'VaskorError');
});
