#!/usr/bin/python3
"""A real FTP server for tests: pyftpdlib on 127.0.0.1 with one account.

    ftp_server.py --root FOLDER --user NAME --password SECRET [--idle-timeout SECONDS]

The server binds a port of the system's choosing and prints "LISTENING <port>" once it
listens. The account may read, write, create, rename and delete anything under FOLDER, which
is its login folder. Control and passive data connections stay on the loopback address. A
client that sends no command for --idle-timeout seconds (300 by default) is told
"421 Control connection timed out." and disconnected. The server runs until it is terminated
and prints only warnings, so that an unread output pipe never blocks it.
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--idle-timeout", type=float, default=300)
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    class Handler(FTPHandler):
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

    Handler.authorizer = authorizer
    Handler.banner = "Test FTP server ready."
    Handler.permit_foreign_addresses = False
    Handler.timeout = args.idle_timeout
    # Refused logins are answered at once; tests try several in a row.
    Handler.auth_failed_timeout = 0.01

    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print("LISTENING %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
