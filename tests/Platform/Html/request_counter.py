# A plain HTTP server on loopback for the loader tests. It binds a port of the system's choosing
# and prints "LISTENING <port>" once it listens; then it prints one line per request it
# receives ("REQUEST <path>"), serves a small page for any path, and for /hang sends the status
# line and then never finishes the reply.
import http.server
import time


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print("REQUEST " + self.path, flush=True)
        if self.path.startswith("/hang"):
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"<html><head><title>never")
            self.wfile.flush()
            time.sleep(3600)
            return
        body = (b"<html><head><title>Served</title><script>document.title='ran'</script>"
                b"<link rel=stylesheet href='/style.css'></head>"
                b"<body><p id='served'>served text</p><img src='/picture.png'></body></html>")
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer.daemon_threads = True
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("LISTENING %d" % server.server_address[1], flush=True)
server.serve_forever()
