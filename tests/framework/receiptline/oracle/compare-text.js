// SPDX-License-Identifier: MIT
// Compares `vaskor receiptline --text` with the reference processor's text output, line for
// line, for every document given at every width given.
//   node compare-text.js ORACLE_DIR VASKOR COLUMNS[,COLUMNS...] FILE...
// A FILE ending in .table holds many small documents, each after a line "%%% name".
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const [oracleDir, vaskor, widths, ...files] = process.argv.slice(2);
const receiptline = require(path.join(oracleDir, 'node_modules', 'receiptline'));
// cp850 is the table our printers print ReceiptLine text in; the reference's text output is
// the same in cp437 and cp860, since each gives every character one place.
const encoding = 'cp850';

function documentsOf(file) {
    const text = fs.readFileSync(file, 'utf8');
    if (!file.endsWith('.table')) {
        return [{name: path.basename(file), text}];
    }
    return text.split(/^%%% /m).slice(1).map(part => {
        const end = part.indexOf('\n');
        return {name: path.basename(file) + ': ' + part.slice(0, end), text: part.slice(end + 1)};
    });
}

function ours(text, cpl) {
    return childProcess.execFileSync(vaskor, ['receiptline', '--text', '--columns', cpl, '-'],
                                     {input: text, encoding: 'utf8'});
}

function firstDifference(expected, actual) {
    const e = expected.split('\n'), a = actual.split('\n');
    for (let i = 0; i < Math.max(e.length, a.length); ++i) {
        if (e[i] !== a[i]) {
            return `line ${i + 1}:\n  reference ${JSON.stringify(e[i])}\n  vaskor    ${JSON.stringify(a[i])}`;
        }
    }
    return '';
}

let passed = 0, failed = 0;
for (const file of files) {
    for (const doc of documentsOf(file)) {
        for (const cpl of widths.split(',')) {
            const expected = receiptline.transform(doc.text, {cpl: Number(cpl), encoding, command: 'text'});
            let actual;
            try {
                actual = ours(doc.text, cpl);
            } catch (error) {
                actual = `(vaskor failed: ${String(error.stderr).trim()})`;
            }
            if (actual === expected) {
                ++passed;
                continue;
            }
            ++failed;
            console.log(`FAIL ${doc.name} at ${cpl} columns, ${firstDifference(expected, actual)}`);
        }
    }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
