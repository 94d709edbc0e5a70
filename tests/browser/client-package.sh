#!/bin/sh
# SPDX-License-Identifier: MIT
# The client installs from the tarball npm pack makes, as a page's build would take it: the
# module, its declarations and its README, and nothing else; imported by its name, it gives
# the client and its error.
set -eu
source=$(cd "$(dirname "$0")/../../clients/js" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
tarball=$(npm pack --silent --pack-destination "$work" "$source")
tar -tzf "$tarball" | sort >contents
printf 'package/README.md\npackage/package.json\npackage/vaskor.d.ts\npackage/vaskor.js\n' >expected
diff -u expected contents
mkdir shop && cd shop
printf '{"name": "pdv", "private": true, "type": "module"}\n' >package.json
npm install --silent --offline --no-audit --no-fund "../$tarball"
node --input-type=module -e "
import { VaskorService, VaskorError } from 'vaskor-client';
const error = new VaskorError('sem-servico', 'x', { status: 0 });
if (typeof VaskorService !== 'function' || error.code !== 'sem-servico' || !(error instanceof Error)) process.exit(1);
const client = new VaskorService({ fetch: async () => { throw new TypeError('Failed to fetch'); } });
const failure = await client.hello().catch((caught) => caught);
if (failure.code !== 'sem-servico' || !/systemctl start vaskor-service/.test(failure.message)) process.exit(1);
console.log('vaskor-client installs from its tarball and imports by name');
"
