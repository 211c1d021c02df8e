#include "platform/print/Cups.h"

#include "platform/print/Printers.h"

#include <QPageLayout>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace print::cups {

namespace {

using Clock = std::chrono::steady_clock;

struct IppFree {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppFree>;

struct QueueState {
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
    QStringList reasons;
};

struct JobState {
    int state = IPP_JSTATE_PENDING;
    QString message;
    QStringList reasons;  // the printer's, as the job saw them
};

QByteArray printerUri(const QString& name) {
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(name);
}

QString text(ipp_t* response, const char* attribute) {
    ipp_attribute_t* a = ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
}

QStringList keywords(ipp_t* response, const char* attribute) {
    QStringList out;
    ipp_attribute_t* a = ippFindAttribute(response, attribute, IPP_TAG_KEYWORD);
    for (int i = 0; a && i < ippGetCount(a); ++i) {
        const QString k = QString::fromUtf8(ippGetString(a, i, nullptr));
        if (!k.isEmpty() && k != "none") out << k;
    }
    return out;
}

int enumValue(ipp_t* response, const char* attribute, int fallback) {
    ipp_attribute_t* a = ippFindAttribute(response, attribute, IPP_TAG_ENUM);
    return a ? ippGetInteger(a, 0) : fallback;
}

bool failed() { return cupsLastError() > IPP_STATUS_OK_CONFLICTING; }

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// What went wrong in our words, then CUPS's own explanation when it has one.
Error refusal(const QString& name, const QString& what, const QString& message, const QStringList& reasons) {
    const QString why = !message.isEmpty() ? message : reasons.join(", ");
    return Error(QString("打印机 %1 无法打印: %2").arg(name, why.isEmpty() ? what : what + " (" + why + ")"));
}

Ipp ask(ipp_op_t op, const char* uriName, const QByteArray& uri, int jobId, const char* const* attributes, int count) {
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    if (jobId > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", count, nullptr, attributes);
    return Ipp(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
}

QueueState queueState(const QString& name) {
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    Ipp r = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(name), 0, wanted, 4);
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) throw Error("打印机不存在: " + name);
    if (!r || failed()) throw refusal(name, "无法询问打印服务", lastError(), {});
    QueueState q;
    q.state = enumValue(r.get(), "printer-state", IPP_PSTATE_IDLE);
    ipp_attribute_t* accepting = ippFindAttribute(r.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    q.accepting = !accepting || ippGetBoolean(accepting, 0);
    q.message = text(r.get(), "printer-state-message");
    q.reasons = keywords(r.get(), "printer-state-reasons");
    return q;
}

JobState jobState(const QString& name, int id) {
    static const char* const wanted[] = {"job-state", "job-printer-state-message", "job-printer-state-reasons"};
    Ipp r = ask(IPP_OP_GET_JOB_ATTRIBUTES, "printer-uri", printerUri(name), id, wanted, 3);
    if (!r || failed()) throw refusal(name, "无法询问打印任务", lastError(), {});
    JobState j;
    j.state = enumValue(r.get(), "job-state", IPP_JSTATE_PENDING);
    j.message = text(r.get(), "job-printer-state-message");
    j.reasons = keywords(r.get(), "job-printer-state-reasons");
    return j;
}

void cancelJob(const QString& name, int id) { cupsCancelJob2(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), id, 0); }

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { cupsFreeOptions(count, list); }
    void add(const char* name, const QByteArray& value) { count = cupsAddOption(name, value.constData(), count, &list); }
};

// The document's own paper, a standard size by its name, and the page on it as drawn: the filters
// would otherwise turn a roll ticket shorter than wide sideways and centre it on the queue's A4.
void addPageOptions(Options& o, const QPageLayout& layout) {
    const QSizeF pt = layout.pageSize().size(QPageSize::Inch) * 72;  // Point would round to whole points
    const QByteArray paper = layout.pageSize().id() != QPageSize::Custom
                                 ? layout.pageSize().key().toUtf8()
                                 : "Custom." + QByteArray::number(pt.width(), 'f', 2) + "x" +
                                       QByteArray::number(pt.height(), 'f', 2);
    o.add("media", paper);
    o.add("PageSize", paper);  // drivers with a PPD read this one
    o.add("orientation-requested", layout.orientation() == QPageLayout::Landscape ? "4" : "3");
    o.add("pdfAutoRotate", "false");
    o.add("fit-to-page", "false");
    o.add("print-scaling", "none");
}

// The job is created in English whatever the desktop's language, so that its backend reports a
// device it cannot reach in the words deviceUnreachable knows. Returns the job's id, 0 on failure.
int createJob(const QString& name, const QByteArray& title, const Options& options) {
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ipp_attribute_t* language = ippFindAttribute(request, "attributes-natural-language", IPP_TAG_LANGUAGE);
    ippSetString(request, &language, 0, "en");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, options.count, options.list, IPP_TAG_JOB);
    Ipp r(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    ipp_attribute_t* id = r && !failed() ? ippFindAttribute(r.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    return id ? ippGetInteger(id, 0) : 0;
}

int submit(const QString& name, const QString& title, const QByteArray& pdf, const QPageLayout& layout) {
    const QByteArray n = name.toUtf8(), t = title.toUtf8();
    Options options;
    addPageOptions(options, layout);
    const int id = createJob(name, t, options);
    if (id <= 0) throw refusal(name, "无法建立打印任务", lastError(), {});
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, n.constData(), id, t.constData(), CUPS_FORMAT_PDF, 1) ==
                HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
    // Finishing also reads the scheduler's answer, so it runs even after a failed write.
    sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, n.constData()) <= IPP_STATUS_OK_CONFLICTING && sent;
    if (!sent) {
        const QString why = lastError();
        cancelJob(name, id);
        throw refusal(name, "无法送出打印任务", why, {});
    }
    return id;
}

