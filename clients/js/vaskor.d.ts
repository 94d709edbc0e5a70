// SPDX-License-Identifier: MIT
// Types of the vaskor-service client (vaskor.js).

export type VaskorErrorCode =
  | 'sem-servico'
  | 'permissao-negada'
  | 'nao-pareado'
  | 'proibido'
  | 'impressora-indisponivel'
  | 'impressora-desconhecida'
  | 'dados-recusados'
  | 'pareamento-recusado'
  | 'pareamento-expirado'
  | 'ocupado'
  | 'expirado'
  | 'cancelado'
  | 'interrompido'
  | 'trabalho-desconhecido'
  | 'falha-do-servico';

export class VaskorError extends Error {
  readonly name: 'VaskorError';
  /** Stable, for programs. */
  readonly code: VaskorErrorCode;
  /** The HTTP status of the service's answer; 0 when none came. */
  readonly status: number;
  /** The service's own words (its problem's detail), when it answered. */
  readonly detail: string;
  /** The service's problem code (urn:vaskor:problema:CODE), when it answered. */
  readonly problem: string;
  /** The message is Portuguese and says what to do. */
  constructor(code: VaskorErrorCode, message: string,
              options?: { status?: number; detail?: string; problem?: string; cause?: unknown });
  toJSON(): { name: 'VaskorError'; code: VaskorErrorCode; status: number; message: string;
              detail: string; problem: string };
}

export type Permission = 'granted' | 'prompt' | 'denied' | 'unsupported';

export interface Hello {
  service: 'vaskor';
  version: string;
  /** This page's origin is listed in [Origens] or paired. */
  paired: boolean;
}

export interface PrinterStatus {
  reachable: boolean;
  /** null when the port cannot tell (a file). */
  online: boolean | null;
  paperEnd: boolean | null;
  paperLow: boolean | null;
  drawerOpen: boolean | null;
  detail: string;
  /** What the printer asks of the cashier (impressora-indisponivel); null when it can print. */
  problem?: VaskorError | null;
}

export interface Printer {
  name: string;
  profile: string;
  columns: number;
  dots: number;
  /** null without the scope estado. */
  status: PrinterStatus | null;
  problem: VaskorError | null;
}

export type Job =
  | { kind: 'receiptline'; document: string }
  | { kind: 'nfce'; xml: string; summary?: boolean }
  | { kind: 'sat'; xml: string; summary?: boolean }
  | { kind: 'text'; text: string; table?: 437 | 850 | 860; bold?: boolean; underline?: boolean;
      expanded?: boolean }
  /** data: base64 of a PNG, JPEG or PDF file. */
  | { kind: 'image'; data: string }
  /** data: base64 of ESC/POS bytes (scope bruto). */
  | { kind: 'raw'; data: string }
  /** The cash drawer (scope gaveta). */
  | { kind: 'drawer' }
  | { kind: 'cut'; partial?: boolean };

export type JobState =
  | 'queued' | 'printing' | 'waiting' | 'printed' | 'failed' | 'expired' | 'canceled'
  | 'interrupted';

export interface JobRecord {
  id: string;
  printer: string;
  kind: Job['kind'];
  state: JobState;
  createdAt: string;
  updatedAt: string;
  attempts: number;
  detail: string;
  printerStatus: PrinterStatus | null;
  copies: number;
  copiesPrinted: number;
  interrupted: boolean;
  position: number;
  expiresAt: string | null;
  reprintOf: string | null;
  /** The page that asked (an administrator's token sees every job); empty for a program. */
  origin?: string;
  /** Why it waits or did not print, in the cashier's words; null otherwise. */
  problem: VaskorError | null;
}

export interface QueuedJob {
  id: string;
  state: JobState;
  position: number;
  printer?: string;
  /** The job in its final state: printed, failed, expired or canceled. */
  done: Promise<JobRecord>;
}

export interface PrintOptions {
  /** The same key and job give the same job back, never a second print. */
  idempotencyKey?: string;
  /** Seconds: a job not printed by then expires and never prints. */
  expiresIn?: number;
  copies?: number;
}

export interface Pairing {
  /** Six digits to show; null for an origin listed in [Origens], paired at once. */
  code: string | null;
  expiresIn: number;
  /** The token once the operator approves; rejects with pareamento-recusado or -expirado. */
  approved: Promise<string>;
}

export interface PendingPairing {
  id: string;
  code: string;
  origin: string;
  name: string;
  createdAt: string;
  expiresAt: string;
}

export type Scope = 'imprimir' | 'estado' | 'bruto' | 'gaveta' | 'admin';

export interface TokenRecord {
  id: number;
  name: string;
  origin: string | null;
  scopes: Scope[];
  listed: boolean;
  createdAt: string;
}

export interface PrinterEvent {
  name: string;
  status: PrinterStatus;
  problem: VaskorError | null;
}

export interface ConnectionEvent {
  connected: boolean;
  /** nao-pareado when the service refused the token. */
  error: VaskorError | null;
}

export interface VaskorEvents {
  printer: PrinterEvent;
  job: JobRecord;
  connection: ConnectionEvent;
}

export function statusProblem(printer: string, status: PrinterStatus | null):
  VaskorError | null;

export class VaskorService {
  constructor(options?: {
    /** Default http://127.0.0.1:9191 */
    url?: string;
    token?: string | null;
    fetch?: typeof fetch;
    WebSocket?: typeof WebSocket;
  });
  readonly url: string;
  token: string | null;

  hello(): Promise<Hello>;
  permission(): Promise<Permission>;
  pair(name: string, options?: { scopes?: Scope[] }): Promise<Pairing>;
  printers(): Promise<Printer[]>;
  status(printer: string): Promise<PrinterStatus>;
  print(printer: string, job: Job, options?: PrintOptions): Promise<QueuedJob>;
  /** The paper as the printer would print it, nothing printed: image/png. */
  render(printer: string, job: Job): Promise<Blob>;
  /** The paper a job of this page was printed on, drawn again, nothing printed: image/png. */
  paper(id: string): Promise<Blob>;
  job(id: string): Promise<JobRecord>;
  jobs(filter?: { printer?: string; state?: JobState; limit?: number }): Promise<JobRecord[]>;
  cancel(id: string): Promise<JobRecord>;
  reprint(id: string): Promise<QueuedJob>;

  pairings(): Promise<PendingPairing[]>;
  approve(id: string, scopes?: Scope[]): Promise<{ approved: true }>;
  refuse(id: string): Promise<{ refused: true }>;
  tokens(): Promise<TokenRecord[]>;
  removeToken(id: number | string): Promise<{ removed: true }>;

  on<K extends keyof VaskorEvents>(type: K, handler: (event: VaskorEvents[K]) => void): () => void;
  off<K extends keyof VaskorEvents>(type: K, handler: (event: VaskorEvents[K]) => void): void;
  close(): void;
}
