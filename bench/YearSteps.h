#pragma once
// A benchmark's figures over years of history: `--years N` (the default given by the benchmark)
// runs them on 1, 5 and 10 years as far as N reaches, and on N; the history is made anew for
// each step. What a person waits on should not grow with the years: a whole span on 10 years
// within 2x of 5 years', and a day, a month or a year on the most years as on one (within 2x, the
// noise of a shared machine on figures of a few milliseconds). Each growth is printed as an INFO
// line whose bare_ms is the smaller history's figure.
#include "BareFile.h"
#include "BoardData.h"

#include "common/ReportQuery.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline int YearsArg(int argc, char** argv, int byDefault) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--years") == 0) return std::max(1, std::atoi(argv[i + 1]));
    return byDefault;
}

inline std::vector<int> YearSteps(int years) {
    std::vector<int> out;
    for (int y : {1, 5, 10})
        if (y < years) out.push_back(y);
    out.push_back(years);
    return out;
}

// Each step: the history made by fill(years), which returns how many `what` it made (told with
// its time), then run(years) on it.
template <typename Fill, typename Run>
void OnYearSteps(int argc, char** argv, const char* what, Fill&& fill, Run&& run) {
    for (const int years : YearSteps(YearsArg(argc, argv, 2))) {
        QElapsedTimer t;
        t.start();
        const int n = fill(years);
        std::printf("# %d years: %d %s generated in %.1f s\n", years, n, what, double(t.elapsed()) / 1000);
        run(years);
    }
}

// The time of read's first run, which sums the closed months (and their runs) it reads, and
// whether what it read is, by same, what the lines alone give.
template <typename Read, typename Same>
bool FirstRunAndSame(const std::string& figure, Read&& read, Same&& same) {
    QElapsedTimer t;
    t.start();
    const auto withSums = read();
    const double first = double(t.nsecsElapsed()) / 1e6;
    monthsums::SetEnabled(false);
    const auto linesOnly = read();
    monthsums::SetEnabled(true);
    const bool alike = same(withSums, linesOnly);
    std::printf("# %s: first run %.0f ms (the closed months summed), the same as from the lines alone: %s\n",
                figure.c_str(), first, alike ? "yes" : "NO");
    return alike;
}

// A report's statements, bare, as ours runs them over the month sums of `store`: the validity of
// the closed months, then one statement each for the stored parts (runs of months within the
// years, the months between them) and the lines of the open slices.
inline void BareStoredSlices(sqlite3* db, db::Connection& c, const QString& store, const ReportQuery& q) {
    const ClosedMonths m = SplitAtClosedMonths(q.from(), q.to());
    if (m.first.isValid()) BareValidMonths(db, store, m);
    for (const ReportQuery& st : q.slicedStatements(c)) {
        const QByteArray sql = st.sql().toUtf8();
        bareQuery(db, sql.constData(), st.params());
    }
}

// The figures of each step by name ("summary_whole", "summary_day" ...), printed and compared.
class YearFigures {
public:
    // The figure of `years` years: BENCH <name>_<years>_years.
    void add(const std::string& name, int years, double ours, double bare, double target, double ratio) {
        const std::string figure = name + "_" + std::to_string(years) + "_years";
        print(figure.c_str(), ours, bare, target, ratio);
        figures_[name][years] = ours;
    }
    // The whole spans: 10 years (or the most) against 5 (or the step before); a short span: the
    // most years against the fewest. Within 2x each.
    void growth(const std::string& name, bool whole) const {
        const auto it = figures_.find(name);
        if (it == figures_.end() || it->second.size() < 2) return;
        const auto& byYears = it->second;
        const auto most = std::prev(byYears.end());
        const auto than = whole ? std::prev(most) : byYears.begin();
        std::printf("INFO %s_%d_years_against_%d ours_ms=%.2f bare_ms=%.2f target_ratio=%g (bare_ms: on %d years)\n",
                    name.c_str(), most->first, than->first, most->second, than->second, 2.0, than->first);
    }

private:
    std::map<std::string, std::map<int, double>> figures_;
};

}  // namespace bench
