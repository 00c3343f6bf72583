// A static server for the built page folder, on 127.0.0.1 only: the port
// asked for or the next free one, .wasm as application/wasm, the manifests as
// application/manifest+json; GET and HEAD only, every answer marked nosniff.
//
//   node web/serve.mjs FOLDER [PORT]     serves until Ctrl-C, printing the address
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

function handler(root) {
  return async (request, response) => {
    response.setHeader('X-Content-Type-Options', 'nosniff'); // each answer's type is the one given
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { 'Allow': 'GET, HEAD', 'Content-Type': 'text/plain' }).end('only GET and HEAD\n');
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address\n');
      return;
    }
    if (path.endsWith('/')) {
      path += 'index.html';
    }
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  };
}

// Listens on 127.0.0.1 at `port` or the next free port (0: any free port);
// resolves to the server and its port.
export function serve(folder, port = 8000) {
  const root = resolve(folder);
  return new Promise((done, fail) => {
    const attempt = (p) => {
      const server = createServer(handler(root));
      server.once('error', (error) => {
        if (error.code === 'EADDRINUSE' && p !== 0 && p < 65535) {
          attempt(p + 1);
        } else {
          fail(error);
        }
      });
      server.listen(p, '127.0.0.1', () => done({ server, port: server.address().port }));
    };
    attempt(port);
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const asked = process.argv[3] === undefined ? 8000 : Number(process.argv[3]);
  if (!Number.isInteger(asked) || asked < 1 || asked > 65535) {
    console.error(`serve.mjs: not a port: ${process.argv[3]}`);
    process.exit(2);
  }
  const { port } = await serve(folder, asked);
  console.log(`Serving ${folder} at http://127.0.0.1:${port}/ (Ctrl-C ends)`);
  process.on('SIGINT', () => process.exit(0));
}
