// SPDX-License-Identifier: MIT
// The operator's page in Chromium, opened at the address `vaskor-service dashboard` gives: it
// lists the printers and a page's pending code, approves it, and shows the receipt that page
// then prints as a picture. With VASKOR_SCREENSHOTS=FOLDER it leaves its screenshots there.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { SOURCE, eventually, openBrowser, openClientPage, startShop, startSite } from './harness.mjs';

const NFCE = fs.readFileSync(path.join(SOURCE, 'examples/nfce/autorizada.xml'), 'utf8');
const KITCHEN_ORDER = fs.readFileSync(path.join(SOURCE, 'examples/web/pedido-cozinha.txt'), 'utf8');

let site;
let shop;
let browser;
let dashboard;
let till;

const screenshots = process.env.VASKOR_SCREENSHOTS;

before(async () => {
  site = await startSite();
  shop = await startShop({
    printers: { CAIXA: [], COZINHA: ['--width', '384'] },
    settings: '[Impressora:COZINHA]\nColunas=32\nPontosLinha=384\n',
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await shop?.stop();
  await site?.stop();
});

test('the dashboard command gives the page with an administrator token in the fragment', async () => {
  const opened = await shop.admin('dashboard');
  assert.equal(opened.status, 0, opened.stderr);
  const address = opened.stdout.trim();
  assert.match(address, new RegExp(`^${shop.url}/#token=vsk_`));

  dashboard = await browser.context.newPage();
  await dashboard.setViewportSize({ width: 1024, height: 768 });
  await dashboard.goto(address);
  assert.equal(new URL(dashboard.url()).hash, '', 'the token leaves the address bar');
  await dashboard.locator('#conexao', { hasText: 'Ao vivo' }).waitFor();
  const printers = dashboard.locator('.impressoras li');
  await printers.nth(1).waitFor();
  assert.deepEqual(await printers.locator('.nome').allTextContents(), ['CAIXA', 'COZINHA']);
  assert.deepEqual(await printers.locator('.selo').allTextContents(), ['pronta', 'pronta']);
  assert.match(await printers.nth(1).locator('.detalhe').first().textContent(), /32 colunas/);
});

test('a printer out of paper shows so at once', async () => {
  await shop.printer('COZINHA').control('paper-end on');
  await dashboard.locator('[data-impressora="COZINHA"] .selo', { hasText: 'sem papel' }).waitFor();
  await shop.printer('COZINHA').control('paper-end off');
  await dashboard.locator('[data-impressora="COZINHA"] .selo', { hasText: 'pronta' }).waitFor();
});

test('the operator sees the pending code, approves it, and sees the receipt printed', async () => {
  till = await openClientPage(browser, `${site.origin('localhost')}/`, shop.url);
  const code = await till.evaluate(async () => {
    window.pairing = await vaskor.pair('PDV caixa 2');
    return window.pairing.code;
  });
  assert.match(code, /^\d{6}$/);
  const pending = dashboard.locator('.pareamentos li', { hasText: code });
  await pending.waitFor();
  assert.match(await pending.textContent(), /PDV caixa 2/);
  assert.match(await pending.textContent(), new RegExp(site.origin('localhost').replace(/[.:/]/g, '\\$&')));
  await pending.getByRole('button', { name: 'Aprovar' }).click();
  await pending.waitFor({ state: 'detached' });

  const printed = await till.evaluate(async () => {
    await window.pairing.approved;
    const job = await vaskor.print('CAIXA', { kind: 'text', text: 'Venda 42: obrigado!\n\n\n' });
    await vaskor.print('CAIXA', { kind: 'cut' });
    return { id: job.id, state: (await job.done).state };
  });
  assert.equal(printed.state, 'printed');
  const row = dashboard.locator(`tr[data-trabalho="${printed.id}"]`);
  await row.locator('.e-printed').waitFor();
  assert.match(await row.textContent(), /texto.*impresso.*localhost/);

  const picture = dashboard.locator(`.recibos li[data-trabalho="${printed.id}"] img`);
  await picture.waitFor();
  const size = await eventually(() => picture.evaluate((image) => image.complete && image.naturalWidth > 0 &&
    { width: image.naturalWidth, height: image.naturalHeight }), 'the receipt picture');
  assert.equal(size.width, 576 + 64);
  assert.equal(shop.printer('CAIXA').receipts().length, 1, 'the picture printed nothing more');

  const token = dashboard.locator('#acessos tr', { hasText: 'PDV caixa 2' });
  await token.waitFor();
  assert.match(await token.textContent(), /imprimir, estado/);
});

test('the last receipts show newest first, a DANFE and a kitchen order among them', async () => {
  const ids = await till.evaluate(async ({ xml, order }) => {
    const printed = [];
    for (const job of [{ kind: 'nfce', xml }, { kind: 'receiptline', document: order }]) {
      const queued = await vaskor.print('COZINHA', job);
      await queued.done;
      printed.push(queued.id);
    }
    return printed;
  }, { xml: NFCE, order: KITCHEN_ORDER });
  await dashboard.locator(`.recibos li[data-trabalho="${ids[1]}"] img`).waitFor();
  const shown = await dashboard.locator('.recibos li').evaluateAll((items) => items.map((item) => item.dataset.trabalho));
  assert.deepEqual(shown.slice(0, 2), [ids[1], ids[0]]);
  if (screenshots) {
    // As the operator sees it while a second till asks to be paired.
    const other = await openClientPage(browser, `${site.origin('localhost')}/`, shop.url);
    const code = await other.evaluate(async () => (await vaskor.pair('PDV caixa 5')).code);
    await dashboard.locator('.pareamentos li', { hasText: code }).waitFor();
    await eventually(() => dashboard.locator('.recibos img').evaluateAll((images) =>
      images.every((image) => image.complete && image.naturalWidth > 0)), 'the pictures');
    await dashboard.screenshot({ path: path.join(screenshots, 'operator-page.png') });
  }
});

test('removing a site there takes its printing away', async () => {
  const token = dashboard.locator('#acessos tr', { hasText: 'PDV caixa 2' });
  dashboard.once('dialog', (dialog) => dialog.accept());
  await token.getByRole('button', { name: 'Remover' }).click();
  await token.waitFor({ state: 'detached' });
  const refused = await till.evaluate(() => attempt(() => vaskor.print('CAIXA', { kind: 'cut' })));
  assert.equal(refused.error.code, 'nao-pareado');
});

test("the page's token serves only the page itself", async () => {
  const stolen = await dashboard.evaluate(() => sessionStorage.getItem('vaskorAdmin'));
  const other = await openClientPage(browser, `${site.origin('127.0.0.1')}/`, shop.url, { token: stolen });
  const refused = await other.evaluate(() => attempt(() => vaskor.pairings()));
  assert.equal(refused.error.code, 'nao-pareado'); // the browser hides the service's 403 from it
});
