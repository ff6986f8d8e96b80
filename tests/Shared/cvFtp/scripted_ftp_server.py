#!/usr/bin/python3
"""A scripted FTP server for the replies a friendly server never sends.

    scripted_ftp_server.py --mode MODE [--log FILE] [--received FILE]

The server binds a port of the system's choosing and prints "LISTENING <port>" once it listens.

Modes:
  hostile        the login folder lists names that try to leave their folder and names that
                 need escaping; every file holds "evil"
  drop-download  RETR of big.bin sends 300000 of its 1000000 bytes, then drops both connections
  drop-upload    STOR drops both connections after 100000 bytes
  no-passive     EPSV and PASV are refused; active mode (EPRT, PORT) works
  list-unix      no MLSD and no UTF8: LIST answers UNIX lines, names in Windows-1252; "LIST -a"
                 adds the folder itself, its parent and a dot file
  list-dos       no FEAT at all: LIST answers DOS lines and refuses options such as "-a"
  hang-up        after each listing says "421 Timeout." and closes the connection, as a server
                 does whose idle time-out has passed
  silent         accepts connections and never says a word
  no-replace     RNTO refuses a target that exists ("553 File exists."), as servers do that will
                 not rename over a file
  lose-upload    the first STOR is answered "226" but its file is not kept, as where a server's
                 clean-up took it at once
  trickle-list   listings come at two bytes a second
  slow-upload    STOR takes its data at about 200 KB a second, with a small receive buffer, and
                 --received keeps the number of bytes the running upload has brought so far

Every mode but silent keeps a small in-memory folder tree: small.txt and big.bin in the login
folder "/". --log writes every command line received (PASS excepted) in hexadecimal, one a line.
"""
import argparse
import os
import socket
import socketserver
import threading
import time

BIG = bytes(i % 251 for i in range(1000000))

HOSTILE_ROOT = [
    b"type=cdir; .",
    b"type=pdir; ..",
    b"type=file;size=4; good.txt",
    b"type=file;size=4; ../escape.txt",
    b"type=file;size=4; sub/evil.txt",
    b"type=file;size=4; back\\slash.txt",
    b"type=file;size=4; ..",
    b"type=dir; ../up",
    b'type=file;size=4; quo"te<&>.txt',
    b"type=dir; nested",
]
HOSTILE_NESTED = [b"type=file;size=4; inner.txt"]

UNIX_ROOT = [
    b"total 12",
    b"drwxr-xr-x   2 owner group      4096 Jan 31 12:00 docs",
    b"-rw-r--r--   1 owner group       120 Jan 31  2023 index.htm",
    b"-rw-r--r--   1 owner group         5 Feb  1 09:15 name with  spaces.txt",
    b"lrwxrwxrwx   1 owner group        10 Feb  1 09:15 link.htm -> index.htm",
    b"-rw-r--r--   1 owner group         3 Feb  1 09:15 caf\xe9.txt",
    b"drwxr-xr-x   2 owner group      4096 Jan 31 12:00 .hidden",
]

UNIX_ALL = [
    b"drwxr-xr-x   3 owner group      4096 Jan 31 12:00 .",
    b"drwxr-xr-x   9 owner group      4096 Jan 31 12:00 ..",
    b"-rw-r--r--   1 owner group        17 Jan 31 12:00 .htaccess",
]

DOS_ROOT = [
    b"01-31-24  12:00PM       <DIR>          docs",
    b"01-31-24  12:00PM                  120 index.htm",
    b"02-01-2024  09:15AM                5 name with spaces.txt",
]


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, mode, log_path, received_path=None):
        super().__init__(("127.0.0.1", 0), Session)
        self.mode = mode
        self.received_path = received_path
        self.lock = threading.Lock()
        self.files = {"/small.txt": b"small file\n", "/big.bin": BIG}
        self.dirs = {"/"}
        self.log_file = open(log_path, "ab") if log_path else None

    def note_received(self, count):
        if self.received_path:
            with open(self.received_path + ".part", "w") as f:
                f.write(str(count))
            os.replace(self.received_path + ".part", self.received_path)

    def log(self, line):
        if self.log_file is None or line.upper().startswith(b"PASS"):
            return
        with self.lock:
            self.log_file.write(line.hex().encode() + b"\n")
            self.log_file.flush()


