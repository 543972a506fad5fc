#!/usr/bin/env python3
"""A loopback picture server for the goods-picture download test.

Serves the files of the folder named by its argument under /res/, on 127.0.0.1 at a free port;
prints the port on the first line of its output and serves until its standard input closes.
Besides the files:
  /res/fail.gif   500, an error page
  /res/page.gif   200, an HTML page (not a picture)
  /res/slow.gif   waits 5 s, then answers as a missing file
Any other missing name is 404.
"""
import http.server
import os
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    folder = "."

    def log_message(self, *args):
        pass

    def answer(self, status, body, kind="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        name = self.path[len("/res/"):] if self.path.startswith("/res/") else ""
        if name == "fail.gif":
            self.answer(500, b"<html>server error</html>", "text/html")
        elif name == "page.gif":
            self.answer(200, b"<html>no such picture</html>", "text/html")
        elif name == "slow.gif":
            time.sleep(5)
            self.answer(404, b"not here")
        elif name and "/" not in name and os.path.isfile(os.path.join(self.folder, name)):
            with open(os.path.join(self.folder, name), "rb") as f:
                self.answer(200, f.read(), "image/gif")
        else:
            self.answer(404, b"<html>not found</html>", "text/html")


def main():
    Handler.folder = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
