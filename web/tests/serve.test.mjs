// The local server as ./run web starts it: a request it cannot read is answered and the next one
// served, a long ?script= gets through, and Ctrl+C stops it at once with connections still open.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

const serveScript = new URL('../serve.mjs', import.meta.url).pathname;
let folder = null;
const started = new Set();   // the servers this file started and has not seen end

before(() => {
  folder = mkdtempSync(join(tmpdir(), 'rasterlab-serve-'));
  writeFileSync(join(folder, 'index.html'), 'the index\n');
});

// A signal goes only to a server Node has not yet seen end: once it has ended and been reaped,
// its process number may be anyone's.
function stop(child, signal) {
  if (child.exitCode === null && child.signalCode === null) child.kill(signal);
}

after(() => {
  for (const child of started) stop(child, 'SIGKILL');
  rmSync(folder, { recursive: true, force: true });
});

// serve.mjs as a process of its own on a free port; resolves once it says where it listens.
async function startServer() {
  const child = spawn(process.execPath, [serveScript, folder], { stdio: ['ignore', 'pipe', 'inherit'] });
  started.add(child);
  const ended = once(child, 'exit');
  ended.then(() => started.delete(child));
  let said = '';
  for await (const chunk of child.stdout) {
    said += chunk;
    const port = /127\.0\.0\.1:(\d+)\//.exec(said);
    if (port) return { child, port: Number(port[1]), ended };
  }
  throw new Error(`the server ended before it listened: ${said}`);
}

// One request with the path sent as it is; resolves to the status and the body.
function get(port, path, agent = false) {
  return new Promise((done, failed) => {
    http.get({ host: '127.0.0.1', port, path, agent }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({ status: response.statusCode, body }));
    }).on('error', failed);
  });
}

test('a path with a broken percent-encoding gets 400 and the server goes on', async () => {
  const { child, port, ended } = await startServer();
  const paths = [['/%zz', 400], ['/%', 400], ['/%FF', 400], ['/a%2', 400], ['/%C3%28', 400], ['//', 200]];
  for (const [path, status] of paths) {
    assert.equal((await get(port, path)).status, status, path);
    assert.deepEqual(await get(port, '/'), { status: 200, body: 'the index\n' }, `after ${path}`);
  }
  stop(child, 'SIGTERM');
  await ended;
});

test('a request line of 100 KB, a long ?script=, is served', async () => {
  const { child, port, ended } = await startServer();
  const response = await get(port, '/index.html?script=' + 'x'.repeat(100 * 1024));
  assert.deepEqual(response, { status: 200, body: 'the index\n' });
  stop(child, 'SIGTERM');
  await ended;
});

test('Ctrl+C ends the server at once with idle connections open', async () => {
  const { child, port, ended } = await startServer();
  // One connection kept alive after its request, one that never sent a request.
  const agent = new http.Agent({ keepAlive: true });
  assert.equal((await get(port, '/', agent)).status, 200);
  const silent = connect(port, '127.0.0.1');
  await once(silent, 'connect');
  const asked = performance.now();
  stop(child, 'SIGINT');
  const [code] = await Promise.race([ended, new Promise((done) => setTimeout(done, 1000, ['still running']))]);
  assert.equal(code, 0);
  assert.ok(performance.now() - asked < 1000);
  agent.destroy();
  silent.destroy();
});
