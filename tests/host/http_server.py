#!/usr/bin/env python3
"""A loopback HTTP server for the HTTP service's tests.

Listens on 127.0.0.1 at a free port, prints the port on the first line of its output and serves
until its standard input closes. Paths:
  /ok                 200, a 1000-byte body starting with "GIF89a"
  /sized/N            200, N bytes, with their length announced
  /stream/N           200, N bytes, the length not announced (the connection closes)
  /slow               waits 5 s, then answers as /ok
  /missing            404
  /redirect/http      302 to /ok
  /redirect/abs       302 to http://127.0.0.1:PORT/ok
  /redirect/ftp       302 to ftp://127.0.0.1/x
  /redirect/file      302 to file:///etc/passwd
  /redirect/loop      302 to itself
"""
import http.server
import sys
import threading
import time

BODY = b"GIF89a" + bytes(i % 251 for i in range(994))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, body, length=True, status=200):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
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

    def do_GET(self):
        p = self.path
        port = self.server.server_address[1]
        if p == "/ok":
            self.send_body(BODY)
        elif p.startswith("/sized/"):
            self.send_body(b"x" * int(p[7:]))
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
        else:
            self.send_body(b"?", status=400)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
