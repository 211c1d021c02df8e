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

db::YieldingSteps::Hooks CatchUp::hooks(bool runs) {
    db::YieldingSteps::Hooks hooks;
    hooks.failHere = [this] {
        const int fail = failAtStep.load();
        return fail > 0 && ++steps_ == fail;
    };
    hooks.holdHere = [runs](bool copying) { return stepHook && stepHook(copying, runs); };
    return hooks;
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
            db::WaitForLocks(*c, db::kBackgroundLockWaitMs);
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
    // A unit dropped for a writer, or for a file another workstation holds, is taken up again
    // after a pause as long as the unit took; one whose rows another workstation changed meanwhile,
    // at most kAttempts times.
    const auto counted = [this] { ++gaveWay_; };
    const db::RetryRule months{.attempts = kAttempts,
                               .minPauseMs = minPauseMs,
                               .maxPauseMs = maxPauseMs,
                               .steps = hooks(false),
                               .gaveWay = counted};
    const db::RetryRule runs{.steps = hooks(true), .gaveWay = counted}, plain{.steps = std::nullopt, .gaveWay = counted};
    bool failed = false;
    const auto ended = [&](const db::Retried& r, const QString& what, const QString& path) {
        if (r.end == db::Retried::End::Failed) failed = true;
        if (r.end == db::Retried::End::Left)
            qCWarning(lcCommon, "month sums: %s in %s left to the reports: %s", qUtf8Printable(what), qUtf8Printable(path),
                      qUtf8Printable(r.failure));
        if (r.end != db::Retried::End::Done) complete = false;
        return r.end == db::Retried::End::Done;
    };
    for (std::size_t i = 0; i < units.size() && !failed && !stopping(); ++i) {
        const Unit& u = units[i];
        db::Connection& c = *files[u.file];
        QElapsedTimer unit;
        unit.start();
        ended(background_.retry(
                  c, months,
                  // A report or another workstation may have summed it meanwhile.
                  [&] { return !MonthsToSum(c, u.store, u.month, u.month).empty(); },
                  [&] {
                      const bool done = RecomputeMonth(c, u.store, u.month);
                      if (done) ++summed_;
                      return done;
                  }),
              u.store + u.month.toString(QStringLiteral(" yyyy-MM")), c.path());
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
            // Whether the file keeps the store's runs and from which year.
            QDate first;
            const auto firstMonth = [&] {
                if (KeepsYears(c, store)) {
                    const QVariant m = c.scalar(QStringLiteral("SELECT min(月份) FROM main.%1").arg(store));
                    first = QDate::fromString(m.toString().left(10), Qt::ISODate);
                }
                return true;
            };
            if (!ended(background_.retry(c, plain, {}, firstMonth), QStringLiteral("the runs of ") + store, c.path()))
                continue;
            for (int year = lastClosed; first.isValid() && year >= first.year() && !stopping(); --year) {
                ended(background_.retry(c, runs, {}, [&] { return RecomputeYear(c, store, year); }),
                      QStringLiteral("the runs of %1 in %2").arg(store).arg(year), c.path());
                if (failed || !background_.pause(minPauseMs.load())) break;
            }
        }
    return complete && !failed && !stopping();
}

}  // namespace monthsums
