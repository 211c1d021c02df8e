#pragma once
// A real FTP server for the transfer tests and benchmark: Debian's pyftpdlib on a free loopback port,
// user "elrwf" on a temporary root with www/<folder>; with TLS (the default) it takes no
// login without TLS and shows a certificate of its own for localhost, 127.0.0.1 and "ftp".
#include "platform/db/Database.h"
#include "branches/Transfer.h"
#include "platform/ftp/Ftp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class FtpServer {
public:
    static constexpr const char* kPython = "/usr/bin/python3";
    static constexpr const char* kUser = "elrwf";

    // pyftpdlib (and pyOpenSSL for TLS) at hand.
    static bool Available(bool tls = true) {
        QProcess p;
        p.start(kPython, {"-c", tls ? "import pyftpdlib, OpenSSL" : "import pyftpdlib"});
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    explicit FtpServer(const QString& password, bool tls = true) {
        QDir().mkpath(root() + "/www");
        QFile script(dir_.filePath("server.py"));
        if (!script.open(QIODevice::WriteOnly)) return;
        script.write(kScript);
        script.close();
        QStringList args{script.fileName(), root(), password};
        if (tls) args << dir_.filePath("cert.pem");
        // Its log is not read: a full pipe would stop the server.
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(kPython, args);
        if (!server_.waitForStarted(20000)) return;
        while (!server_.canReadLine() && server_.waitForReadyRead(20000)) {
        }
        port_ = server_.readLine().trimmed().toInt();
    }
    ~FtpServer() { stop(); }

    void stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished(10000);
    }
    int port() const { return port_; }
    QString root() const { return dir_.path() + "/root"; }
    QString www(const QString& folder) const { return root() + "/www/" + folder; }
    QString certificate() const { return dir_.filePath("cert.pem"); }
    // move<N>.txt in www/<folder> vouching for car<N>.mdb and lib<N>.mdb as they lie there
    // (a missing one as empty).
    void vouch(const QString& folder, const QString& n = "2") const {
        std::vector<branches::Vouched> pair;
        for (const QString base : {"car", "lib"}) {
            const QString name = base + n + ".mdb";
            pair.push_back(branches::Fingerprint(name, www(folder) + "/" + name)
                               .value_or(branches::Vouched{name, 0, QByteArray(64, '0')}));
        }
        QFile f(www(folder) + "/move" + n + ".txt");
        if (f.open(QIODevice::WriteOnly)) f.write(branches::StampBytes(pair, QDateTime::currentDateTime()));
    }
    // A client's way to this server at 127.0.0.1, trusting its certificate.
    ftp::Endpoint endpoint(const QString& password) const {
        return {.host = "127.0.0.1", .port = port_, .user = kUser, .password = password, .caFile = certificate()};
    }

private:
    static constexpr const char* kScript = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.getLogger('pyftpdlib').addHandler(logging.NullHandler())
logging.getLogger('pyftpdlib').propagate = False
root, password = sys.argv[1], sys.argv[2]
handler = FTPHandler
if len(sys.argv) > 3:
    from OpenSSL import crypto
    from pyftpdlib.handlers import TLS_FTPHandler
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = 'localhost'
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([crypto.X509Extension(b'subjectAltName', False, b'DNS:localhost,DNS:ftp,IP:127.0.0.1'),
                         crypto.X509Extension(b'basicConstraints', True, b'CA:TRUE')])
    cert.sign(key, 'sha256')
    with open(sys.argv[3], 'wb') as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(sys.argv[3] + '.key', 'wb') as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    from pyftpdlib.handlers import TLS_DTPHandler
    # pyftpdlib drops a data connection that shakes hands before its command comes, as
    # libcurl's does: one that is shaking hands is kept readable.
    class DTP(TLS_DTPHandler):
        def readable(self):
            return self._ssl_accepting or super().readable()
    handler = TLS_FTPHandler
    handler.dtp_handler = DTP
    handler.certfile = sys.argv[3]
    handler.keyfile = sys.argv[3] + '.key'
    # pyftpdlib loses the end of an upload on a data connection whose session was resumed,
    # or whose client closes over an unread TLS 1.3 session ticket: every data connection
    # shakes hands in full, in TLS 1.2.
    from OpenSSL import SSL
    handler.ssl_options = handler.ssl_options | SSL.OP_NO_TICKET | SSL.OP_NO_TLSv1_3
    handler.get_ssl_context().set_session_cache_mode(SSL.SESS_CACHE_OFF)
    handler.tls_control_required = True
    handler.tls_data_required = True
authorizer = DummyAuthorizer()
authorizer.add_user('elrwf', password, root, perm='elradfmwMT')
handler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};

// The mark a test database carries, in a table of its own: which copy it is.
inline QString MarkOf(const QString& path) {
    auto c = db::Connection::open(path);
    return c->hasTable("标记") ? c->scalar("SELECT 值 FROM 标记").toString() : QString();
}
inline void SetMark(const QString& path, const QString& value) {
    auto c = db::Connection::open(path);
    c->exec("CREATE TABLE IF NOT EXISTS 标记 (值 TEXT)");
    c->exec("DELETE FROM 标记");
    c->exec("INSERT INTO 标记 VALUES (?)", {value});
}
