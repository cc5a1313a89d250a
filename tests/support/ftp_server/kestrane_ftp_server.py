"""An FTP server for the tests, on loopback with an ephemeral port.

Prints "PORT <n>" on standard output once it listens, then serves until it is
killed. Run with /usr/bin/python3 (python3-pyftpdlib, python3-openssl).
"""
import argparse
import logging
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder served as the account's root")
    parser.add_argument("--user", default="circo")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--log", help="file that receives each command line as received")
    parser.add_argument("--case-insensitive", action="store_true",
                        help="resolve names without regard to case, as Windows servers do")
    parser.add_argument("--refuse", action="append", default=[],
                        help="answer 550 to this command (MKD, STOR, RETR, CWD, MLSD...)")
    parser.add_argument("--drop-after", type=int, default=0,
                        help="close the control and data connections after this many bytes of a transfer")
    parser.add_argument("--abort-after", type=int, default=0,
                        help="close the data connection after this many bytes of a transfer, answering 426")
    parser.add_argument("--rate", type=int, default=0, help="limit transfers to this many bytes a second")
    parser.add_argument("--mute", action="store_true", help="accept connections and never answer")
    parser.add_argument("--no-rename-over", action="store_true",
                        help="answer 550 to RNTO when a file of the new name exists, as some servers do")
    parser.add_argument("--size", type=int, default=-1, help="answer SIZE with this number of bytes, whatever the file")
    parser.add_argument("--stall-quit", type=float, default=0,
                        help="answer QUIT only after this many seconds, unless the client has closed meanwhile")
    parser.add_argument("--idle-timeout", type=float, default=0,
                        help="close a control connection left without a command this many seconds, answering 421")
    parser.add_argument("--hostile-listing", action="store_true",
                        help="add folders named to reach outside (\"..\", \"../x\", \"/etc\", \"a/b\", 65 x) "
                             "or with control characters to every machine listing")
    parser.add_argument("--tls", choices=["none", "offer", "require"], default="none")
    parser.add_argument("--cert-dir", help="folder where a self-signed certificate is made (ca.pem)")
    parser.add_argument("--parent-pid", type=int, default=0,
                        help="exit as soon as the process of this number is no longer this one's parent")
    return parser.parse_args()


def exit_with_parent(parent_pid):
    """Ends the server once the process that started it has ended, killed or
    crashed included, so that a test never leaves its server behind."""
    def watch():
        while os.getppid() == parent_pid:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


class NameOrderFS(AbstractedFS):
    """Listings in name order, whatever order the file system keeps."""

    def listdir(self, path):
        return sorted(super().listdir(path))


class CaseInsensitiveFS(NameOrderFS):
    """Each path component that does not exist as spelled is looked up in any case."""

    def ftp2fs(self, ftppath):
        exact = super().ftp2fs(ftppath)
        relative = os.path.relpath(exact, self.root)
        if relative == os.curdir:
            return exact
        current = self.root
        for part in relative.split(os.sep):
            candidate = os.path.join(current, part)
            if not os.path.lexists(candidate) and os.path.isdir(current):
                for entry in os.listdir(current):
                    if entry.lower() == part.lower():
                        candidate = os.path.join(current, entry)
                        break
            current = candidate
        return current


HOSTILE_NAMES = ["..", "../x", "/etc", "a/b", "a\\b", "C:", "x" * 65, "tab\tname", "bell\x07", "del\x7f", "nel\x85",
                 "*", "?", "-rf", "2005\u202e6002", "\u2066isolate", "line\u2028break", "paragraph\u2029break"]


def make_hostile_fs(base):
    """Every machine listing also names folders that would reach outside, hold control characters, turn the
    display around, or read as wildcards or options."""

    class HostileFS(base):
        def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
            for name in HOSTILE_NAMES:
                yield ("type=dir;perm=el; %s\r\n" % name).encode("utf8")
            yield from super().format_mlsx(basedir, listing, perms, facts, ignore_err)

    return HostileFS


