// SPDX-License-Identifier: MIT
// A web POS on the internet, as Chromium sees it: a page served over https that Chromium takes
// for a public one (--ip-address-space-overrides). Without the local-network permission it
// cannot reach the till's service and the client says permissao-negada; a managed shop's
// policy LoopbackNetworkAllowedForUrls lets it print. Chromium reads policies only from
// /etc/chromium/policies/managed/, so that half needs root; the policy names this test's
// origin alone and goes when the test ends.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { SOURCE, isRoot, openBrowser, openClientPage, startShop, startSite } from './harness.mjs';

const POLICIES = '/etc/chromium/policies/managed';

let site;
let shop;
let origin;

before(async () => {
  // The page brings its own copy of the client, as an npm package would: without the
  // permission, not even a script of the service's can be loaded.
  site = await startSite({ secure: true, root: path.join(SOURCE, 'clients/js') });
  origin = site.origin('publica.loja.test');
  shop = await startShop({ origins: { [origin]: 'imprimir,estado' } });
});

after(async () => {
  await shop?.stop();
  await site?.stop();
});

async function publicPage() {
  const browser = await openBrowser({ args: [`--ip-address-space-overrides=127.0.0.1:${site.port}=public`] });
  const page = await openClientPage(browser, `${origin}/`, shop.url, { clientUrl: `${origin}/vaskor.js` });
  return { browser, page };
}

test('without the permission, a public page is told permissao-negada and nothing prints', async () => {
  const { browser, page } = await publicPage();
  try {
    const outcome = await page.evaluate(async () => ({
      secure: isSecureContext,
      hello: await attempt(() => vaskor.hello()),
      pair: await attempt(() => vaskor.pair('PDV na nuvem')),
      permission: await vaskor.permission(),
    }));
    assert.equal(outcome.secure, true);
    assert.equal(outcome.hello.error.code, 'permissao-negada');
    assert.match(outcome.hello.error.message, /acesso à rede local.*LoopbackNetworkAllowedForUrls/);
    assert.equal(outcome.pair.error.code, 'permissao-negada');
    assert.equal(outcome.permission, 'denied');
    assert.equal(shop.printer().receivedBytes(), 0);
  } finally {
    await browser.close();
  }
});

test('with LoopbackNetworkAllowedForUrls, the same page pairs and prints', async (t) => {
  if (!isRoot) {
    t.skip('Chromium reads its policies from /etc/chromium/policies/managed/, which only root may write');
    return;
  }
  const policy = path.join(POLICIES, `vaskor-test-${process.pid}-${site.port}.json`);
  fs.mkdirSync(POLICIES, { recursive: true });
  fs.writeFileSync(policy, JSON.stringify({ LoopbackNetworkAllowedForUrls: [origin] }));
  let browser;
  try {
    let page;
    ({ browser, page } = await publicPage());
    const outcome = await page.evaluate(async () => {
      const permission = await vaskor.permission();
      const { code, approved } = await vaskor.pair('PDV na nuvem');
      await approved;
      const job = await vaskor.print('CAIXA', { kind: 'text', text: 'Impresso de um site https' });
      return { permission, code, state: (await job.done).state };
    });
    assert.deepEqual(outcome, { permission: 'granted', code: null, state: 'printed' });
  } finally {
    fs.rmSync(policy, { force: true });
    await browser?.close();
  }
});
