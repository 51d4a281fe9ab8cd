#!/usr/bin/env python3
"""Serves a folder (the web build, build/web) on this machine only, for playing and testing the page.

    tools/web_serve.py [FOLDER] [--port N] [--quiet]

Listens on 127.0.0.1 (never on other interfaces), on port N or a free one, and prints the address as
its first line. WebAssembly is served as application/wasm (the browser compiles it while it downloads),
nothing is cached, so a rebuilt page is what the next reload shows, and the page is cross-origin
isolated (it loads only its own files), which gives its clock a fine step (5 us instead of 100 us).
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".data": "application/octet-stream",
    }
    quiet = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build/web")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        print(f"web_serve: no folder {args.folder} (build the page with scripts/web --build-only)", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"web_serve: bad port {args.port}", file=sys.stderr)
        return 2
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=os.path.abspath(args.folder))
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        print(f"web_serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
