// SPDX-License-Identifier: MIT
// Vaskor's ReceiptLine reader, layout and ESC/POS encoder against the reference processor,
// receiptline.transform(doc, {cpl: 48, encoding: 'cp850', command: 'escpos'}), in one run on
// the same documents: CPU time per document and the bytes made, beside their time on a
// 115200 baud serial line.
//
//   node bench/markup/compare-with-reference.mjs [BUILD_FOLDER]
//
// BUILD_FOLDER (default build) holds bench/markup/markup_bench; the reference is installed
// into BUILD_FOLDER/receiptline-oracle from the tests' lockfile the first time.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] ?? 'build');
const oracle = path.join(build, 'receiptline-oracle');
const kMinimumMs = 2000; // of timed runs per document
const kWireMsPerByte = 10 / 115200 * 1000;

execFileSync(path.join(here, '..', '..', 'tests', 'framework', 'receiptline', 'oracle',
                       'install-oracle.sh'), [oracle], { stdio: 'inherit' });
const receiptline = createRequire(path.join(oracle, 'package.json'))('receiptline');

function referenceRun(document) {
    const run = () => receiptline.transform(document, { cpl: 48, encoding: 'cp850', command: 'escpos' });
    for (let i = 0; i < 3; ++i) {
        run(); // the JIT compiles the hot paths first
    }
    let runs = 0, bytes = 0;
    const start = performance.now(), cpuStart = process.cpuUsage();
    while (performance.now() - start < kMinimumMs) {
        bytes = Buffer.from(run(), 'binary').length;
        ++runs;
    }
    const cpu = process.cpuUsage(cpuStart);
    return { cpuMs: (cpu.user + cpu.system) / 1000 / runs, bytes };
}

function oursRuns() {
    const json = execFileSync(path.join(build, 'bench', 'markup', 'markup_bench'),
                              ['--benchmark_format=json', '--benchmark_min_time=2'],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
    return Object.fromEntries(JSON.parse(json).benchmarks.map(b => [b.name, b]));
}

const documents = [
    ['Receipt60Lines', 'receipt-60-lines.receipt', '60-line receipt, logo and QR Code'],
    ['Report1000Lines', 'report-1000-lines.receipt', '1,000-line report in a ruled table'],
];
const ours = oursRuns();
const rows = documents.map(([name, file, what]) => {
    const reference = referenceRun(fs.readFileSync(path.join(here, file), 'utf8'));
    const vaskor = ours[name];
    return {
        document: what,
        'vaskor CPU ms': vaskor.cpu_time.toFixed(3),
        'vaskor bytes': vaskor.bytes,
        'vaskor wire ms': (vaskor.bytes * kWireMsPerByte).toFixed(0),
        'reference CPU ms': reference.cpuMs.toFixed(3),
        'reference bytes': reference.bytes,
        'reference wire ms': (reference.bytes * kWireMsPerByte).toFixed(0),
    };
});
console.table(rows);
