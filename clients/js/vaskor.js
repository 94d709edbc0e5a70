// SPDX-License-Identifier: MIT
// The client of vaskor-service for web pages: finds the service on the till, pairs the page,
// prints, and follows the printers and the jobs. An ES module without dependencies or a build
// step; the service serves it at /v1/client.js.
//
// Every failure is a VaskorError whose code a program can test and whose message tells the
// cashier, in Portuguese, what to do.

const DEFAULT_URL = 'http://127.0.0.1:9191';
const FINAL_STATES = new Set(['printed', 'failed', 'expired', 'canceled']);
// A drawer pulse or a cut cut off by a stop of the service is never repeated: it ends there.
const NEVER_REPEATED = new Set(['drawer', 'cut']);
const PAIRING_POLL_MS = 1000;
const JOB_POLL_MS = 2000;
const RECONNECT_FIRST_MS = 500;
const RECONNECT_MOST_MS = 15000;

const POLICY_ADVICE =
  'Em lojas gerenciadas, o administrador libera o site com a politica ' +
  'LoopbackNetworkAllowedForUrls (Chrome e Edge) ou LocalNetworkAccess (Firefox).';

export class VaskorError extends Error {
  constructor(code, message, { status = 0, detail = '', problem = '', cause } = {}) {
    super(message, cause === undefined ? undefined : { cause });
    this.name = 'VaskorError';
    this.code = code;
    this.status = status;
    this.detail = detail;
    this.problem = problem;
  }

  // What a log or another window gets of it: its fields, the message included.
  toJSON() {
    const { name, code, status, message, detail, problem } = this;
    return { name, code, status, message, detail, problem };
  }
}

function notPaired(status, detail, problem) {
  return new VaskorError(
    'nao-pareado',
    'Este site ainda não está pareado com o serviço de impressão deste caixa (ou o ' +
      'pareamento foi removido). Peça o pareamento e aprove o código no caixa.',
    { status, detail, problem });
}

// The client's code and sentence for a refusal of the service (application/problem+json).
function errorOfProblem(status, body) {
  const problem = String(body?.type ?? '').replace(/^urn:vaskor:problema:/, '');
  const detail = String(body?.detail ?? body?.title ?? '');
  const said = { status, detail, problem };
  const retry = body?.retryAfter ? ` em ${body.retryAfter} s` : ' daqui a pouco';
  switch (problem) {
    case 'token-ausente':
    case 'token-invalido':
    case 'origem-recusada':
      return notPaired(status, detail, problem);
    case 'pareamento-recusado':
      return new VaskorError('pareamento-recusado',
        'O operador recusou o pareamento deste site no caixa. Peça outro se foi engano.', said);
    case 'pareamento-expirado':
    case 'pareamento-desconhecido': // forgotten by the service a day after it expired
      return new VaskorError('pareamento-expirado',
        'O código de pareamento expirou sem ser aprovado. Peça outro e aprove-o no caixa ' +
          'em até 5 minutos.', said);
    case 'impressora-desconhecida':
      return new VaskorError('impressora-desconhecida',
        `O caixa não tem esta impressora: ${detail}. Veja a lista de impressoras.`, said);
    case 'dados-recusados':
    case 'pedido-invalido':
    case 'json-invalido':
    case 'corpo-grande':
      return new VaskorError('dados-recusados',
        `O serviço recusou o documento, e nada foi impresso: ${detail}.`, said);
    case 'fila-cheia':
    case 'limite-de-pedidos':
    case 'limite-da-gaveta':
    case 'limite-de-pareamentos':
      return new VaskorError('ocupado',
        `O serviço pediu uma pausa (${detail}). Tente de novo${retry}.`, said);
    case 'trabalho-desconhecido':
      return new VaskorError('trabalho-desconhecido',
        'O serviço não conhece este trabalho (ou ele é de outro site).', said);
    default:
      break;
  }
  if (status === 401) {
    return notPaired(status, detail, problem);
  }
  if (status === 403) {
    return new VaskorError('proibido',
      `O serviço não deixa este site fazer isto: ${detail}. O administrador do caixa pode ` +
        'conceder a permissão no pareamento.', said);
  }
  return new VaskorError('falha-do-servico',
    `O serviço de impressão respondeu com um erro (${status}): ${detail}.`, said);
}

