#!/ usr / bin / python3
"""The tests' own SMTP server on 127.0.0.1: STARTTLS with a certificate from an authority
made for the run, a login required, and every message taken kept in a folder as it came.

    smtp_test_server.py FOLDER [--user U --password P] [--refuse ADDRESS]...
                               [--close-on ADDRESS]...

Makes FOLDER/ca.pem (the authority the client must trust) and FOLDER/server.pem, prints
"PORTA <number>" once it listens, and runs until its standard input closes. Each message
taken becomes FOLDER/mensagem-N.json: the envelope's sender and recipients, and the data
as received. A recipient in --refuse is refused at RCPT; a message for a recipient in
--close-on makes the server drop the connection instead of answering its DATA.
"""
import argparse
import asyncio
import json
import os
import socket
import ssl
import subprocess
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def run(*command, cwd):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certificates(folder):
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("openssl", "req", "-x509", *curve, "-keyout", "ca.key", "-out", "ca.pem", "-days",
        "2", "-subj", "/CN=Velorina testes AC", "-addext",
        "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign",
        cwd=folder)
    run("openssl", "req", *curve, "-keyout", "server.key", "-out", "server.csr", "-subj",
        "/CN=localhost", cwd=folder)
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                  "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run("openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext",
        cwd=folder)


class Keeper:
    def __init__(self, folder, refused, close_on):
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.close_on = {a.lower() for a in close_on}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Caixa postal inexistente"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(a.lower() in self.close_on for a in envelope.rcpt_tos):
            server.transport.abort()
            return "421 fechando"
        self.count += 1
        path = os.path.join(self.folder, "mensagem-%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump({"de": envelope.mail_from, "para": envelope.rcpt_tos,
                       "tls": session.ssl is not None,
                       "dados": envelope.original_content.decode("utf-8", "replace")}, out)
        os.replace(path + ".tmp", path)
        return "250 2.0.0 Aceita"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", default="igreja")
    parser.add_argument("--password", default="senha-certa")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--close-on", action="append", default=[])
    args = parser.parse_args()

    make_certificates(args.folder)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(args.folder, "server.pem"),
                            os.path.join(args.folder, "server.key"))

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Keeper(args.folder, args.refuse, args.close_on),
                            hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=True, authenticator=authenticator,
                            auth_required=True, auth_require_tls=True)
    controller.start()
    print("PORTA %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
