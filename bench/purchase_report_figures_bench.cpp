// The journal, business report and order completion figures on two years of purchasing
// (bench/PurchaseData.h), each beside bare SQLite on the same rows.
#include "PurchaseReportFigures.h"

#include "common/SharedVars.h"

using namespace bench;

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    const QDate last(2026, 12, 16);
    FillPurchasing(last);
    Decimals = 2;
    bool ok = true;
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = nullptr;
    sqlite3_open_v2(CarDbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);
    JournalBusinessCompletionFigures(*car, raw, last, [&](const char* figure, double ours, double bare, double target,
                                                          double ratio) {
        print(figure, ours, bare, target, ratio);
        ok = ok && ours < target && ours <= ratio * bare;
    });
    sqlite3_close(raw);
    return ok ? 0 : 1;
}
