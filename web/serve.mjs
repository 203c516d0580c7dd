// Serves a folder of static files on 127.0.0.1: the web build's site for ./run web and for the
// browser tests. Usage: node serve.mjs FOLDER [PORT]   (no port: a free one)
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// The path a request names, decoded; null when it names none: no path, or a percent-encoding
// that is broken or not UTF-8.
function pathOf(target) {
  let path = target.split(/[?#]/, 1)[0];
  if (!path.startsWith('/')) {   // the absolute form, http://host/path
    try {
      path = new URL(target).pathname;
    } catch {
      return null;
    }
  }
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  return path.startsWith('/') ? path : null;
}

// The size of the file under root that path names, -1 when there is none.
function sizeOf(root, file) {
  try {
    if (file === root || file.startsWith(root + sep)) return statSync(file).isFile() ? statSync(file).size : -1;
  } catch {
    // no such file
  }
  return -1;
}

// A ?script= is part of the request line: requests up to 1 MB are read.
const maxHeaderSize = 1024 * 1024;

// Starts the server; resolves to it once it listens (server.address().port is the port).
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer({ maxHeaderSize }, (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    const path = pathOf(request.url);
    if (path === null) {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    const size = sizeOf(root, file);
    if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).on('error', () => response.destroy()).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(64);
  }
  const server = await serve(folder, Number(port || 0));
  console.log(`rasterlab: the demos are at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
  // Ctrl+C ends it at once: connections still open, a browser's kept-alive ones too, are cut.
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      server.close();
      server.closeAllConnections();
      process.exit(0);
    });
  }
}
