// SPDX-License-Identifier: MIT
// The operator's page: the printers as they are now, the queue, the last receipts as
// pictures, the pages waiting to be paired, and the sites and tokens that may print. It acts
// with the administrator's token that `vaskor-service dashboard` put in the address's
// fragment, which the browser never sends to the server.

import { VaskorService } from '/v1/client.js';

const RECEIPTS_SHOWN = 6;
const JOBS_SHOWN = 40;
const PAIRINGS_EVERY_MS = 2000;
const TOKENS_EVERY_MS = 10000;
// Jobs that leave paper behind: a picture of them is worth showing.
const ON_PAPER = new Set(['nfce', 'sat', 'text', 'image', 'raw', 'receiptline']);

const STATES = {
  queued: 'na fila',
  printing: 'imprimindo',
  waiting: 'esperando a impressora',
  printed: 'impresso',
  failed: 'falhou',
  expired: 'expirou',
  canceled: 'cancelado',
  interrupted: 'interrompido',
};
const KINDS = {
  nfce: 'NFC-e', sat: 'CF-e-SAT', text: 'texto', image: 'imagem', raw: 'bytes',
  drawer: 'gaveta', cut: 'corte', receiptline: 'ReceiptLine',
};
const SCOPES = { imprimir: 'imprimir', estado: 'estado', bruto: 'bytes', gaveta: 'gaveta', admin: 'administrar' };

const $ = (selector) => document.querySelector(selector);

function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'class') made.className = value;
    else if (name.startsWith('on')) made.addEventListener(name.slice(2), value);
    else made.setAttribute(name, value);
  }
  made.append(...children.filter((child) => child !== null && child !== undefined));
  return made;
}

function time(text) {
  return new Date(text).toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit', second: '2-digit' });
}

function warn(error) {
  const notice = $('#aviso');
  notice.textContent = error ? error.message : '';
  notice.hidden = !error;
}

// The token from the address, kept for this tab only; the address loses it at once.
function adminToken() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (fragment.get('token')) {
    sessionStorage.setItem('vaskorAdmin', fragment.get('token'));
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem('vaskorAdmin');
}

const vaskor = new VaskorService({ url: location.origin, token: adminToken() });
const printers = new Map();
const jobs = new Map();
const pictures = new Map(); // job id -> object URL of its paper

function statusBadge(status, problem) {
  if (!status) return element('span', { class: 'selo atencao' }, 'sem estado');
  if (problem) {
    const words = !status.reachable ? 'não responde' : status.paperEnd ? 'sem papel' : 'off line';
    return element('span', { class: 'selo mau', title: problem.message }, words);
  }
  if (status.paperLow) return element('span', { class: 'selo atencao' }, 'pouco papel');
  return element('span', { class: 'selo' }, 'pronta');
}

function showPrinters() {
  const list = $('.impressoras');
  list.replaceChildren(...[...printers.values()].map((printer) => {
    const drawer = printer.status?.drawerOpen === true ? ' · gaveta aberta' : '';
    return element('li', { 'data-impressora': printer.name },
      element('div', {},
        element('div', { class: 'nome' }, printer.name),
        element('div', { class: 'detalhe' },
          `${printer.profile || 'perfil padrão'} · ${printer.columns} colunas${drawer}`),
        printer.problem ? element('div', { class: 'detalhe' }, printer.problem.message) : null),
      statusBadge(printer.status, printer.problem));
  }));
}

function showJobs() {
  const newest = [...jobs.values()].sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, JOBS_SHOWN);
  $('#trabalhos').classList.toggle('vazia', newest.length === 0);
  $('#trabalhos tbody').replaceChildren(...newest.map((job) => element('tr', { 'data-trabalho': job.id },
    element('td', {}, time(job.createdAt)),
    element('td', {}, job.printer),
    element('td', {}, KINDS[job.kind] ?? job.kind),
    element('td', { class: `e-${job.state}`, title: job.detail },
      STATES[job.state] ?? job.state, job.position > 0 ? ` (${job.position}º)` : ''),
    element('td', {}, job.origin ? new URL(job.origin).host : 'programa'))));
}

async function pictureOf(job) {
  if (!pictures.has(job.id)) {
    pictures.set(job.id, vaskor.paper(job.id).then((blob) => URL.createObjectURL(blob)));
  }
  return pictures.get(job.id);
}

