// The library against a well-known peer encoder, side by side in one run on the same
// pixels: the npm package @point-of-sale/receipt-printer-encoder with its Floyd-Steinberg
// option and GS v 0 raster commands. Both are handed 8-bit RGBA pixels already decoded and
// make the commands of a picture 576 dots wide: grey, scale, dither, encode.
//
//   node bench/images/compare-with-peer.mjs [BUILD_FOLDER]
//
// BUILD_FOLDER (default build) holds bench/images/image_bench; the peer is installed into
// BUILD_FOLDER/peer-encoder the first time, from the npm registry, and never committed.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const kPeer = '@point-of-sale/receipt-printer-encoder';
const kPeerVersion = '4.0.1';
const kPaperDots = 576;
const kMinimumMs = 2000; // of timed runs per picture and side

const build = path.resolve(process.argv[2] ?? 'build');
const peerFolder = path.join(build, 'peer-encoder');
const modules = path.join(peerFolder, 'node_modules');

function installPeer() {
    if (fs.existsSync(path.join(modules, kPeer, 'package.json'))) {
        return;
    }
    fs.mkdirSync(peerFolder, { recursive: true });
    execFileSync('npm', ['install', '--prefix', peerFolder, '--no-audit', '--no-fund',
                         '--no-save', `${kPeer}@${kPeerVersion}`], { stdio: 'inherit' });
}

async function loadPeer() {
    const load = (file) => import(pathToFileURL(path.join(modules, file)).href);
    const encoder = await load(`${kPeer}/dist/receipt-printer-encoder.mjs`);
    const imageData = await load('@canvas/image-data/index.js');
    return { Encoder: encoder.default, ImageData: imageData.default };
}

// Milliseconds of wall and CPU time per run, over at least kMinimumMs of runs.
function timed(run) {
    for (let i = 0; i < 3; ++i) {
        run(); // the JIT compiles the hot paths first
    }
    let runs = 0, bytes = 0;
    const start = performance.now(), cpuStart = process.cpuUsage();
    while (performance.now() - start < kMinimumMs) {
        bytes = run().length;
        ++runs;
    }
    const cpu = process.cpuUsage(cpuStart);
    return { wall: (performance.now() - start) / runs, cpu: (cpu.user + cpu.system) / 1000 / runs,
             bytes };
}

function ours(bench) {
    const report = JSON.parse(execFileSync(bench, ['--benchmark_filter=^Pixels/',
        '--benchmark_format=json', `--benchmark_min_time=${kMinimumMs / 1000}`]));
    return Object.fromEntries(report.benchmarks.map((b) =>
        [b.name.split('/')[1].replace(/\d+x\d+$/, ''),
         { wall: b.real_time, cpu: b.cpu_time, bytes: b.bytes }]));
}

installPeer();
const { Encoder, ImageData } = await loadPeer();
const bench = path.join(build, 'bench/images/image_bench');
const samples = fs.mkdtempSync(path.join(os.tmpdir(), 'vaskor-peer-'));
try {
    execFileSync(bench, ['--samples', samples]);
    const library = ours(bench);
    const rows = [];
    for (const file of fs.readdirSync(samples).sort()) {
        const [, name, width, height] = file.match(/^(\w+)-(\d+)x(\d+)\.rgba$/);
        const pixels = new Uint8ClampedArray(fs.readFileSync(path.join(samples, file)));
        const image = new ImageData(pixels, Number(width), Number(height));
        const printedHeight = Math.round(height * kPaperDots / width);
        const peer = timed(() => new Encoder({ language: 'esc-pos', imageMode: 'raster' })
            .image(image, kPaperDots, printedHeight, 'floydsteinberg').encode());
        const key = name.charAt(0).toUpperCase() + name.slice(1);
        rows.push({ picture: `${file} -> ${kPaperDots} x ${printedHeight}`, ours: library[key], peer });
    }
    const ms = (t) => `${t.wall.toFixed(2)} ms (cpu ${t.cpu.toFixed(2)})`;
    console.log(`library vs ${kPeer} ${kPeerVersion} (floydsteinberg, raster), per picture:`);
    for (const { picture, ours: o, peer: p } of rows) {
        console.log(`  ${picture}: library ${ms(o)}, ${o.bytes} bytes; peer ${ms(p)}, ` +
                    `${p.bytes} bytes; peer/library CPU time ${(p.cpu / o.cpu).toFixed(1)}x`);
    }
} finally {
    fs.rmSync(samples, { recursive: true, force: true });
}
