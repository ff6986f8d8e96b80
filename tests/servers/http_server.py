#!/usr/bin/python3
"""A scripted HTTP server for tests, on 127.0.0.1.

    http_server.py --script FILE --log-dir FOLDER [--host VALUE ...] [--tls-cert FILE --tls-key FILE]

The server binds a port of the system's choosing and prints "LISTENING <port>" once it
listens. Every request it receives is written, byte for byte as it arrived, to the log folder
as "0001.req", "0002.req" ... (each file appears complete, written under another name first).

The script is a JSON file: {"replies": [RULE, ...]}. A request gets the first rule whose
"match" text occurs in its request line (a rule without "match" fits every request); a request
that no rule fits is answered "404 Not Found". A rule is one of:
    {"status": 200, "reason": "OK", "headers": {"Name": "value"}, "body": "text"}
        the body is sent as Latin-1 bytes (so "\\u00e9" sends the byte 0xE9);
        "body_size": N sends N pattern bytes instead;
    {"raw": "text"}      exactly these bytes (Latin-1) and nothing else;
    {"silent": true}     nothing: the connection is held open until the client closes it;
    {"close": true}      the connection is closed at once without a reply.
A rule with "fill_port": true has "{port}" in its body replaced by the server's port first (for
a page that names addresses on this server). A rule with "delay": S waits S seconds before it replies (the reply of a client that closes
meanwhile is dropped); one with "until_released": NAME holds its reply until the test releases it
by writing "NAME.release" into the log folder (HttpTestServer::release), however long that takes
(the reply of a client that closes meanwhile is dropped); one with "endless": true sends its head and then pattern bytes until the
client closes the connection; one with "trickle": S sends its reply one byte every S seconds. After
the reply the server closes the connection (HTTP/1.0); with "reset": true it resets it instead
(an RST, as a server that breaks off does), so a "raw" reply shorter than its Content-Length
or without one is cut either way.

When the client closes a connection while a "silent", "delay", "until_released" or "endless" rule
holds it, the
server writes "0001.closed" ... beside the request's file, with the same number.

With --host given, a request whose "Host:" header is none of the values is answered
"400 Bad Request" and no rule is used; "{port}" in a value stands for the server's port.
With --tls-cert and --tls-key every connection is TLS with that certificate; a connection whose
handshake fails is closed and logs nothing. The server runs until it is terminated.
"""
import argparse
import json
import os
import socket
import socketserver
import ssl
import struct
import threading
import time

MAX_HEAD = 64 * 1024


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def pattern(size):
    block = bytes((i * 7 + 3) % 251 for i in range(251))
    return (block * (size // len(block) + 1))[:size]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log-dir", required=True)
    parser.add_argument("--host", action="append", default=[])
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    tls = None
    if args.tls_cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.tls_cert, args.tls_key)

    with open(args.script, encoding="utf-8") as f:
        rules = json.load(f).get("replies", [])
    os.makedirs(args.log_dir, exist_ok=True)
    counter = {"n": 0}
    lock = threading.Lock()

    def write_log(name, data):
        path = os.path.join(args.log_dir, name)
        with open(path + ".part", "wb") as f:
            f.write(data)
        os.replace(path + ".part", path)

    def log_request(data):
        with lock:
            counter["n"] += 1
            number = counter["n"]
        write_log("%04d.req" % number, data)
        return number

    def log_closed(number):
        write_log("%04d.closed" % number, b"closed by the client\n")

    def closed_within(conn, seconds):
        """Whether the client closes the connection within the time (the reply is then dropped)."""
        conn.settimeout(seconds)
        try:
            while conn.recv(4096):
                pass
            return True
        except socket.timeout:
            return False
        except OSError:
            return True
        finally:
            conn.settimeout(None)

    def closed_before_release(conn, name):
        """Whether the client closes the connection before the test releases the reply."""
        release = os.path.join(args.log_dir, name + ".release")
        conn.settimeout(0.02)
        try:
            while not os.path.exists(release):
                try:
                    if not conn.recv(4096):
                        return True
                except socket.timeout:
                    pass
            return False
        except OSError:
            return True
        finally:
            conn.settimeout(None)

    def send_endless(conn, head):
        block = pattern(64 * 1024)
        try:
            conn.sendall(head)
            while True:
                conn.sendall(block)
        except OSError:
            return

    def read_request(conn):
        data = b""
        while b"\r\n\r\n" not in data and len(data) < MAX_HEAD:
            chunk = conn.recv(4096)
            if not chunk:
                break
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length" and value.strip().isdigit():
                wanted = int(value.strip())
                while len(body) < wanted:
                    chunk = conn.recv(4096)
                    if not chunk:
                        break
                    body += chunk
                    data += chunk
        return data

    def host_of(data):
        head = data.partition(b"\r\n\r\n")[0]
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"host":
                return value.strip().decode("latin-1")
        return None

    def reply_bytes(rule, port=None):
        if "raw" in rule:
            return rule["raw"].encode("latin-1")
        if rule.get("endless"):
            body = b""
        elif "body_size" in rule:
            body = pattern(int(rule["body_size"]))
        else:
            body = rule.get("body", "")
            if rule.get("fill_port") and port is not None:
                body = body.replace("{port}", str(port))
            body = body.encode("latin-1")
        status = int(rule.get("status", 200))
        reason = rule.get("reason", "OK" if status == 200 else "Error")
        lines = ["HTTP/1.0 %d %s" % (status, reason)]
        headers = {"Content-Type": "text/plain"}
        if not rule.get("endless"):
            headers["Content-Length"] = str(len(body))
        headers.update(rule.get("headers", {}))
        lines += ["%s: %s" % item for item in headers.items()]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            conn = self.request
            if tls:
                try:
                    conn = tls.wrap_socket(conn, server_side=True)
                except (ssl.SSLError, OSError):
                    return
            data = read_request(conn)
            if not data:
                return
            number = log_request(data)
            port = self.server.server_address[1]
            allowed = [h.replace("{port}", str(port)) for h in args.host]
            if allowed and host_of(data) not in allowed:
                conn.sendall(reply_bytes({"status": 400, "reason": "Bad Request", "body": "unknown host"}))
                return
            request_line = data.split(b"\r\n", 1)[0].decode("latin-1")
            rule = next((r for r in rules if r.get("match", "") in request_line),
                        {"status": 404, "reason": "Not Found", "body": "not found"})
            if rule.get("close"):
                return
            if rule.get("silent"):
                try:
                    while conn.recv(4096):
                        pass
                except OSError:
                    pass
                log_closed(number)
                return
            if "delay" in rule and closed_within(conn, float(rule["delay"])):
                log_closed(number)
                return
            if "until_released" in rule and closed_before_release(conn, rule["until_released"]):
                log_closed(number)
                return
            if rule.get("endless"):
                send_endless(conn, reply_bytes(rule))
                log_closed(number)
                return
            try:
                data = reply_bytes(rule, port)
                if "trickle" in rule:
                    for i in range(len(data)):
                        conn.sendall(data[i:i + 1])
                        time.sleep(float(rule["trickle"]))
                else:
                    conn.sendall(data)
                if rule.get("reset"):
                    # What was sent reaches the client before the reset drops the rest.
                    time.sleep(0.2)
                    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    conn.close()
                    return
                conn.shutdown(socket.SHUT_WR)
            except OSError:
                pass

    server = Server(("127.0.0.1", 0), Handler)
    print("LISTENING %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