// What the printer's status asks of the cashier; nothing when it can print.
export function statusProblem(printer, status) {
  if (!status) {
    return null;
  }
  const detail = status.detail ?? '';
  if (!status.reachable) {
    return new VaskorError('impressora-indisponivel',
      `A impressora ${printer} não responde: veja se está ligada e com o cabo ou a rede ` +
        `conectados (${detail}). O recibo sai assim que ela voltar.`, { detail });
  }
  if (status.paperEnd === true) {
    return new VaskorError('impressora-indisponivel',
      `A impressora ${printer} está sem papel: ponha uma bobina nova. O recibo sai assim ` +
        'que ela voltar.', { detail });
  }
  if (status.online === false) {
    return new VaskorError('impressora-indisponivel',
      `A impressora ${printer} está off line: feche a tampa e veja se ela está ligada. O ` +
        'recibo sai assim que ela voltar.', { detail });
  }
  return null;
}

// What became of a job, as the cashier hears it; nothing while it is on its way or printed.
function jobProblem(job) {
  const detail = job.detail ?? '';
  switch (job.state) {
    case 'waiting':
      return statusProblem(job.printer, job.printerStatus) ??
        new VaskorError('impressora-indisponivel',
          `A impressora ${job.printer} não pode imprimir agora (${detail}). O recibo sai ` +
            'assim que ela voltar.', { detail });
    case 'failed':
      return new VaskorError('dados-recusados',
        `A impressora ${job.printer} não imprimiu este trabalho, e ele não será repetido: ` +
          `${detail}.`, { detail });
    case 'expired':
      return new VaskorError('expirado',
        `O trabalho expirou antes que a impressora ${job.printer} pudesse imprimi-lo; nada ` +
          'foi impresso.', { detail });
    case 'canceled':
      return new VaskorError('cancelado', 'O trabalho foi cancelado antes de imprimir.',
        { detail });
    case 'interrupted':
      return NEVER_REPEATED.has(job.kind)
        ? new VaskorError('interrompido',
          'O serviço parou enquanto enviava este comando; ele não é repetido.', { detail })
        : null;
    default:
      return null;
  }
}

function isFinal(job) {
  return FINAL_STATES.has(job.state) || (job.state === 'interrupted' && NEVER_REPEATED.has(job.kind));
}

function withProblem(job) {
  return { ...job, problem: jobProblem(job) };
}

