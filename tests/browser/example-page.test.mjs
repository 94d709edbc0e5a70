// SPDX-License-Identifier: MIT
// The example web POS of examples/web, served from its own site as a developer would, in
// Chromium: it pairs, lists the printers, prints the kitchen order, the NFC-e and the logo,
// shows a preview, and tells the cashier when the printer runs out of paper. With
// VASKOR_SCREENSHOTS=FOLDER it leaves its screenshot there.

import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { SOURCE, eventually, openBrowser, startShop, startSite } from './harness.mjs';

let site;
let shop;
let browser;
let page;

before(async () => {
  site = await startSite({ root: path.join(SOURCE, 'examples') });
  shop = await startShop({ origins: { [site.origin('127.0.0.1')]: 'imprimir,estado' } });
  browser = await openBrowser();
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.goto(`${site.origin('127.0.0.1')}/web/?servico=${encodeURIComponent(shop.url)}`);
});

after(async () => {
  await browser?.close();
  await shop?.stop();
  await site?.stop();
});

test('the page pairs and lists the printers', async () => {
  await page.locator('#servico', { hasText: 'Serviço de impressão Vaskor' }).waitFor();
  await page.getByRole('button', { name: 'Parear este caixa' }).click();
  await page.locator('#impressoras li[data-impressora="CAIXA"] .selo', { hasText: 'pronta' }).waitFor();
  assert.match(await page.locator('#pareamento').textContent(), /pareado/);
});

test('the kitchen order, the NFC-e and the logo print', async () => {
  for (const name of ['Pedido da cozinha', 'NFC-e de exemplo', 'Logotipo']) {
    await page.getByRole('button', { name }).click();
  }
  for (const done of ['pedido da cozinha: impresso', 'NFC-e 000052490: impresso', 'logotipo: impresso']) {
    await page.locator('#registro li.feito', { hasText: done }).waitFor();
  }
  const printed = await eventually(() => {
    const text = shop.printer().transcripts().join('\n');
    return text.includes('Arroz branco') && text.includes('COZINHA') && text;
  }, 'the receipts');
  assert.match(printed, /X-burguer sem cebola/);
});

test('a preview shows the paper and prints nothing', async () => {
  const receipts = shop.printer().receipts().length;
  await page.locator('#previa').check();
  await page.getByRole('button', { name: 'NFC-e de exemplo' }).click();
  const width = await eventually(() => page.locator('#papel img').evaluate((image) =>
    image.complete && image.naturalWidth), 'the preview');
  assert.equal(width, 576 + 64);
  await page.locator('#previa').uncheck();
  assert.equal(shop.printer().receipts().length, receipts);
});

test('the cashier is told when the printer runs out of paper, and when it is back', async () => {
  await shop.printer().control('paper-end on');
  await page.locator('#registro li.erro', { hasText: 'sem papel: ponha uma bobina nova' }).waitFor();
  await page.locator('#impressoras li[data-impressora="CAIXA"] .selo', { hasText: 'indisponível' }).waitFor();
  if (process.env.VASKOR_SCREENSHOTS) {
    await page.screenshot({ path: path.join(process.env.VASKOR_SCREENSHOTS, 'example-page.png') });
  }
  await shop.printer().control('paper-end off');
  await page.locator('#registro li', { hasText: 'A impressora CAIXA voltou' }).waitFor();
});