// Reasons that keep a queued job from ever coming out without someone stepping in.
bool deviceTrouble(const QStringList& reasons) {
    return std::any_of(reasons.begin(), reasons.end(), [](const QString& r) {
        return r.endsWith("-error") || r.startsWith("connecting-to-device") || r.startsWith("offline") ||
               r.startsWith("timed-out") || r.startsWith("shutdown");
    });
}

// What the network backends (socket, lpd, ipp) report, as a warning and no state reason, while
// they keep retrying a device they cannot reach: a printer that is off or not on the network.
bool deviceUnreachable(const QString& message) {
    static const char* const words[] = {"The printer may not exist or is unavailable", "The printer is unreachable",
                                        "The printer is not responding", "Unable to locate printer"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return message.startsWith(w); });
}

}  // namespace

void printPdf(const QString& name, const QString& title, const QByteArray& pdf, const QPageLayout& layout,
              std::chrono::milliseconds wait) {
    const QueueState before = queueState(name);
    if (before.state == IPP_PSTATE_STOPPED) throw refusal(name, "已停用", before.message, before.reasons);
    if (!before.accepting) throw refusal(name, "不接受打印任务", before.message, before.reasons);

    const int id = submit(name, title, pdf, layout);
    const auto deadline = Clock::now() + wait;
    for (;;) {
        const JobState job = jobState(name, id);
        switch (job.state) {
        case IPP_JSTATE_COMPLETED: return;
        case IPP_JSTATE_ABORTED: throw refusal(name, "打印任务已中止", job.message, job.reasons);
        case IPP_JSTATE_CANCELED: throw refusal(name, "打印任务已取消", job.message, job.reasons);
        case IPP_JSTATE_STOPPED:
            cancelJob(name, id);
            throw refusal(name, "打印任务已停止", job.message, job.reasons);
        default: break;
        }
        // A queue that stops on a device error keeps the job, to print it whenever someone restarts the queue.
        const QueueState queue = queueState(name);
        const QString message = job.message.isEmpty() ? queue.message : job.message;
        if (queue.state == IPP_PSTATE_STOPPED) {
            cancelJob(name, id);
            throw refusal(name, "已停用", message, queue.reasons);
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            if (job.state == IPP_JSTATE_HELD) {
                cancelJob(name, id);
                throw refusal(name, "打印任务被挂起", message, queue.reasons);
            }
            QStringList reasons = job.reasons + queue.reasons;
            reasons.removeDuplicates();
            if (deviceTrouble(reasons) || deviceUnreachable(message)) {
                cancelJob(name, id);
                throw refusal(name, "打印机无法使用", message, reasons);
            }
            return;  // queued or printing, nothing wrong in sight
        }
        QThread::msleep(std::clamp<long>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count(), 1, 100));
    }
}

}  // namespace print::cups
