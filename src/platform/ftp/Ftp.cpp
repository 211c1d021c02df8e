/*
 * Transfers files over FTP through one libcurl easy handle that the client holds from construction
 * until close(). A public operation checks its names, resets the handle, sets the options for its
 * kind of call and hands over to perform(), which adds the connection, TLS and timeout options and
 * runs the transfer. Resetting clears options but keeps the live connection, so calls can follow
 * one another without a new login. The callbacks move bytes between libcurl and a local file or
 * buffer, and the last reply line is kept to explain a failure through lastError().
 */
#include "platform/ftp/Ftp.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

namespace ftp {
namespace {

// Created as a function-local static in the Client constructor, so libcurl's global setup runs
// once per process and before the first handle is made, even when several threads construct
// clients.
struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

CURL* handle(void* p) { return static_cast<CURL*>(p); }

// Gives libcurl the next piece of the upload. Returning 0 at the end of the file ends the data, so
// a read error must return the abort code instead, or a truncated upload would look finished.
size_t readFile(char* buf, size_t size, size_t n, void* file) {
    const qint64 got = static_cast<QFile*>(file)->read(buf, qint64(size * n));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// What writeFile needs during one fetch. It owns nothing: the pointers lead to fetch()'s local
// file and to members of the client, which outlive the transfer.
struct Fetching {
    QFile* file;
    qint64* received;
    const std::function<void(qint64)>* hook;
};

size_t writeFile(char* buf, size_t size, size_t n, void* p) {
    auto* f = static_cast<Fetching*>(p);
    const qint64 put = f->file->write(buf, qint64(size * n));
    // Any count other than size * n makes libcurl fail the transfer, so a failed write stops the
    // download here.
    if (put < 0) return 0;
    *f->received += put;
    if (*f->hook) (*f->hook)(*f->received);
    return size_t(put);
}

size_t collect(char* buf, size_t size, size_t n, void* bytes) {
    static_cast<QByteArray*>(bytes)->append(buf, qsizetype(size * n));
    return size * n;
}

// The server's replies come in as header lines: the last one is kept.
size_t replyLine(char* buf, size_t size, size_t n, void* reply) {
    *static_cast<QByteArray*>(reply) = QByteArray(buf, qsizetype(size * n)).trimmed();
    // Reporting the whole line as consumed keeps the call going; a smaller number would abort it.
    return size * n;
}

// A refusal (4xx, 5xx) as the last reply is what ended the call; a refusal the client got past
// (a server without TLS, without EPSV) is not.
bool refusal(const QByteArray& line) {
    // "550 No such file" is a refusal, "226 Transfer complete" is not, nor is a line that lacks
    // three leading digits.
    return line.size() >= 3 && (line[0] == '4' || line[0] == '5') && isdigit(uchar(line[1])) && isdigit(uchar(line[2]));
}

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// Owns a libcurl string list. Appending copies the text, so the temporary UTF-8 bytes may go at
// once, but the list itself must outlive the perform() call that uses it.
struct Slist {
    curl_slist* list = nullptr;
    void add(const QString& s) { list = curl_slist_append(list, s.toUtf8().constData()); }
    ~Slist() { curl_slist_free_all(list); }
};

}  // namespace

// Names end up in raw commands such as RNFR and DELE, where a line break would end the command
// early. The ".." test looks anywhere in the name, so "a..b" is refused too.
bool PlainName(const QString& name) {
    if (name.isEmpty() || name == "." || name.contains("..") || name.contains('/') || name.contains('\\')) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

Client::Client(Endpoint endpoint) : endpoint_(std::move(endpoint)) {
    static Global global;
    curl_ = curl_easy_init();
}

Client::~Client() { close(); }

// May be called repeatedly. No later call makes a new handle, so operations on a closed client
// fail.
void Client::close() {
    if (curl_) curl_easy_cleanup(handle(curl_));
    curl_ = nullptr;
}

// Folder {"www", "shop"} with file "a b.txt" gives the path "/%2Fwww/shop/a%20b.txt"; an empty
// folder and file give "/%2F", the root. Encoding part by part keeps characters like "#" or "?"
// inside a name. The result is empty when libcurl rejects a component, which perform() reports as
// a bad server name.
QString Client::url(const QStringList& folder, const QString& file) const {
    // Built by parts; the path's first "/" is encoded, so the folder is absolute, not under the login folder.
    QString path = QStringLiteral("/%2F");
    QStringList parts;
    for (const QString& f : folder) parts << QString::fromLatin1(QUrl::toPercentEncoding(f));
    path += parts.join('/');
    if (!parts.isEmpty()) path += '/';
    path += QString::fromLatin1(QUrl::toPercentEncoding(file));
    CURLU* u = curl_url();
    QString out;
    const bool ok = curl_url_set(u, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK &&
                    curl_url_set(u, CURLUPART_HOST, endpoint_.host.toUtf8().constData(), 0) == CURLUE_OK &&
                    curl_url_set(u, CURLUPART_PORT, QByteArray::number(endpoint_.port).constData(), 0) == CURLUE_OK &&
                    curl_url_set(u, CURLUPART_PATH, path.toLatin1().constData(), 0) == CURLUE_OK;
    char* text = nullptr;
    if (ok && curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK) out = QString::fromUtf8(text);
    curl_free(text);
    curl_url_cleanup(u);
    return out;
}

// Runs the call the caller has prepared on the handle. Callers reset the handle and set their own
// options first, since a reset after this point would drop the ones set here.
bool Client::perform(const QString& address, const QStringList& folder, const QString& what) {
    CURL* c = handle(curl_);
    reply_.clear();
    refusedPlain_ = refusedFolder_ = false;
    // Operations without a handle come here with an empty address to get this error, so this test
    // has to precede the address test.
    if (!c) return fail(QStringLiteral("FTP could not start"));
    if (address.isEmpty()) return fail(QStringLiteral("no such server name"));
    Slist resolve;
    for (const QString& r : endpoint_.resolve) resolve.add(r);
    char message[CURL_ERROR_SIZE] = {0};
    const QByteArray urlText = address.toUtf8(), user = endpoint_.user.toUtf8(), password = endpoint_.password.toUtf8(),
                     ca = endpoint_.caFile.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(endpoint_.allowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    // Changes into the folder with a single CWD carrying the full path, instead of one per path
    // part.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(endpoint_.connectTimeoutS));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(endpoint_.stallTimeoutS));
    // Less than one byte per second for stallTimeoutS seconds counts as a stall, so a slow but
    // moving transfer has no total time limit.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(endpoint_.stallTimeoutS));
    curl_easy_setopt(c, CURLOPT_RESOLVE, resolve.list);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, replyLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply_);
    const CURLcode rc = curl_easy_perform(c);
    // The buffer and the resolve list are locals of this function, so the handle must let go of
    // them before it returns.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(c, CURLOPT_RESOLVE, nullptr);
    // The password is not kept in the handle longer than the call.
    curl_easy_setopt(c, CURLOPT_PASSWORD, "");
    if (rc == CURLE_OK) {
        error_.clear();
        return true;
    }
    if (rc == CURLE_USE_SSL_FAILED) {
        refusedPlain_ = true;
        return fail(QStringLiteral("服务器不支持加密传送 (") + QString::fromUtf8(reply_) + ")");
    }
    // Prefers the server's refusal, then libcurl's detailed message, then its general text for the
    // code.
    const QString said = refusal(reply_) ? QString::fromUtf8(reply_) : QString::fromUtf8(*message ? message : curl_easy_strerror(rc));
    // A refused change of folder is about the folder, not the file.
    refusedFolder_ = rc == CURLE_REMOTE_ACCESS_DENIED && !folder.isEmpty();
    if (refusedFolder_)
        error_ = "/" + folder.join('/') + ": " + said;
    else
        error_ = what.isEmpty() ? said : what + ": " + said;
    return false;
}

bool Client::plainPath(const QStringList& folder, const QString& file) {
    for (const QString& f : folder)
        if (!PlainName(f)) return fail(QStringLiteral("不能用作服务器目录名: ") + f);
    return PlainName(file) || fail(QStringLiteral("不能用作服务器文件名: ") + file);
}

bool Client::fail(const QString& why) {
    error_ = why;
    return false;
}

// Asks for no body on the root folder, so connecting, logging in and changing folder are the whole
// call.
bool Client::login() {
    CURL* c = handle(curl_);
    if (!c) return perform({});
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    // A fresh connection: a repeated login replaces the one before.
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    const bool ok = perform(url({}, {}));
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 0L);
    return ok;
}

// A failed put skips the rename, so a file already under remoteName stays as it was. The partial
// file may remain, which removeUnfinished() clears.
bool Client::store(const QStringList& folder, const QString& localFile, const QString& remoteName) {
    return put(folder, localFile, UnfinishedName(remoteName)) && rename(folder, UnfinishedName(remoteName), remoteName);
}

bool Client::put(const QStringList& folder, const QString& localFile, const QString& remoteName) {
    CURL* c = handle(curl_);
    if (!plainPath(folder, remoteName)) return false;
    QFile file(localFile);
    if (!c || !file.open(QIODevice::ReadOnly)) return fail(localFile + QStringLiteral(": 本地文件无法读取"));
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    // The handle keeps this pointer after the local file object is gone; the reset at the start of
    // the next operation clears it before another transfer runs.
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return perform(url(folder, remoteName), folder, remoteName);
}

// Libcurl sends the commands in order and stops at the first one refused, so RNTO is not sent
// after a refused RNFR. The list must live until perform() returns.
bool Client::command(const QStringList& folder, const QStringList& commands, const QString& what) {
    CURL* c = handle(curl_);
    if (!c) return perform({});
    Slist list;
    for (const QString& command : commands) list.add(command);
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_QUOTE, list.list);
    const bool ok = perform(url(folder, {}), folder, what);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    return ok;
}

bool Client::rename(const QStringList& folder, const QString& from, const QString& to) {
    if (!plainPath(folder, from) || !plainPath(folder, to)) return false;
    // {"www", "shop"} gives "/www/shop/" and an empty folder gives "/", so the commands do not
    // depend on the current folder.
    const QString at = "/" + folder.join('/') + (folder.isEmpty() ? "" : "/");
    return command(folder, {QStringLiteral("RNFR ") + at + from, QStringLiteral("RNTO ") + at + to}, to);
}

bool Client::fetch(const QStringList& folder, const QString& remoteName, const QString& localFile) {
    CURL* c = handle(curl_);
    // Checked before the local file is opened, because opening truncates it: a bad name leaves an
    // existing local file untouched.
    if (!plainPath(folder, remoteName)) return false;
    QFile file(localFile);
    if (!c || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(localFile + QStringLiteral(": 本地文件无法写入"));
    received_ = 0;
    Fetching into{&file, &received_, &onReceived};
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &into);
    bool ok = perform(url(folder, remoteName), folder, remoteName);
    // Flushing comes first so that it runs even after a failed transfer; buffered bytes that
    // cannot reach the disk turn a completed download into a failure.
    ok = file.flush() && ok;
    // Closed before the removal below, since Windows does not delete a file that is still open.
    file.close();
    if (!ok) QFile::remove(localFile);
    return ok;
}

// On failure names is left empty. An empty folder list means the server's root.
bool Client::list(const QStringList& folder, QStringList& names) {
    names.clear();
    CURL* c = handle(curl_);
    for (const QString& f : folder)
        if (!PlainName(f)) return fail(QStringLiteral("不能用作服务器目录名: ") + f);
    if (!c) return perform({});
    QByteArray text;
    curl_easy_reset(c);
    // Requests bare names (NLST) rather than a detailed listing whose layout differs between
    // servers.
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
    if (!perform(url(folder, {}), folder)) return false;
    for (const QByteArray& line : text.split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        // Some servers list a path: the last part is the name.
        if (!name.isEmpty()) names << name.section('/', -1);
    }
    return true;
}

bool Client::removeUnfinished(const QStringList& folder, const QString& remoteName) {
    if (!plainPath(folder, remoteName)) return false;
    const QString part = UnfinishedName(remoteName);
    // Removed without asking the listing first, which some servers give in forms of their own;
    // the listing only tells a refused removal from a file that was not there.
    const QString at = "/" + folder.join('/') + (folder.isEmpty() ? "" : "/");
    if (command(folder, {QStringLiteral("DELE ") + at + part}, part)) return true;
    // Saved because list() overwrites error_; the original refusal is what the caller should see
    // if the file is still there.
    const QString refused = error_;
    QStringList names;
    // Without a listing it is unknown whether the partial file exists, so this counts as failure,
    // with the listing's own error.
    if (!list(folder, names)) return false;
    if (!names.contains(part)) {
        error_.clear();
        return true;
    }
    return fail(refused);
}

}  // namespace ftp
