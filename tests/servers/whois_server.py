#!/usr/bin/python3
"""A scripted WHOIS server for tests, on 127.0.0.1.

    whois_server.py --script FILE --log-dir FOLDER

The server binds a port of the system's choosing and prints "LISTENING <port>" once it
listens. For each connection it reads the query (up to and including the first LF, until the
client closes, or at most 4096 bytes) and writes the bytes exactly as they arrived to the log
folder as "0001.req", "0002.req" ... (each file appears complete, written under another name
first), before it answers.

The script is a JSON file: {"replies": [RULE, ...]}. Connection n gets rule n; the last rule
serves every later connection. A rule may hold:
    "reply": "text"      sent at once as Latin-1 bytes (so "\\u00e9" sends the byte 0xE9);
    "chunks": ["a", ...] sent one after another, "chunk_delay" seconds apart (default 0.05);
    "flood": N           N pattern bytes, sent in blocks while the client reads them;
    "hold": true         after the reply the connection stays open until the client closes it.
Without "hold" the server closes the connection after the reply; a rule with no reply at all
closes it without sending anything. The server runs until it is terminated.
"""
import argparse
import json
import os
import socket
import socketserver
import threading
import time

MAX_QUERY = 4096


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def pattern(size):
    line = b"flood of reply text, line after line, to fill the client's buffer\r\n"
    return (line * (size // len(line) + 1))[:size]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log-dir", required=True)
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as f:
        rules = json.load(f).get("replies", []) or [{}]
    os.makedirs(args.log_dir, exist_ok=True)
    counter = {"n": 0}
    lock = threading.Lock()

    def next_number():
        with lock:
            counter["n"] += 1
            return counter["n"]

    def log_query(number, data):
        name = os.path.join(args.log_dir, "%04d.req" % number)
        with open(name + ".part", "wb") as f:
            f.write(data)
        os.replace(name + ".part", name)

    def read_query(conn):
        data = b""
        while b"\n" not in data and len(data) < MAX_QUERY:
            chunk = conn.recv(MAX_QUERY - len(data))
            if not chunk:
                break
            data += chunk
        return data

    def send_flood(conn, size):
        sent = 0
        while sent < size:
            block = pattern(min(65536, size - sent))
            conn.sendall(block)
            sent += len(block)

    def hold(conn):
        while conn.recv(4096):
            pass

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            conn = self.request
            number = next_number()
            rule = rules[min(number, len(rules)) - 1]
            try:
                log_query(number, read_query(conn))
                if "reply" in rule:
                    conn.sendall(rule["reply"].encode("latin-1"))
                for i, chunk in enumerate(rule.get("chunks", [])):
                    if i:
                        time.sleep(rule.get("chunk_delay", 0.05))
                    conn.sendall(chunk.encode("latin-1"))
                if "flood" in rule:
                    send_flood(conn, int(rule["flood"]))
                if rule.get("hold"):
                    hold(conn)
            except OSError:
                pass
            finally:
                try:
                    conn.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    server = Server(("127.0.0.1", 0), Handler)
    print("LISTENING %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
