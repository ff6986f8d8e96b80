#!/usr/bin/python3
"""A real vsftpd (Debian's /usr/sbin/vsftpd) for tests, on 127.0.0.1 with one account.

    vsftpd_server.py --root FOLDER --password SECRET [--idle-timeout SECONDS]
                     [--file-size-limit BYTES]

The server binds a port of the system's choosing and prints "LISTENING <port>" once it
listens. The account is vsftpd's anonymous one ("anonymous" or "ftp") and takes only
SECRET as its password; it may read, write, create, rename and delete anything under FOLDER,
which is its login folder. vsftpd's own defaults hold otherwise: no MLSD, no UTF8 feature,
LIST leaves out names beginning with "." unless asked with "-a", and a client that sends no
command for --idle-timeout seconds (300 by default) is told "421 Timeout." and disconnected.
With --file-size-limit the sessions cannot write a file past that many bytes, as on a full disk:
an upload that grows past it fails with vsftpd's "451 Failure writing to local file.".

vsftpd cannot bind port 0 and say which port it got, and a port picked beforehand and handed
to it may be taken by another test in between, where a readiness check on that port would
then meet the other test's server. So this script owns the listening socket itself and hands
every connection it accepts to a vsftpd started for that connection in inetd mode (the
connection as its standard input and output), which is how inetd and systemd socket
activation run it. Passive data ports are bound by vsftpd itself.

vsftpd runs as the user who started this script, without chroot, so that the tests' files,
made by that user, can be changed over FTP; it only ever listens on loopback for one test.
The sessions end with this script.
"""
import argparse
import ctypes
import os
import resource
import signal
import socket
import subprocess
import sys
import tempfile

VSFTPD = "/usr/sbin/vsftpd"
PR_SET_PDEATHSIG = 1

CONFIG = """\
listen=NO
listen_ipv6=NO
run_as_launching_user=YES
anonymous_enable=YES
local_enable=NO
secure_email_list_enable=YES
email_password_file={passwords}
anon_root={root}
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
secure_chroot_dir={empty}
seccomp_sandbox=NO
idle_session_timeout={idle}
ftpd_banner=Test vsftpd ready.
xferlog_enable=NO
"""


def die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def session_setup(file_size_limit):
    def setup():
        die_with_parent()
        if file_size_limit is not None:
            # A write past the limit fails (SIGXFSZ ignored) instead of killing the session.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    return setup


def write_config(folder, args):
    empty = os.path.join(folder, "empty")
    os.mkdir(empty)
    passwords = os.path.join(folder, "passwords")
    with open(passwords, "w") as file:
        file.write(args.password + "\n")
    config = os.path.join(folder, "vsftpd.conf")
    with open(config, "w") as file:
        file.write(CONFIG.format(passwords=passwords, root=os.path.abspath(args.root), empty=empty,
                                 idle=args.idle_timeout))
    return config


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--idle-timeout", type=int, default=300)
    parser.add_argument("--file-size-limit", type=int)
    args = parser.parse_args()
    if any(c in args.password for c in "\r\n") or any(c in args.root for c in "\r\n"):
        sys.exit("vsftpd_server.py: the password and the folder must be one line each")

    sessions = []

    def end(signum, frame):
        for session in sessions:
            if session.poll() is None:
                session.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)

    with tempfile.TemporaryDirectory(prefix="vsftpd-") as folder:
        config = write_config(folder, args)
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        print("LISTENING %d" % listener.getsockname()[1], flush=True)
        while True:
            connection, _ = listener.accept()
            sessions[:] = [session for session in sessions if session.poll() is None]
            sessions.append(subprocess.Popen([VSFTPD, config], stdin=connection, stdout=connection,
                                             preexec_fn=session_setup(args.file_size_limit)))
            connection.close()


if __name__ == "__main__":
    main()
