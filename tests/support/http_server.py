#!/usr/bin/env python3
"""A loopback HTTP server for the tests of the HTTP service and the downloads.

Listens on 127.0.0.1 at a free port, prints the port on the first line of its output and serves
until its standard input closes. With a folder as its argument, serves that folder's files
under /res/. With "--tls CERT KEY" as its arguments, speaks https with that certificate and key
(PEM files). Paths:
  /res/NAME           200, the folder's file NAME (a GIF); 404 when there is none
  /res/fail.gif       500, an error page
  /res/page.gif       200, an HTML page (not a picture)
  /res/slow.gif       waits 5 s, then answers as a missing file
  /ok                 200, a 1000-byte body starting with "GIF89a"
  /sized/N            200, N bytes, with their length announced
  /stream/N           200, N bytes, the length not announced (the connection closes)
  /picture/N          200, N bytes of a picture ("GIF89a", then bytes that do not compress)
  /picture-gzip/N     the same picture in its gzip form ("Content-Encoding: gzip")
  /slow               waits 5 s, then answers as /ok
  /missing            404
  /redirect/http      302 to /ok
  /redirect/abs       302 to http://127.0.0.1:PORT/ok
  /redirect/ftp       302 to ftp://127.0.0.1/x
  /redirect/file      302 to file:///etc/passwd
  /redirect/loop      302 to itself
  /redirect/to/PORT   302 to http://127.0.0.1:PORT/ok
  /chain/N            302 to /chain/N-1, and /chain/1 to /ok: N redirects before the answer
Any other path is 400.
"""
import gzip
import http.server
import os
import random
import ssl
import sys
import threading
import time

BODY = b"GIF89a" + bytes(i % 251 for i in range(994))


def picture_bytes(n):
    """N bytes of a picture: a GIF header, then bytes as varied as a GIF's compressed data."""
    return (b"GIF89a" + random.Random(n).randbytes(max(0, n - 6)))[:n]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    folder = None

    def log_message(self, *args):
        pass

    def send_body(self, body, length=True, status=200, kind="application/octet-stream",
                  coding=None):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        if coding:
            self.send_header("Content-Encoding", coding)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def redirect(self, to):
        self.send_response(302)
        self.send_header("Location", to)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def picture(self, name):
        if name == "fail.gif":
            self.send_body(b"<html>server error</html>", status=500, kind="text/html")
        elif name == "page.gif":
            self.send_body(b"<html>no such picture</html>", kind="text/html")
        elif name == "slow.gif":
            time.sleep(5)
            self.send_body(b"not here", status=404)
        elif (self.folder and name and "/" not in name
              and os.path.isfile(os.path.join(self.folder, name))):
            with open(os.path.join(self.folder, name), "rb") as f:
                self.send_body(f.read(), kind="image/gif")
        else:
            self.send_body(b"<html>not found</html>", status=404, kind="text/html")

    def do_GET(self):
        p = self.path
        port = self.server.server_address[1]
        if p.startswith("/res/"):
            self.picture(p[len("/res/"):])
        elif p == "/ok":
            self.send_body(BODY)
        elif p.startswith("/sized/"):
            self.send_body(b"x" * int(p[7:]))
        elif p.startswith("/picture/"):
            self.send_body(picture_bytes(int(p[len("/picture/"):])), kind="image/gif")
        elif p.startswith("/picture-gzip/"):
            body = gzip.compress(picture_bytes(int(p[len("/picture-gzip/"):])), mtime=0)
            self.send_body(body, kind="image/gif", coding="gzip")
        elif p.startswith("/stream/"):
            self.send_body(b"y" * int(p[8:]), length=False)
        elif p == "/slow":
            time.sleep(5)
            self.send_body(BODY)
        elif p == "/missing":
            self.send_body(b"not here", status=404)
        elif p == "/redirect/http":
            self.redirect("/ok")
        elif p == "/redirect/abs":
            self.redirect("http://127.0.0.1:%d/ok" % port)
        elif p == "/redirect/ftp":
            self.redirect("ftp://127.0.0.1/x")
        elif p == "/redirect/file":
            self.redirect("file:///etc/passwd")
        elif p == "/redirect/loop":
            self.redirect("/redirect/loop")
        elif p.startswith("/redirect/to/"):
            self.redirect("http://127.0.0.1:%d/ok" % int(p[len("/redirect/to/"):]))
        elif p.startswith("/chain/"):
            n = int(p[len("/chain/"):])
            self.redirect("/chain/%d" % (n - 1) if n > 1 else "/ok")
        else:
            self.send_body(b"?", status=400)


def main():
    tls = None
    if len(sys.argv) > 3 and sys.argv[1] == "--tls":
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(sys.argv[2], sys.argv[3])
    elif len(sys.argv) > 1:
        Handler.folder = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if tls:
        server.socket = tls.wrap_socket(server.socket, server_side=True)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