class Session(socketserver.StreamRequestHandler):
    def handle(self):
        self.mode = self.server.mode
        if self.mode == "silent":
            while self.request.recv(4096):
                pass
            return
        self.cwd = "/"
        self.listener = None
        self.active = None
        self.rename_from = None
        self.reply("220 Scripted server ready.")
        while True:
            line = self.rfile.readline()
            if not line:
                return
            line = line.rstrip(b"\r\n")
            self.server.log(line)
            verb, _, arg = line.partition(b" ")
            handler = getattr(self, "do_" + verb.decode("ascii", "replace").upper(), None)
            if handler is None:
                self.reply("502 Command not implemented.")
            elif handler(arg) == "close":
                self.request.close()
                return

    # ---- helpers ----

    def reply(self, text):
        self.wfile.write(text.encode("latin-1") + b"\r\n")

    def path(self, arg):
        name = arg.decode("latin-1")
        if name.startswith("/"):
            return name.rstrip("/") or "/"
        return (self.cwd.rstrip("/") + "/" + name).rstrip("/") or "/"

    def open_data(self):
        if self.listener is not None:
            self.listener.settimeout(60)
            connection, _ = self.listener.accept()
            self.listener.close()
            self.listener = None
            return connection
        if self.active is not None:
            connection = socket.create_connection(self.active, timeout=60)
            self.active = None
            return connection
        return None

    def listen(self):
        if self.listener is not None:
            self.listener.close()
        self.listener = socket.socket()
        if self.mode == "slow-upload":
            # The data connection holds little here, so that what the client sees taken has
            # arrived.
            self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        return self.listener.getsockname()[1]

    def listing(self, options=b""):
        if self.mode == "hostile":
            return {"/": HOSTILE_ROOT, "/nested": HOSTILE_NESTED}.get(self.cwd, [])
        if self.mode == "list-unix":
            if self.cwd != "/":
                return []
            return UNIX_ALL + UNIX_ROOT if b"a" in options else UNIX_ROOT
        if self.mode == "list-dos":
            return DOS_ROOT if self.cwd == "/" else []
        prefix = self.cwd.rstrip("/") + "/"
        lines = []
        with self.server.lock:
            for name, data in sorted(self.server.files.items()):
                if name.startswith(prefix) and "/" not in name[len(prefix):]:
                    lines.append(b"type=file;size=%d; " % len(data) + name[len(prefix):].encode("latin-1"))
            for name in sorted(self.server.dirs):
                if name != "/" and name.startswith(prefix) and "/" not in name[len(prefix):]:
                    lines.append(b"type=dir; " + name[len(prefix):].encode("latin-1"))
        return lines

    def send_listing(self, options=b""):
        data = self.open_data()
        if data is None:
            self.reply("425 Use PORT or PASV first.")
            return
        self.reply("150 Here comes the listing.")
        text = b"".join(line + b"\r\n" for line in self.listing(options))
        try:
            if self.mode == "trickle-list":
                for i in range(0, len(text), 2):
                    data.sendall(text[i:i + 2])
                    time.sleep(1)
            else:
                data.sendall(text)
        except OSError:
            return "close"
        data.close()
        self.reply("226 Listing sent.")
        if self.mode == "hang-up":
            self.reply("421 Timeout.")
            return "close"

    # ---- commands ----

    def do_USER(self, arg):
        self.reply("331 Password required.")

    def do_PASS(self, arg):
        self.reply("230 Logged in.")

    def do_SYST(self, arg):
        self.reply("215 UNIX Type: L8")

    def do_PWD(self, arg):
        self.reply('257 "%s" is the current folder.' % self.cwd)

    def do_FEAT(self, arg):
        if self.mode == "list-dos":
            self.reply("500 Unknown command.")
        elif self.mode == "list-unix":
            self.reply("211-Features:\r\n SIZE\r\n211 End")
        else:
            self.reply("211-Features:\r\n MLST type*;size*;\r\n UTF8\r\n SIZE\r\n EPSV\r\n211 End")

    def do_OPTS(self, arg):
        self.reply("200 OK.")

    def do_TYPE(self, arg):
        self.reply("200 Type set.")

    def do_NOOP(self, arg):
        self.reply("200 OK.")

    def do_CWD(self, arg):
        target = self.path(arg)
        if self.mode == "hostile":
            known = target in ("/", "/nested")
        else:
            known = self.mode in ("list-unix", "list-dos") or target in self.server.dirs
        if known:
            self.cwd = target
            self.reply('250 "%s" is the current folder.' % target)
        else:
            self.reply("550 No such folder.")

    def do_EPSV(self, arg):
        if self.mode == "no-passive":
            self.reply("502 Passive mode is switched off.")
            return
        self.reply("229 Entering Extended Passive Mode (|||%d|)" % self.listen())

    def do_PASV(self, arg):
        if self.mode == "no-passive":
            self.reply("502 Passive mode is switched off.")
            return
        port = self.listen()
        self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port // 256, port % 256))

    def do_EPRT(self, arg):
        parts = arg.decode("ascii").split(arg.decode("ascii")[0])
        self.active = (parts[2], int(parts[3]))
        self.reply("200 EPRT command successful.")

    def do_PORT(self, arg):
        numbers = [int(n) for n in arg.decode("ascii").split(",")]
        self.active = (".".join(str(n) for n in numbers[:4]), numbers[4] * 256 + numbers[5])
        self.reply("200 PORT command successful.")

    def do_MLSD(self, arg):
        return self.send_listing()

    def do_LIST(self, arg):
        if arg.startswith(b"-") and self.mode == "list-dos":
            self.reply("501 Options are not supported.")
            return
        return self.send_listing(arg[1:] if arg.startswith(b"-") else b"")

    def do_SIZE(self, arg):
        data = self.file_data(arg)
        if data is None:
            self.reply("550 No such file.")
        else:
            self.reply("213 %d" % len(data))

    def file_data(self, arg):
        if self.mode == "hostile":
            return b"evil"
        with self.server.lock:
            return self.server.files.get(self.path(arg))

    def do_RETR(self, arg):
        content = self.file_data(arg)
        if content is None:
            self.reply("550 No such file.")
            return
        data = self.open_data()
        self.reply("150 Opening BINARY mode data connection (%d bytes)." % len(content))
        if self.mode == "drop-download" and self.path(arg) == "/big.bin":
            data.sendall(content[:300000])
            data.close()
            return "close"
        data.sendall(content)
        data.close()
        self.reply("226 Transfer complete.")

    def do_STOR(self, arg):
        data = self.open_data()
        self.reply("150 Ok to send data.")
        received = bytearray()
        while True:
            chunk = data.recv(4096 if self.mode == "slow-upload" else 65536)
            if not chunk:
                break
            received += chunk
            if self.mode == "slow-upload":
                self.server.note_received(len(received))
                time.sleep(0.02)
            if self.mode == "drop-upload" and len(received) >= 100000:
                data.close()
                return "close"
        data.close()
        with self.server.lock:
            if self.mode == "lose-upload" and not getattr(self.server, "lost", False):
                self.server.lost = True
            else:
                self.server.files[self.path(arg)] = bytes(received)
        self.reply("226 Transfer complete.")

    def do_MKD(self, arg):
        with self.server.lock:
            self.server.dirs.add(self.path(arg))
        self.reply('257 "%s" created.' % self.path(arg))

    def do_DELE(self, arg):
        if self.mode == "hostile":
            self.reply("250 Deleted.")
            return
        with self.server.lock:
            found = self.server.files.pop(self.path(arg), None) is not None
        self.reply("250 Deleted." if found else "550 No such file.")

    def do_RNFR(self, arg):
        with self.server.lock:
            found = self.path(arg) in self.server.files
        if not found:
            self.reply("550 No such file.")
            return
        self.rename_from = self.path(arg)
        self.reply("350 Ready for RNTO.")

    def do_RNTO(self, arg):
        source, self.rename_from = self.rename_from, None
        if source is None:
            self.reply("503 RNFR first.")
            return
        target = self.path(arg)
        with self.server.lock:
            if self.mode == "no-replace" and target in self.server.files:
                self.reply("553 File exists.")
                return
            self.server.files[target] = self.server.files.pop(source)
        self.reply("250 Renamed.")

    def do_QUIT(self, arg):
        self.reply("221 Goodbye.")
        return "close"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", required=True)
    parser.add_argument("--log")
    parser.add_argument("--received")
    args = parser.parse_args()
    server = Server(args.mode, args.log, args.received)
    print("LISTENING %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
