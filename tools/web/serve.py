#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1 and prints its address.

    serve.py [--root build-web] [--port 8086] [--mount /scenarios=tests/scenarios ...]

--port 0 picks a free port. Responses are gzipped when the browser accepts it; index.html is
never cached, so a rebuilt game shows on the next reload.
"""

import argparse
import email.utils
import gzip
import http.server
import os
import posixpath
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json; charset=utf-8",
    ".png": "image/png",
    ".wav": "audio/wav",
    ".ogg": "audio/ogg",
    ".ttf": "font/ttf",
    ".ttc": "font/collection",
    ".css": "text/css; charset=utf-8",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
# Already compressed: gzip would only cost time.
NO_GZIP = {".png", ".ogg"}


class Site:
    def __init__(self, root, mounts):
        self.root = os.path.realpath(root)
        # Longest prefix first, so /a/b wins over /a.
        self.mounts = sorted(((p.rstrip("/"), os.path.realpath(d)) for p, d in mounts), key=lambda m: -len(m[0]))
        self.lock = threading.Lock()
        self.gzipped = {}

    def resolve(self, url_path):
        """Maps a request path to a file inside the root or a mount, or None."""
        path = posixpath.normpath(urllib.parse.unquote(url_path))
        if path in (".", "/"):
            path = "/index.html"
        base, rest = self.root, path
        for prefix, folder in self.mounts:
            if path == prefix or path.startswith(prefix + "/"):
                base, rest = folder, path[len(prefix) :]
                break
        full = os.path.realpath(os.path.join(base, rest.lstrip("/")))
        if full != base and not full.startswith(base + os.sep):
            return None
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        return full if os.path.isfile(full) else None

    def gzip_of(self, full, stat):
        key = (full, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            hit = self.gzipped.get(full)
            if hit and hit[0] == key:
                return hit[1]
        with open(full, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self.lock:
            self.gzipped[full] = (key, body)
        return body


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "MindloomServe"
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        site = self.server.site
        url = urllib.parse.urlsplit(self.path)
        full = site.resolve(url.path)
        if not full:
            self.send_error(404)
            return
        try:
            stat = os.stat(full)
            ext = os.path.splitext(full)[1].lower()
            lastModified = email.utils.formatdate(stat.st_mtime, usegmt=True)
            accepts = "gzip" in self.headers.get("Accept-Encoding", "") and ext not in NO_GZIP
            # Each encoding is its own representation, with its own tag.
            etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-gz" if accepts else ""}"'
            if self.headers.get("If-None-Match") == etag:
                self.send_response(304)
                self.send_header("ETag", etag)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if accepts:
                body, encoding = site.gzip_of(full, stat), "gzip"
            else:
                with open(full, "rb") as f:
                    body, encoding = f.read(), None
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", lastModified)
        self.send_header("ETag", etag)
        # The page names the other files, so it must always be fresh; they revalidate by ETag.
        self.send_header("Cache-Control", "no-store" if ext == ".html" else "no-cache")
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write("serve.py: " + (format % args) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serves the browser build on 127.0.0.1.")
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "build-web"), help="folder to serve")
    parser.add_argument("--port", type=int, default=8086, help="port on 127.0.0.1; 0 picks a free one")
    parser.add_argument(
        "--mount", action="append", default=[], metavar="PREFIX=DIR", help="also serve DIR under the URL PREFIX"
    )
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()

    mounts = []
    for m in args.mount:
        prefix, sep, folder = m.partition("=")
        if not sep or not prefix.startswith("/") or not os.path.isdir(folder):
            parser.error(f"--mount wants /PREFIX=FOLDER, got {m}")
        mounts.append((prefix, folder))
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        parser.error(f"{os.path.normpath(args.root)} has no index.html: build the web version first")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.site = Site(args.root, mounts)
    server.verbose = args.verbose
    port = server.server_address[1]
    print(f"Serving {os.path.normpath(args.root)} at http://127.0.0.1:{port}/", flush=True)
    print("Open that address in a browser; Ctrl+C stops the server.", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
