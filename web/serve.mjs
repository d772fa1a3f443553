// Serves the built page on 127.0.0.1 (node web/serve.mjs [DIR] [PORT]), gzipped when the
// browser takes it, with the two headers a threaded build needs (cross-origin isolation).
// The embedder policy is "credentialless" rather than "require-corp": isolated just the same,
// and the connectivity check may still reach a site that sends no resource policy.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {createHash} from 'node:crypto';
import {gzipSync} from 'node:zlib';
import {extname, join, normalize, resolve, sep} from 'node:path';

const root = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || process.env.PORT || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};
const gzipped = new Map();  // by file and ETag

export function start(dir = root, at = port) {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(dir, path === '/' ? 'stepwise.html' : path));
    // Only files inside the page's folder.
    if (file !== dir && !file.startsWith(dir + sep)) return void res.writeHead(403).end();
    let body;
    try {
      body = await readFile(file);
    } catch {
      return void res.writeHead(404).end('not found');
    }
    // Revalidated every time (no-cache), answered "not modified" while it is the same: the
    // service worker's copy of what the page just fetched costs no second download.
    const etag = '"' + createHash('sha1').update(body).digest('base64url') + '"';
    if (req.headers['if-none-match'] === etag) return void res.writeHead(304, {ETag: etag}).end();
    const headers = {
      ETag: etag,
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'credentialless',
      'Cache-Control': 'no-cache',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = file + ':' + etag;
      if (!gzipped.has(key)) gzipped.set(key, gzipSync(body, {level: 9}));
      body = gzipped.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((ok) => server.listen(at, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await start();
  console.log(`Stepwise on http://127.0.0.1:${server.address().port}/stepwise.html`);
}