def make_certificate(folder):
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "localhost"
    cert.set_serial_number(int(time.time()))
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"DNS:localhost,IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    cert_pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
    with open(os.path.join(folder, "ca.pem"), "wb") as out:
        out.write(cert_pem)
    server_pem = os.path.join(folder, "server.pem")
    with open(server_pem, "wb") as out:
        out.write(cert_pem + crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return server_pem


def make_dtp_class(base, options):
    """A data channel that can be slowed down or cut off after some bytes, with its control connection or
    with a 426 answer on it."""

    class TestDTP(base):
        def readable(self):
            # pyftpdlib takes a data channel that is readable before its
            # command as a dropped client, which closes every TLS data
            # channel whose client starts the handshake at once.
            if not self.receive and not self._initialized:
                return bool(getattr(self, "_ssl_accepting", False) or getattr(self, "_ssl_want_read", False))
            return super().readable()

        def _count(self, size):
            self.cmd_channel.transferred_bytes += size
            if options.rate:
                time.sleep(size / options.rate)
            if options.drop_after and self.cmd_channel.transferred_bytes >= options.drop_after:
                self.cmd_channel.log_line("<dropped>")
                self.cmd_channel.close()
                self.close()
                return False
            if options.abort_after and self.cmd_channel.transferred_bytes >= options.abort_after:
                self.cmd_channel.log_line("<aborted>")
                self._resp = ("426 Transfer aborted by the test.", logging.debug)
                self.close()
                return False
            return True

        def send(self, data):
            if options.rate:
                data = data[:max(1, options.rate // 20)]
            sent = super().send(data)
            self._count(sent)
            return sent

        def recv(self, size):
            if options.rate:
                size = min(size, max(1, options.rate // 20))
            chunk = super().recv(size)
            self._count(len(chunk))
            return chunk

    if options.rate:
        TestDTP.ac_out_buffer_size = max(1, options.rate // 20)
    return TestDTP


def make_handler_class(options):
    if options.tls == "none":
        handler_base, dtp_base = FTPHandler, DTPHandler
    else:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        handler_base, dtp_base = TLS_FTPHandler, TLS_DTPHandler
    refused = {command.upper() for command in options.refuse}
    log = open(options.log, "a", buffering=1) if options.log else None

    class TestHandler(handler_base):
        transferred_bytes = 0
        disconnect_told = False

        def log_line(self, line):
            if log:
                log.write(line + "\n")

        def pre_process_command(self, line, cmd, arg):
            self.log_line(line)
            if cmd in refused:
                self.respond("550 Refused by the test.")
                return
            if cmd == "RNTO" and options.no_rename_over and os.path.lexists(self.fs.ftp2fs(self.fs.ftpnorm(arg))):
                self.respond("550 A file of that name exists.")
                return
            if cmd == "SIZE" and options.size >= 0:
                self.respond("213 %d" % options.size)
                return
            if cmd == "QUIT" and options.stall_quit:
                self.call_later(options.stall_quit, self.answer_quit)
                return
            super().pre_process_command(line, cmd, arg)

        def answer_quit(self):
            self.log_line("<quit answered>")
            self.ftp_QUIT("")
            if self._closed:
                # Closed from a scheduled call, the connection's end would
                # only be told at the server's next event.
                self.on_disconnect()

        def on_disconnect(self):
            if not self.disconnect_told:
                self.disconnect_told = True
                self.log_line("<disconnected>")

        def handle_timeout(self):
            self.log_line("<idle timeout>")
            super().handle_timeout()

    TestHandler.authorizer = DummyAuthorizer()
    TestHandler.authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    TestHandler.dtp_handler = make_dtp_class(dtp_base, options)
    TestHandler.use_sendfile = False
    TestHandler.banner = "Kestrane test server ready."
    TestHandler.abstracted_fs = NameOrderFS
    TestHandler.auth_failed_timeout = 0.1
    if options.idle_timeout:
        TestHandler.timeout = options.idle_timeout
    if options.case_insensitive:
        TestHandler.abstracted_fs = CaseInsensitiveFS
    if options.hostile_listing:
        TestHandler.abstracted_fs = make_hostile_fs(TestHandler.abstracted_fs)
    if options.tls != "none":
        TestHandler.certfile = make_certificate(options.cert_dir)
        TestHandler.tls_control_required = options.tls == "require"
        TestHandler.tls_data_required = options.tls == "require"
    return TestHandler


def serve_mute():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)


def main():
    options = parse_arguments()
    if options.parent_pid:
        exit_with_parent(options.parent_pid)
    if options.mute:
        serve_mute()
        return
    server = FTPServer(("127.0.0.1", 0), make_handler_class(options))
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    logging.basicConfig(level=logging.ERROR)
    main()