async function showReceipts() {
  const last = [...jobs.values()].filter((job) => job.state === 'printed' && ON_PAPER.has(job.kind))
    .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt)).slice(0, RECEIPTS_SHOWN);
  $('#recibos').classList.toggle('vazia', last.length === 0);
  const items = await Promise.all(last.map(async (job) => {
    const source = await pictureOf(job).catch(() => null);
    return element('li', { 'data-trabalho': job.id },
      element('figure', {},
        source ? element('a', { href: source, target: '_blank', title: 'Ver o recibo inteiro' },
          element('img', { src: source, alt: `Recibo ${KINDS[job.kind] ?? job.kind} de ${job.printer}` }))
          : element('p', { class: 'detalhe' }, 'sem imagem'),
        element('figcaption', {}, `${KINDS[job.kind] ?? job.kind} · ${job.printer} · ${time(job.updatedAt)}`)));
  }));
  $('.recibos').replaceChildren(...items);
}

async function act(button, action) {
  button.disabled = true;
  try {
    await action();
    warn(null);
  } catch (error) {
    warn(error);
  } finally {
    button.disabled = false;
  }
}

async function refreshPairings() {
  const pending = await vaskor.pairings();
  $('#pareamentos').classList.toggle('vazia', pending.length === 0);
  $('.pareamentos').replaceChildren(...pending.map((pairing) => element('li', { 'data-pareamento': pairing.id },
    element('div', {},
      element('div', { class: 'codigo' }, pairing.code),
      element('div', { class: 'nome' }, pairing.name),
      element('div', { class: 'detalhe' }, `${pairing.origin} · até ${time(pairing.expiresAt)}`)),
    element('div', { class: 'botoes' },
      element('button', {
        class: 'aprovar',
        onclick: (event) => act(event.currentTarget, async () => { await vaskor.approve(pairing.id); await refreshAll(); }),
      }, 'Aprovar'),
      element('button', {
        class: 'recusar',
        onclick: (event) => act(event.currentTarget, async () => { await vaskor.refuse(pairing.id); await refreshPairings(); }),
      }, 'Recusar')))));
}

async function refreshTokens() {
  const tokens = await vaskor.tokens();
  $('#acessos tbody').replaceChildren(...tokens.map((token) => {
    const mine = token.origin === location.origin;
    return element('tr', { 'data-token': token.id },
      element('td', {}, token.name),
      element('td', {}, token.origin ?? 'programa deste caixa'),
      element('td', {}, token.listed ? 'de [Origens]' : token.scopes.map((scope) => SCOPES[scope] ?? scope).join(', ')),
      element('td', {}, new Date(token.createdAt).toLocaleDateString('pt-BR')),
      element('td', {}, mine ? element('span', { class: 'detalhe' }, 'este painel')
        : element('button', {
          class: 'remover',
          onclick: (event) => act(event.currentTarget, async () => {
            if (confirm(`Remover o acesso de ${token.name}? O site terá de se parear de novo.`)) {
              await vaskor.removeToken(token.id);
              await refreshTokens();
            }
          }),
        }, 'Remover')));
  }));
}

async function refreshPrinters() {
  for (const printer of await vaskor.printers()) {
    printers.set(printer.name, printer);
  }
  showPrinters();
}

async function refreshJobs() {
  for (const job of await vaskor.jobs({ limit: JOBS_SHOWN })) {
    jobs.set(job.id, job);
  }
  showJobs();
  await showReceipts();
}

async function refreshAll() {
  await Promise.all([refreshPrinters(), refreshJobs(), refreshPairings(), refreshTokens()]);
}

function every(ms, refresh) {
  setInterval(() => refresh().catch(warn), ms);
}

async function start() {
  if (!vaskor.token) {
    $('#conexao').textContent = 'Sem acesso';
    warn({ message: 'Este painel precisa do endereço que o caixa dá: rode sudo vaskor-service dashboard no caixa e abra o endereço que ele mostrar.' });
    return;
  }
  vaskor.on('connection', ({ connected, error }) => {
    $('#conexao').textContent = connected ? 'Ao vivo' : 'Reconectando…';
    $('#conexao').className = `estado ${connected ? 'ligado' : 'desligado'}`;
    if (error) warn(error);
    if (connected) refreshAll().catch(warn);
  });
  vaskor.on('printer', ({ name, status, problem }) => {
    printers.set(name, { ...printers.get(name), name, status, problem });
    showPrinters();
  });
  vaskor.on('job', (job) => {
    jobs.set(job.id, job);
    showJobs();
    if (job.state === 'printed') showReceipts();
  });
  try {
    await refreshAll();
  } catch (error) {
    warn(error);
  }
  every(PAIRINGS_EVERY_MS, refreshPairings);
  every(TOKENS_EVERY_MS, refreshTokens);
}

start();
