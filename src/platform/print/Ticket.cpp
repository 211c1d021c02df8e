#include "platform/print/Ticket.h"

#include <QFontDatabase>

#include <iconv.h>

namespace print {

namespace {

// One conversion descriptor per thread: iconv keeps state in it.
class GbkCounter {
public:
    GbkCounter() : cd_(iconv_open("GBK", "UTF-8")) {}
    ~GbkCounter() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    // Bytes of the character in GBK; 1 for what GBK cannot encode (it prints as one "?").
    int bytes(const QByteArray& utf8) {
        if (cd_ == iconv_t(-1)) return 1;
        char out[8];
        char* in = const_cast<char*>(utf8.constData());
        size_t inLeft = size_t(utf8.size());
        char* o = out;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == size_t(-1)) return 1;
        return int(sizeof out - outLeft) >= 2 ? 2 : 1;
    }

private:
    iconv_t cd_;
};

}  // namespace

int displayWidth(const QString& s) {
    thread_local GbkCounter gbk;
    int w = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() < 0x80) {
            ++w;
            continue;
        }
        qsizetype len = 1;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) len = 2;
        w += gbk.bytes(s.mid(i, len).toUtf8());
        i += len - 1;
    }
    return w;
}

QString padToWidth(const QString& s, int width, Align align) {
    const int missing = width - displayWidth(s);
    if (missing <= 0) return s;
    switch (align) {
    case Align::Right: return QString(missing, ' ') + s;
    case Align::Center: return QString(missing / 2, ' ') + s + QString(missing - missing / 2, ' ');
    case Align::Left: break;
    }
    return s + QString(missing, ' ');
}

QString monoFamily() {
    static const bool installed = QFontDatabase::families().contains("Noto Sans Mono CJK SC");
    return installed ? QString("Noto Sans Mono CJK SC") : defaultFamily();
}

Font ticketFont(double points, bool bold) {
    Font f;
    f.family = monoFamily();
    f.size = points;
    f.bold = bold;
    return f;
}

}  // namespace print