// The names of this machine's own loopback addresses, as a page's address gives them.
function isLoopbackName(hostname) {
  return hostname === 'localhost' || hostname === '[::1]' || /^127\.\d+\.\d+\.\d+$/.test(hostname ?? '') ||
    (hostname ?? '').endsWith('.localhost');
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export class VaskorService {
  #url;
  #fetch;
  #WebSocket;
  #handlers = new Map();
  #socket = null;
  #socketWanted = false;
  #reconnectDelay = RECONNECT_FIRST_MS;
  #reconnectTimer = null;
  #connected = false;
  #jobWatchers = new Map();

  constructor({ url = DEFAULT_URL, token = null, fetch, WebSocket } = {}) {
    this.#url = String(url).replace(/\/+$/, '');
    this.token = token || null;
    this.#fetch = fetch ?? globalThis.fetch.bind(globalThis);
    this.#WebSocket = WebSocket ?? globalThis.WebSocket;
  }

  get url() {
    return this.#url;
  }

  // {service, version, paired}: whether the service is there, and this page paired with it.
  hello() {
    return this.#request('GET', '/v1/hello', { auth: false });
  }

  // The browser's local-network permission for this page: 'granted', 'prompt', 'denied', or
  // 'unsupported' where the browser has no such permission (it then lets the page through).
  async permission() {
    if (!globalThis.navigator?.permissions?.query) {
      return 'unsupported';
    }
    for (const name of ['loopback-network', 'local-network-access']) {
      try {
        return (await navigator.permissions.query({ name })).state;
      } catch {
        // not a permission this browser knows: try the other name
      }
    }
    return 'unsupported';
  }

  // Pairs this page: {code, expiresIn, approved}. A page of an origin the shop listed gets
  // its token at once (code null); any other shows the code for the operator to approve on
  // the till. approved resolves with the token, also kept in this client.
  async pair(name, { scopes } = {}) {
    const body = scopes ? { name, scopes } : { name };
    const { status, json } = await this.#exchange('POST', '/v1/pair', { body, auth: false });
    if (status === 200) {
      this.token = json.token;
      this.#restartEvents();
      return { code: null, expiresIn: 0, approved: Promise.resolve(json.token) };
    }
    const approved = this.#awaitApproval(json.id);
    approved.catch(() => {}); // the caller may only look at the code; its failure is its own
    return { code: json.code, expiresIn: json.expiresIn, approved };
  }

  async #awaitApproval(id) {
    for (;;) {
      await sleep(PAIRING_POLL_MS);
      const { status, json } = await this.#exchange('GET', `/v1/pair/${encodeURIComponent(id)}`,
        { auth: false });
      if (status === 200) {
        this.token = json.token;
        this.#restartEvents();
        return json.token;
      }
    }
  }

  // [{name, profile, columns, dots, status, problem}]
  async printers() {
    const printers = await this.#request('GET', '/v1/printers');
    return printers.map((printer) => ({ ...printer, problem: statusProblem(printer.name, printer.status) }));
  }

  // {reachable, online, paperEnd, paperLow, drawerOpen, detail, problem}, asked of it now.
  async status(printer) {
    const status = await this.#request('GET', `/v1/printers/${encodeURIComponent(printer)}/status`);
    return { ...status, problem: statusProblem(printer, status) };
  }

  // Queues the job; resolves once the service has it on disk, with {id, state, position,
  // done}: done resolves with the job in its final state (printed, failed, expired,
  // canceled), whose problem says what went wrong when it did not print.
  async print(printer, job, { idempotencyKey, expiresIn, copies } = {}) {
    const body = { ...job };
    if (expiresIn !== undefined) body.expiresIn = expiresIn;
    if (copies !== undefined) body.copies = copies;
    const headers = idempotencyKey ? { 'Idempotency-Key': String(idempotencyKey) } : {};
    const accepted = await this.#request('POST', `/v1/printers/${encodeURIComponent(printer)}/jobs`,
      { body, headers });
    return this.#handle(accepted, printer);
  }

  // The page of the paper as the printer would print it, without printing: a PNG Blob.
  async render(printer, job) {
    const response = await this.#send('POST', '/v1/render', { body: { printer, ...job } });
    return response.blob();
  }

  // The paper a job of this page was printed on, drawn again, printing nothing: a PNG Blob.
  async paper(id) {
    return (await this.#send('GET', `/v1/jobs/${encodeURIComponent(id)}/paper`)).blob();
  }

  async job(id) {
    return withProblem(await this.#request('GET', `/v1/jobs/${encodeURIComponent(id)}`));
  }

  // This page's jobs, newest first (every job for an administrator's token).
  async jobs({ printer, state, limit } = {}) {
    const query = new URLSearchParams();
    if (printer) query.set('printer', printer);
    if (state) query.set('state', state);
    if (limit) query.set('limit', String(limit));
    const suffix = query.toString() ? `?${query}` : '';
    return (await this.#request('GET', `/v1/jobs${suffix}`)).map(withProblem);
  }

  async cancel(id) {
    return withProblem(await this.#request('DELETE', `/v1/jobs/${encodeURIComponent(id)}`));
  }

  async reprint(id) {
    const accepted = await this.#request('POST', `/v1/jobs/${encodeURIComponent(id)}/reprint`,
      { body: {} });
    return this.#handle(accepted);
  }

  // The administrator's: the pages waiting for approval, the tokens.
  pairings() {
    return this.#request('GET', '/v1/pairings');
  }

  approve(id, scopes) {
    return this.#request('POST', `/v1/pairings/${encodeURIComponent(id)}/approve`,
      { body: scopes ? { scopes } : {} });
  }

  refuse(id) {
    return this.#request('POST', `/v1/pairings/${encodeURIComponent(id)}/refuse`, { body: {} });
  }

  tokens() {
    return this.#request('GET', '/v1/tokens');
  }

  removeToken(id) {
    return this.#request('DELETE', `/v1/tokens/${encodeURIComponent(id)}`);
  }

  // 'printer' {name, status, problem}, 'job' (the job, with its problem) and 'connection'
  // {connected, error}: from the service's WebSocket, opened with the first handler and
  // opened again on its own whenever it drops. Returns the function that removes the handler.
  on(type, handler) {
    if (!this.#handlers.has(type)) {
      this.#handlers.set(type, new Set());
    }
    this.#handlers.get(type).add(handler);
    this.#wantEvents();
    return () => this.off(type, handler);
  }

  off(type, handler) {
    this.#handlers.get(type)?.delete(handler);
  }

  // Stops listening: the WebSocket closes and is not opened again.
  close() {
    this.#socketWanted = false;
    clearTimeout(this.#reconnectTimer);
    this.#socket?.close();
    this.#socket = null;
  }

  #emit(type, event) {
    for (const handler of this.#handlers.get(type) ?? []) {
      try {
        handler(event);
      } catch (error) {
        setTimeout(() => { throw error; }); // a handler's fault is its own, not the stream's
      }
    }
  }

  #handle(accepted, printer) {
    const done = this.#watchJob(accepted.id);
    done.catch(() => {}); // a page that never looks at done is told nothing
    return { ...accepted, printer: printer ?? accepted.printer, done };
  }

  // Resolves once the job is final: told by the events, or found by asking now and then in
  // case an event was missed while the WebSocket was down.
  #watchJob(id) {
    this.#wantEvents();
    return new Promise((resolve, reject) => {
      const finish = (job) => {
        clearInterval(timer);
        this.#jobWatchers.delete(id);
        resolve(job);
      };
      const ask = async () => {
        try {
          const job = await this.job(id);
          if (isFinal(job)) finish(job);
        } catch (error) {
          if (error.code === 'trabalho-desconhecido' || error.code === 'nao-pareado') {
            clearInterval(timer);
            this.#jobWatchers.delete(id);
            reject(error);
          }
        }
      };
      const timer = setInterval(ask, JOB_POLL_MS);
      this.#jobWatchers.set(id, finish);
    });
  }

  #wantEvents() {
    this.#socketWanted = true;
    if (!this.#socket && this.token && this.#WebSocket && !this.#reconnectTimer) {
      this.#connect();
    }
  }

  #restartEvents() {
    if (this.#socketWanted) {
      this.#socket?.close();
      this.#socket = null;
      clearTimeout(this.#reconnectTimer);
      this.#reconnectTimer = null;
      this.#connect();
    }
  }

  #connect() {
    const socket = new this.#WebSocket(`${this.#url.replace(/^http/, 'ws')}/v1/events`);
    this.#socket = socket;
    socket.onopen = () => socket.send(JSON.stringify({ token: this.token }));
    socket.onmessage = (message) => this.#onEvent(message.data);
    socket.onclose = (closed) => {
      if (this.#socket !== socket) {
        return;
      }
      this.#socket = null;
      if (this.#connected) {
        this.#connected = false;
        this.#emit('connection', { connected: false, error: null });
      }
      // 1008: the service refused the token; a new token is needed, not a retry.
      if (closed.code === 1008) {
        this.#emit('connection', { connected: false, error: notPaired(0, closed.reason, '') });
        return;
      }
      if (this.#socketWanted) {
        this.#reconnectTimer = setTimeout(() => {
          this.#reconnectTimer = null;
          this.#connect();
        }, this.#reconnectDelay);
        this.#reconnectDelay = Math.min(this.#reconnectDelay * 2, RECONNECT_MOST_MS);
      }
    };
  }

  #onEvent(data) {
    let event;
    try {
      event = JSON.parse(data);
    } catch {
      return;
    }
    const { type, ...fields } = event;
    if (type === 'ready') {
      this.#connected = true;
      this.#reconnectDelay = RECONNECT_FIRST_MS;
      this.#emit('connection', { connected: true, error: null });
    } else if (type === 'printer') {
      this.#emit('printer', { ...fields, problem: statusProblem(fields.name, fields.status) });
    } else if (type === 'job') {
      const job = withProblem(fields);
      this.#emit('job', job);
      if (isFinal(job)) this.#jobWatchers.get(job.id)?.(job);
    }
  }

  async #request(method, path, options) {
    return (await this.#exchange(method, path, options)).json;
  }

  async #exchange(method, path, options) {
    const response = await this.#send(method, path, options);
    return { status: response.status, json: await response.json() };
  }

  // The answer when the service took the request; else the VaskorError that says why not.
  async #send(method, path, { body, headers = {}, auth = true } = {}) {
    const init = { method, headers: { ...headers }, cache: 'no-store' };
    if (auth && this.token) {
      init.headers.Authorization = `Bearer ${this.token}`;
    }
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    let response;
    try {
      response = await this.#fetch(this.#url + path, init);
    } catch (cause) {
      throw await this.#unreachable(cause, auth);
    }
    if (response.ok) {
      return response;
    }
    const problem = await response.json().catch(() => ({}));
    const retryAfter = Number(response.headers.get('Retry-After')) || 0;
    throw errorOfProblem(response.status, { ...problem, retryAfter });
  }

  // A request that got no answer: the service is not running, the browser kept the page
  // from it, or (for a page the service does not know) the browser hid the service's refusal.
  async #unreachable(cause, wasAuthenticated) {
    if (wasAuthenticated) {
      try {
        await this.#fetch(`${this.#url}/v1/hello`, { cache: 'no-store' });
        return notPaired(0, 'o navegador escondeu a recusa do servico (CORS)', 'origem-recusada');
      } catch {
        // hello did not get through either: see below
      }
    }
    const permission = await this.permission();
    // A page of this machine needs no permission, whatever the browser answers for it (an
    // http page is always 'denied'); any other page is kept from the till without it.
    const exempt = isLoopbackName(globalThis.location?.hostname);
    if (permission === 'denied' && !exempt) {
      const how = globalThis.isSecureContext
        ? 'Permita o "acesso à rede local" para este site (no ícone ao lado do endereço) e ' +
          'recarregue a página.'
        : 'Sirva a página por https: a uma página http o navegador nem pergunta.';
      return new VaskorError('permissao-negada',
        `O navegador não deixou esta página falar com o serviço de impressão deste caixa. ${how} ` +
          POLICY_ADVICE, { cause });
    }
    // Refused once, the permission may still read 'prompt': the cashier is told of both.
    const asked = permission === 'prompt' && !exempt
      ? ' Se o navegador perguntou sobre o acesso à rede local, escolha Permitir.'
      : '';
    return new VaskorError('sem-servico',
      `O serviço de impressão não responde em ${this.#url}. Veja se o Vaskor está ` +
        'instalado e em execução neste caixa (sudo systemctl start vaskor-service) e tente ' +
        `de novo.${asked}`, { cause });
  }
}
