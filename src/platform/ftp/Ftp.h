#pragma once
// FTP over libcurl: one connection kept between the calls, passive (EPSV, then PASV),
// binary, every transfer in exactly the absolute folder named and failing when it
// cannot change into it. Each login requires TLS (explicit AUTH TLS): the login and the
// files go over TLS, the certificate checked against the trusted ones, and a server
// without TLS is refused before the password is sent, unless the endpoint allows plain
// FTP; then such a server gets plain FTP. User and password are options,
// never part of a URL, and no error text carries the password. A failure names the
// file or folder and the server's own reply to it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ftp {

struct Endpoint {
    QString host;  // as typed: only ever the URL's host
    int port = 21;
    QString user, password;
    QString caFile;        // trust store; empty: the system's
    QStringList resolve{};  // "host:port:address" entries that bypass the resolver
    int connectTimeoutS = 20;
    int stallTimeoutS = 60;  // a reply or a transfer stalled this long fails
    bool allowPlain = false;  // a server without TLS gets the password in the clear
};

// A name of one folder or file on the server: not empty, no "/", "\", "..", control characters.
bool PlainName(const QString& name);

class Client {
public:
    explicit Client(Endpoint endpoint);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool login();  // connects and logs in; false when the server cannot be reached or refuses
    // `folder`: the absolute folder as plain names ({"www", "shop"} is /www/shop).
    // Sends the file under a temporary name and renames it over `remoteName` once whole.
    bool store(const QStringList& folder, const QString& localFile, const QString& remoteName);
    // The temporary name that store() sends `remoteName` under.
    static QString UnfinishedName(const QString& remoteName) { return remoteName + QStringLiteral(".uploading"); }
    // Sends the file under `remoteName` itself (replacing a file of that name).
    bool put(const QStringList& folder, const QString& localFile, const QString& remoteName);
    // Renames `from` over `to` in the folder.
    bool rename(const QStringList& folder, const QString& from, const QString& to);
    // Fetches into `localFile` (replaced); on failure the local file is removed.
    bool fetch(const QStringList& folder, const QString& remoteName, const QString& localFile);
    // The names the folder holds; false when it cannot be listed.
    bool list(const QStringList& folder, QStringList& names);
    // What a store of `remoteName` that was cut off left in the folder (its temporary
    // name) removed; true when nothing of it is left.
    bool removeUnfinished(const QStringList& folder, const QString& remoteName);
    void close();
    // Why the last call failed: the file or folder, and the server's reply when it gave one.
    QString lastError() const { return error_; }
    // The last call failed because the server offers no TLS and plain FTP is not allowed.
    bool refusedPlain() const { return refusedPlain_; }
    // The last call failed at the change into its folder.
    bool refusedFolder() const { return refusedFolder_; }

    // Tests: called while a fetch runs, with the bytes written into the local file so far.
    std::function<void(qint64)> onReceived;

private:
    // `what`: the file the call is about, named in the error text.
    bool perform(const QString& url, const QStringList& folder = {}, const QString& what = {});
    // Commands sent with absolute paths before the change into the folder.
    bool command(const QStringList& folder, const QStringList& commands, const QString& what);
    bool fail(const QString& why);
    bool plainPath(const QStringList& folder, const QString& file);
    QString url(const QStringList& folder, const QString& file) const;

    Endpoint endpoint_;
    void* curl_ = nullptr;
    QString error_;
    QByteArray reply_;  // the server's last reply
    qint64 received_ = 0;
    bool refusedPlain_ = false;
    bool refusedFolder_ = false;
};

}  // namespace ftp
