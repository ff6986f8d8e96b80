#!/usr/bin/python3
"""A real FTP server for tests: pyftpdlib on 127.0.0.1 with one account.

    ftp_server.py --root FOLDER --user NAME --password SECRET [--idle-timeout SECONDS]
                  [--behaviour BEHAVIOUR] [--log FILE]

The server binds a port of the system's choosing and prints "LISTENING <port>" once it
listens. The account may read, write, create, rename and delete anything under FOLDER, which
is its login folder. Control and passive data connections stay on the loopback address. A
client that sends no command for --idle-timeout seconds (300 by default) is told
"421 Control connection timed out." and disconnected. The server runs until it is terminated
and prints only warnings, so that an unread output pipe never blocks it.

--behaviour makes it misbehave as hosting servers do:
  refuse-rnto       RNTO is answered "553 Rename refused." and renames nothing
  rnto-451-once     the first RNTO is answered "451 Local error in processing." and renames nothing
  no-replace        RNTO refuses a target that exists with "553 File exists."
  no-replace-451    as no-replace; of the renames to a free name, the second is answered
                    "451 Local error in processing." and renames nothing
  no-replace-stall  as no-replace; of the renames to a free name, the second is never answered
  no-replace-drop   as no-replace; of the renames to a free name, the second closes the
                    connection unanswered
  endless-rename    RNFR is answered with a "350-" line that never ends, two bytes a second;
                    nothing more is read on that connection
  no-rename         the account may not rename: RNFR is refused ("550 Not enough privileges.")
  stall-list        listings (LIST, MLSD, NLST) are never answered
  stall-sub-list    listings of folders other than the login folder are never answered
  die-mid-upload    the server ends, as if killed, once an upload has brought 100000 bytes; what
                    arrived stays in the file
--log writes every command line received (PASS excepted) in hexadecimal, one a line.
"""
import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

BEHAVIOURS = ("refuse-rnto", "rnto-451-once", "no-replace", "no-replace-451", "no-replace-stall",
              "no-replace-drop", "endless-rename", "no-rename", "stall-list", "stall-sub-list",
              "die-mid-upload")
DIE_AFTER_BYTES = 100000


class Script:
    """What the running server was told to do, and what it counted so far."""
    behaviour = None
    log = None
    renames = 0
    free_renames = 0

    @classmethod
    def note(cls, line):
        if cls.log is None or line.upper().startswith("PASS"):
            return
        cls.log.write(line.encode("utf-8", "replace").hex().encode() + b"\n")
        cls.log.flush()


class DyingDTPHandler(DTPHandler):
    def handle_read(self):
        super().handle_read()
        if self.receive and self.tot_bytes_received >= DIE_AFTER_BYTES:
            self.file_obj.flush()
            os._exit(0)

    # pyftpdlib reads through this alias of its own handle_read.
    handle_read_event = handle_read


class Handler(FTPHandler):
    endless = False

    def found_terminator(self):
        # pyftpdlib resets the idle timer on every command, but a timer it reset fires only
        # when something else wakes its loop: a client that is silent after a command would
        # never be timed out. A new timer for each command fires on time.
        idler, self._idler = self._idler, None
        if idler is not None and not idler.cancelled:
            idler.cancel()
        super().found_terminator()
        if (self._idler is None and self.timeout and self.connected and not self._closed
                and self.data_channel is None):
            self._idler = self.ioloop.call_later(self.timeout, self.handle_timeout,
                                                 _errback=self.handle_error)

    def pre_process_command(self, line, cmd, arg):
        Script.note(line)
        if self.endless:
            return
        super().pre_process_command(line, cmd, arg)

    def ftp_RNFR(self, path):
        if Script.behaviour != "endless-rename":
            return super().ftp_RNFR(path)
        self.endless = True
        self.trickle("350-Still looking for the file.\r\n", 0)

    def trickle(self, text, at):
        if not self.connected or self._closed:
            return
        self.push((text * 2)[at:at + 2])
        self.ioloop.call_later(1, self.trickle, text, (at + 2) % len(text), _errback=self.handle_error)

    def ftp_RNTO(self, path):
        if not self._rnfr:
            return super().ftp_RNTO(path)
        behaviour = Script.behaviour
        Script.renames += 1
        if behaviour == "refuse-rnto" or (behaviour == "rnto-451-once" and Script.renames == 1):
            self._rnfr = None
            self.respond("553 Rename refused." if behaviour == "refuse-rnto"
                         else "451 Local error in processing.")
            return
        if behaviour and behaviour.startswith("no-replace"):
            if self.fs.lexists(path):
                self._rnfr = None
                self.respond("553 File exists.")
                return
            Script.free_renames += 1
            if Script.free_renames == 2 and behaviour != "no-replace":
                self._rnfr = None
                if behaviour == "no-replace-451":
                    self.respond("451 Local error in processing.")
                elif behaviour == "no-replace-drop":
                    self.close()
                return
        return super().ftp_RNTO(path)

    def listing_stalls(self, path):
        if Script.behaviour == "stall-sub-list":
            return self.fs.realpath(path) != self.fs.realpath(self.fs.root)
        return Script.behaviour == "stall-list"

    def ftp_LIST(self, path):
        if not self.listing_stalls(path):
            return super().ftp_LIST(path)

    def ftp_MLSD(self, path):
        if not self.listing_stalls(path):
            return super().ftp_MLSD(path)

    def ftp_NLST(self, path):
        if not self.listing_stalls(path):
            return super().ftp_NLST(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--idle-timeout", type=float, default=300)
    parser.add_argument("--behaviour", choices=BEHAVIOURS)
    parser.add_argument("--log")
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    Script.behaviour = args.behaviour
    Script.log = open(args.log, "ab") if args.log else None

    authorizer = DummyAuthorizer()
    rights = "elradmwMT" if args.behaviour == "no-rename" else "elradfmwMT"
    authorizer.add_user(args.user, args.password, args.root, perm=rights)

    Handler.authorizer = authorizer
    Handler.banner = "Test FTP server ready."
    Handler.permit_foreign_addresses = False
    Handler.timeout = args.idle_timeout
    # Refused logins are answered at once; tests try several in a row.
    Handler.auth_failed_timeout = 0.01
    if args.behaviour == "die-mid-upload":
        Handler.dtp_handler = DyingDTPHandler

    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print("LISTENING %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
