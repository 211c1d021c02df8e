#include "common/MonthSumsCatchUp.h"
#include "platform/Log.h"

#include "common/MonthSums.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace monthsums {

namespace {

// Every store, whichever file keeps it: a file without a store lists no month of it.
const QStringList& allStores() {
    static const QStringList s{kDishes,         kCategories,       kWaiters,           kBills,
                               kPayments,       kPurchaseGoods,    kPurchaseCategories, kPurchaseDocuments,
                               kStocktaking,    kRequisitionGoods, kSupplierDocuments, kSupplierPayments};
    return s;
}

std::atomic<int> minPauseMs{10}, maxPauseMs{200};
std::atomic<int> failAtStep{0};
std::function<bool(bool, bool)> stepHook;

// A month found changed by another workstation this many times is left to the reports; one
// dropped for waiting writers is taken up again for as long as it takes.
constexpr int kAttempts = 10;

}  // namespace

CatchUp::CatchUp(QStringList files) : files_(std::move(files)) {}

CatchUp::~CatchUp() { stop(); }

void CatchUp::SetPauses(int minMs, int maxMs) {
    minPauseMs = std::max(0, minMs);
    maxPauseMs = std::max(minPauseMs.load(), maxMs);
}

void CatchUp::FailAtStep(int n) { failAtStep = n; }
void CatchUp::SetStepHook(std::function<bool(bool copying, bool runs)> hook) { stepHook = std::move(hook); }

db::YieldingSteps CatchUp::steps(db::Connection& c, bool runs) {
    db::YieldingSteps::Hooks hooks;
    hooks.failHere = [this] {
        const int fail = failAtStep.load();
        return fail > 0 && ++steps_ == fail;
    };
    hooks.holdHere = [runs](bool copying) { return stepHook && stepHook(copying, runs); };
    return db::YieldingSteps(c, background_.stopping(), std::move(hooks));
}

void CatchUp::start() {
    background_.start([this] { return run(); },
                      [this](bool finished) {
                          if (onEnd) onEnd(finished);
                      });
}

void CatchUp::stop() { background_.stop(); }

void CatchUp::report(int done, int total) {
    background_.tell([this, done, total] {
        if (onProgress) onProgress(done, total);
    });
}

bool CatchUp::run() {
    total_ = summed_ = gaveWay_ = 0;
    steps_ = 0;
    struct Unit {
        std::size_t file;
        QString store;
        QDate month;
    };
    std::vector<std::shared_ptr<db::Connection>> files;
    std::vector<Unit> units;
    bool complete = true;
    for (const QString& path : files_) {
        try {
            auto c = db::Connection::open(path);
            // A file another workstation keeps locked is tried again later, not waited for.
            db::WaitForLocks(c->handle(), db::kBackgroundLockWaitMs);
            for (const QString& store : allStores())
                for (const QDate& m : MonthsToSum(*c, store)) units.push_back({files.size(), store, m});
            files.push_back(c);
        } catch (const db::Error& e) {
            // A file that cannot serve now: its reports sum their months.
            qCWarning(lcCommon, "month sums: %s left to the reports: %s", qUtf8Printable(path), qUtf8Printable(e.message()));
            complete = false;
        }
    }
    // The newest months first: the ones the reports read most.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.month > b.month; });
    total_ = int(units.size());
    report(0, total_);
    bool failed = false;
    for (std::size_t i = 0; i < units.size() && !failed && !stopping(); ++i) {
        const Unit& u = units[i];
        db::Connection& c = *files[u.file];
        QElapsedTimer unit;
        unit.start();
        bool done = false;
        for (int changed = 0; changed < kAttempts && !done && !failed && !stopping();) {
            QElapsedTimer took;
            took.start();
            bool gaveWay = false;
            try {
                // A report or another workstation may have summed it meanwhile.
                if (MonthsToSum(c, u.store, u.month, u.month).empty()) {
                    done = true;
                    break;
                }
                const db::YieldingSteps yield = steps(c, false);
                try {
                    done = RecomputeMonth(c, u.store, u.month);
                    done ? ++summed_ : ++changed;
                } catch (const db::Error&) {
                    if (yield.failed()) failed = true;
                    else if (yield.gaveWay()) gaveWay = true;
                    else if (!stopping()) throw;
                }
            } catch (const db::Error& e) {
                if (!db::Busy(e)) {
                    // The file cannot serve now: the reports sum this month.
                    qCWarning(lcCommon, "month sums: %s of %s left to the reports: %s", qUtf8Printable(u.store),
                             qUtf8Printable(u.month.toString(Qt::ISODate)), qUtf8Printable(e.message()));
                    break;
                }
                gaveWay = true;
            }
            if (done || failed || stopping()) break;
            int ms = std::clamp(int(took.elapsed()), minPauseMs.load(), maxPauseMs.load());
            if (gaveWay) {
                ++gaveWay_;
                ms = std::max(ms, db::kAfterGivingWayMs);
            }
            if (!background_.pause(ms)) break;
        }
        if (!done) complete = false;
        if (failed || stopping()) break;
        report(int(i) + 1, total_);
        if (i + 1 < units.size() && !background_.pause(std::clamp(int(unit.elapsed()), minPauseMs.load(), maxPauseMs.load()))) break;
    }
    // Then the runs of months within each year that the reports over years read, newest year first;
    // each is summed from its months alone.
    const int lastClosed = FirstOpenMonth().addMonths(-1).year();
    for (std::size_t f = 0; f < files.size() && !failed && !stopping(); ++f)
        for (const QString& store : allStores()) {
            if (failed || stopping()) break;
            db::Connection& c = *files[f];
            // Whether the file keeps the store's runs and from which year: a read that gives way to a
            // writer holding the file, and is taken up again, as a month is.
            QDate first;
            for (bool again = true; again && !stopping();) {
                again = false;
                try {
                    if (KeepsYears(c, store))
                        first = QDate::fromString(
                            c.scalar(QStringLiteral("SELECT min(月份) FROM main.%1").arg(store)).toString().left(10),
                            Qt::ISODate);
                } catch (const db::Error& e) {
                    if (db::Busy(e)) {
                        again = true;
                        ++gaveWay_;
                        if (!background_.pause(db::kAfterGivingWayMs)) break;
                    } else {
                        qCWarning(lcCommon, "month sums: the runs of %s in %s left to the reports: %s", qUtf8Printable(store),
                                 qUtf8Printable(c.path()), qUtf8Printable(e.message()));
                        complete = false;
                    }
                }
            }
            for (int year = lastClosed; first.isValid() && year >= first.year() && !stopping(); --year) {
                // A year dropped for a waiting writer is taken up again, as a month is.
                for (bool again = true; again && !failed && !stopping();) {
                    again = false;
                    try {
                        const db::YieldingSteps yield = steps(c, true);
                        try {
                            if (!RecomputeYear(c, store, year)) complete = false;
                        } catch (const db::Error&) {
                            if (yield.failed()) failed = true;
                            else if (yield.gaveWay()) again = !stopping();
                            else if (!stopping()) throw;
                        }
                        failed = failed || yield.failed();
                    } catch (const db::Error& e) {
                        // A file another workstation holds is waited for after a pause, as for a month.
                        if (db::Busy(e)) again = true;
                        else complete = false;  // the reports sum this run when they need it
                    }
                    if (again) {
                        ++gaveWay_;
                        if (!background_.pause(db::kAfterGivingWayMs)) break;
                    }
                }
                if (failed || !background_.pause(minPauseMs.load())) break;
            }
        }
    return complete && !failed && !stopping();
}

}  // namespace monthsums
