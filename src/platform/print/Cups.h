#pragma once
// The print layer's view of a CUPS queue and of the job it sends there. Qt hands
// a job to CUPS and forgets it; these ask the scheduler what became of it.
#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <chrono>

namespace print::cups {

// Sends a PDF to the queue on the paper and in the orientation of `layout`, the pages neither
// turned, nor scaled, nor centred on other paper, and waits at most `wait` for the job to settle.
// Returns when the job completed, or is still queued or printing at the end of
// the wait with nothing wrong on the queue. Throws print::Error "打印机 <name>
// 无法打印: <reason>" when the queue is stopped or refuses jobs, the job cannot
// be created, or it is aborted, cancelled, stopped, held or stuck on a device
// that cannot be reached (reasons such as offline or connecting-to-device, or a
// network backend retrying a printer that is off); a job that will not print is
// cancelled, so that it cannot come out later behind the operator's back. Jobs are
// told in English, so CUPS's part of a reason is English.
void printPdf(const QString& name, const QString& title, const QByteArray& pdf, const QPageLayout& layout,
              std::chrono::milliseconds wait);

}  // namespace print::cups
