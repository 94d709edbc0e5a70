// SPDX-License-Identifier: MIT
// Pairing as a shop does it, in Chromium: a page of an origin nobody listed shows a code, the
// operator approves it on the till with `vaskor-service pairing approve`, and the page prints;
// a pairing refused or left to expire is told as such. A page the shop does not know cannot
// print, open the drawer or read the status, not even with another origin's token, and
// nothing reaches the printer.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { eventually, openBrowser, openClientPage, sleep, startShop, startSite } from './harness.mjs';

let listedSite;
let pairingSite;
let strangerSite;
let shop;
let browser;

before(async () => {
  listedSite = await startSite();
  pairingSite = await startSite();
  strangerSite = await startSite();
  shop = await startShop({ origins: { [listedSite.origin('127.0.0.1')]: 'imprimir,estado,gaveta' } });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await shop?.stop();
  for (const site of [listedSite, pairingSite, strangerSite]) {
    await site?.stop();
  }
});

// Asks to pair from a new page of the site; the page keeps the promise of its token.
async function askToPair(site, name) {
  const page = await openClientPage(browser, `${site.origin('127.0.0.1')}/`, shop.url);
  const code = await page.evaluate(async (name) => {
    window.pairing = await vaskor.pair(name);
    window.outcome = attempt(() => window.pairing.approved);
    return window.pairing.code;
  }, name);
  return { page, code };
}

test('a page of another origin gets a code, the operator approves it on the till, and it prints', async () => {
  const { page, code } = await askToPair(pairingSite, 'PDV caixa 3');
  assert.match(code, /^\d{6}$/);
  const listed = await shop.admin('pairing', 'list');
  assert.match(listed.stdout, new RegExp(`${code}\\s+${pairingSite.origin('127.0.0.1').replace(/[.:/]/g, '\\$&')}\\s+PDV caixa 3`));

  assert.equal((await page.evaluate(() => attempt(() => vaskor.printers()))).error.code, 'nao-pareado');
  const approved = await shop.admin('pairing', 'approve', code);
  assert.equal(approved.status, 0, approved.stderr);
  const token = (await page.evaluate(() => window.outcome)).value;
  assert.match(token, /^vsk_/);
  assert.equal(await page.evaluate(() => vaskor.token), token);

  const printed = await page.evaluate(async () => {
    const job = await vaskor.print('CAIXA', { kind: 'text', text: 'Pareado pelo operador' });
    return (await job.done).state;
  });
  assert.equal(printed, 'printed');
  await eventually(() => shop.printer().transcripts().join('\n').includes('Pareado pelo operador'), 'the receipt');
  // The scopes the operator gave: printing and status, not the drawer.
  const drawer = await page.evaluate(() => attempt(() => vaskor.print('CAIXA', { kind: 'drawer' })));
  assert.equal(drawer.error.code, 'proibido');
  assert.match(drawer.error.message, /gaveta/);
});

test('a pairing the operator refuses is told as refused', async () => {
  const { page, code } = await askToPair(pairingSite, 'PDV desconhecido');
  const refused = await shop.admin('pairing', 'refuse', code);
  assert.equal(refused.status, 0, refused.stderr);
  const outcome = await page.evaluate(() => window.outcome);
  assert.equal(outcome.error.code, 'pareamento-recusado');
  assert.match(outcome.error.message, /recusou o pareamento/);
});

test('a pairing nobody approves in time is told as expired', async () => {
  const { page, code } = await askToPair(pairingSite, 'PDV esquecido');
  // Five minutes pass on the till.
  shop.sql(`UPDATE pairings SET expires_at = ${Date.now() - 1000} WHERE code = '${code}'`);
  const outcome = await page.evaluate(() => window.outcome);
  assert.equal(outcome.error.code, 'pareamento-expirado');
  assert.match(outcome.error.message, /Peça outro/);
  assert.equal((await shop.admin('pairing', 'approve', code)).status, 1);
});

test('a page the shop does not know cannot print, open the drawer or read the status', async () => {
  const listed = await openClientPage(browser, `${listedSite.origin('127.0.0.1')}/`, shop.url);
  const listedToken = await listed.evaluate(async () => (await vaskor.pair('PDV listado')).approved);
  await listed.evaluate(async () => (await (await vaskor.print('CAIXA', { kind: 'cut' })).done).state);
  const before = shop.printer().receivedBytes();
  const receipts = shop.printer().receipts().length;

  const stranger = await openClientPage(browser, `${strangerSite.origin('127.0.0.1')}/`, shop.url,
    { token: listedToken });
  const attempts = await stranger.evaluate(async () => {
    const { VaskorService } = await import(`${vaskor.url}/v1/client.js`);
    const tokenless = new VaskorService({ url: vaskor.url });
    const tried = {};
    for (const [name, client] of [['borrowed', vaskor], ['none', tokenless]]) {
      tried[`${name} print`] = await attempt(() => client.print('CAIXA', { kind: 'text', text: 'intruso' }));
      tried[`${name} drawer`] = await attempt(() => client.print('CAIXA', { kind: 'drawer' }));
      tried[`${name} status`] = await attempt(() => client.status('CAIXA'));
      tried[`${name} printers`] = await attempt(() => client.printers());
      tried[`${name} jobs`] = await attempt(() => client.jobs());
    }
    // The events are no way around it: the service closes the socket of an unknown origin.
    tried.events = await new Promise((resolve) => {
      const socket = new WebSocket(`${vaskor.url.replace('http', 'ws')}/v1/events`);
      socket.onopen = () => socket.send(JSON.stringify({ token: vaskor.token }));
      socket.onmessage = (message) => resolve({ value: message.data });
      socket.onerror = () => resolve({ error: { code: 'recusado' } });
    });
    return tried;
  });
  for (const [what, outcome] of Object.entries(attempts)) {
    assert.ok(outcome.error, `${what} should have been refused: ${JSON.stringify(outcome)}`);
  }
  for (const [what, outcome] of Object.entries(attempts).filter(([what]) => what !== 'events')) {
    assert.equal(outcome.error.code, 'nao-pareado', what);
  }
  await sleep(1500); // a job would long be printed by now
  assert.equal(shop.printer().receivedBytes(), before);
  assert.equal(shop.printer().receipts().length, receipts);
  assert.doesNotMatch(shop.service.errors, /cash drawer pulse/);
});
