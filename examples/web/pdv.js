// SPDX-License-Identifier: MIT
// The example POS: finds the service, pairs (the token kept in localStorage), lists the
// printers with their live status, prints a ReceiptLine kitchen order, an NFC-e and a logo,
// or shows any of them as the paper would come out, and tells every failure as the client
// words it. ?servico=URL names another service than http://127.0.0.1:9191.

const serviceUrl = new URLSearchParams(location.search).get('servico') ?? 'http://127.0.0.1:9191';
const { VaskorService } = await import(`${serviceUrl}/v1/client.js`).catch(() => ({}));

const $ = (selector) => document.querySelector(selector);
const STATES = {
  queued: 'na fila', printing: 'imprimindo', waiting: 'esperando a impressora',
  printed: 'impresso', failed: 'não impresso', expired: 'expirou', canceled: 'cancelado',
};

function log(text, kind = 'info') {
  const line = document.createElement('li');
  line.className = kind;
  line.textContent = `${new Date().toLocaleTimeString('pt-BR')} — ${text}`;
  $('#registro').prepend(line);
}

function fail(error) {
  log(error.message, 'erro');
}

if (!VaskorService) {
  $('#servico').textContent = `O serviço de impressão não responde em ${serviceUrl}. ` +
    'Veja se o Vaskor está em execução neste caixa e recarregue a página.';
  $('#servico').className = 'estado desligado';
  throw new Error('no client');
}

const vaskor = new VaskorService({ url: serviceUrl, token: localStorage.getItem('vaskorToken') });
let printer = null;

function toBase64(buffer) {
  let binary = '';
  for (const byte of new Uint8Array(buffer)) binary += String.fromCharCode(byte);
  return btoa(binary);
}

const jobs = {
  cozinha: async () => ({ kind: 'receiptline', document: await (await fetch('pedido-cozinha.txt')).text() }),
  nfce: async () => ({ kind: 'nfce', xml: await (await fetch('../nfce/autorizada.xml')).text() }),
  logo: async () => ({ kind: 'image', data: toBase64(await (await fetch('logo.png')).arrayBuffer()) }),
};
const NAMES = { cozinha: 'pedido da cozinha', nfce: 'NFC-e 000052490', logo: 'logotipo' };

function showPrinters(list) {
  $('#impressoras').replaceChildren(...list.map((one) => {
    const item = document.createElement('li');
    const choice = Object.assign(document.createElement('input'), {
      type: 'radio', name: 'impressora', value: one.name, checked: one.name === printer,
    });
    choice.addEventListener('change', () => { printer = one.name; });
    const label = document.createElement('label');
    label.append(choice, ` ${one.name} (${one.columns} colunas) `);
    const state = document.createElement('span');
    state.className = one.problem ? 'selo mau' : 'selo';
    state.textContent = one.problem ? 'indisponível' : 'pronta';
    state.title = one.problem?.message ?? '';
    item.append(label, state);
    if (one.problem) item.append(Object.assign(document.createElement('div'), { className: 'apagado', textContent: one.problem.message }));
    item.dataset.impressora = one.name;
    return item;
  }));
}

const known = new Map();
async function refreshPrinters() {
  const list = await vaskor.printers();
  for (const one of list) known.set(one.name, one);
  printer ??= list[0]?.name ?? null;
  showPrinters([...known.values()]);
}

async function paired() {
  $('#pareamento').textContent = 'Este caixa está pareado: pode imprimir.';
  $('#parear').hidden = true;
  $('#codigo').hidden = true;
  await refreshPrinters();
  vaskor.on('printer', (event) => {
    const before = known.get(event.name);
    known.set(event.name, { ...before, ...event });
    showPrinters([...known.values()]);
    if (event.problem && !before?.problem) log(event.problem.message, 'erro');
    if (!event.problem && before?.problem) log(`A impressora ${event.name} voltou.`);
  });
  vaskor.on('job', (job) => {
    if (job.state === 'waiting' && job.problem) log(job.problem.message, 'erro');
  });
}

async function pair() {
  try {
    const { code, approved } = await vaskor.pair('PDV de exemplo');
    if (code) {
      $('#codigo').textContent = code;
      $('#codigo').hidden = false;
      $('#pareamento').textContent = 'Mostre este código ao operador: ele o aprova no painel do caixa ' +
        '(ou com vaskor-service pairing approve).';
    }
    localStorage.setItem('vaskorToken', await approved);
    log('Pareado com o caixa.');
    await paired();
  } catch (error) {
    $('#codigo').hidden = true;
    fail(error);
  }
}

async function preview(name, job) {
  const blob = await vaskor.render(printer, job);
  const figure = $('#papel');
  figure.querySelector('img').src = URL.createObjectURL(blob);
  figure.querySelector('figcaption').textContent = `Assim sairia o ${NAMES[name]} em ${printer}.`;
  figure.hidden = false;
}

async function print(name) {
  if (!printer) {
    log('Escolha uma impressora (pareie o caixa primeiro).', 'erro');
    return;
  }
  try {
    const job = await jobs[name]();
    if ($('#previa').checked) {
      await preview(name, job);
      return;
    }
    const queued = await vaskor.print(printer, job, { idempotencyKey: `${name}-${Date.now()}`, expiresIn: 600 });
    log(`${NAMES[name]}: na fila de ${printer}.`);
    const final = await queued.done;
    if (final.problem) fail(final.problem);
    else log(`${NAMES[name]}: ${STATES[final.state] ?? final.state}.`, 'feito');
  } catch (error) {
    fail(error);
  }
}

$('#parear').addEventListener('click', pair);
for (const button of document.querySelectorAll('[data-trabalho]')) {
  button.addEventListener('click', () => print(button.dataset.trabalho));
}

async function start() {
  try {
    const hello = await vaskor.hello();
    $('#servico').textContent = `Serviço de impressão Vaskor ${hello.version} neste caixa`;
    $('#servico').className = 'estado ligado';
  } catch (error) {
    $('#servico').textContent = error.message;
    $('#servico').className = 'estado desligado';
    return;
  }
  if (!vaskor.token) return;
  try {
    await paired();
  } catch (error) {
    if (error.code === 'nao-pareado') { // the operator removed this site: pair again
      localStorage.removeItem('vaskorToken');
      vaskor.token = null;
      $('#parear').hidden = false;
      $('#pareamento').textContent = 'O pareamento deste site foi removido no caixa.';
    }
    fail(error);
  }
}

start();
