#!/usr/bin/python3
"""Serves the browser build's site on 127.0.0.1 only: the right types for
wasm and the manifest, each file in the best encoding the client accepts
(the site's brotli or gzip copy beside it, name.br or name.gz; gzip made
here for a file without copies), with Content-Encoding and
Vary: Accept-Encoding, as a phone is served; and no caching of the page and
the service worker, so a new build is seen.

    serve.py SITE [--port N] [--gzip-only]
    (N taken, or 0: the next free port; --gzip-only: as a host without
    brotli serves, the gzip copies only)
"""
import argparse
import gzip
import http.server
import io
import os
import sys
import threading
from functools import partial
from pathlib import Path

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".wasm", ".js", ".data", ".html", ".webmanifest", ".svg", ".json", ".txt"}
# The site's compressed copies, best first.
ENCODED_COPIES = (("br", ".br"), ("gzip", ".gz"))


def accepted(header: str) -> set:
    """The codings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for part in header.split(","):
        fields = [f.strip() for f in part.split(";")]
        coding = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if coding and q > 0:
            taken.add(coding)
    return taken
NOT_CACHED = {"index.html", "sw.js", "manifest.webmanifest", "build.txt"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    encoded_copies = ENCODED_COPIES
    _gzip_cache = {}
    _gzip_lock = threading.Lock()

    def end_headers(self):
        name = Path(self.path.split("?", 1)[0]).name or "index.html"
        self.send_header("Cache-Control", "no-cache" if name in NOT_CACHED else "max-age=0, must-revalidate")
        self.send_header("X-Content-Type-Options", "nosniff")
        if getattr(self, "_vary", False):
            self.send_header("Vary", "Accept-Encoding")
            self._vary = False
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        if not os.path.isfile(path) or self.headers.get("Range"):
            return super().send_head()
        coding, body, stat = None, None, None
        try:
            for name, suffix in self.encoded_copies:
                if name in taken and os.path.isfile(path + suffix):
                    coding = name
                    stat = os.stat(path)
                    with open(path + suffix, "rb") as f:
                        body = f.read()
                    break
            if coding is None:
                if not ("gzip" in taken and ext in COMPRESSED):
                    return self.send_plain(path)
                coding = "gzip"
                stat = os.stat(path)
                key = (path, stat.st_mtime_ns, stat.st_size)
                with self._gzip_lock:
                    body = self._gzip_cache.get(key)
                    if body is None:
                        with open(path, "rb") as f:
                            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
                        self._gzip_cache = {k: v for k, v in self._gzip_cache.items() if k[0] != path}
                        self._gzip_cache[key] = body
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return io.BytesIO(body)

    def send_plain(self, path):
        """The file as it is; it has compressed copies, so the answer varies."""
        has_copies = any(os.path.isfile(path + suffix) for _, suffix in self.encoded_copies)
        self._vary = has_copies or os.path.splitext(path)[1] in COMPRESSED
        return super().send_head()

    def log_message(self, fmt, *args):
        if os.environ.get("VOSKET_SERVE_QUIET"):
            return
        super().log_message(fmt, *args)


def main() -> int:
    parser = argparse.ArgumentParser(description="Serve the Vosket site on 127.0.0.1")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--gzip-only", action="store_true")
    args = parser.parse_args()
    site = Path(args.site)
    if not (site / "index.html").is_file():
        print(f"serve: {site} holds no site (make web builds it)", file=sys.stderr)
        return 1
    if args.gzip_only:
        SiteHandler.encoded_copies = tuple(c for c in ENCODED_COPIES if c[0] == "gzip")
    handler = partial(SiteHandler, directory=str(site))
    server = None
    for port in ([args.port] if args.port == 0 else range(args.port, args.port + 20)):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    if server is None:
        print(f"serve: no free port from {args.port}", file=sys.stderr)
        return 1
    print(f"Vosket is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
