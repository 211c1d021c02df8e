// The cashier reports on two years of settled business (HistoryData.h): the
// business statistics window's six queries with both grids filled, over one
// day, one month and the two years. Ours runs them as the window does, in
// month slices merged in memory; bare SQLite runs the same statements once
// over the whole range, stepping every column.
#include "BoardData.h"
#include "HistoryData.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/TestMode.h"
#include "reports/BusinessStatistics.h"
#include "reports/Frm收银营业统计.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace bench;

namespace {

template <typename F>
double medianOf(int runs, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(double(e.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double bareStatistics(const reports::BusinessFilter& f) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(LibDbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const reports::BusinessStatistics s(f);
    double sum = 0;
    for (int i = 0; i < reports::BusinessStatistics::kQueries; ++i) {
        const reports::ReportQuery q = s.query(i);
        sum += bareQuery(db, q.sql().toUtf8().constData(), q.params());
    }
    sqlite3_close(db);
    return sum;
}

struct Figure {
    const char* name;
    QDate from, to;
    double targetMs;
    int runs;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetTestMode(true);
    QTemporaryDir dir;
    FreshProgramFolder(dir.path());
    Decimals = 2;
    CurDept.clear();

    QElapsedTimer gen;
    gen.start();
    const HistoryShape shape;
    FillHistory(shape);
    std::printf("history of %d bills generated in %.1f s\n", shape.bills, double(gen.elapsed()) / 1000);

    bool ok = true;
    const Figure figures[] = {
        {"business_statistics_day", QDate(2024, 6, 15), QDate(2024, 6, 15), 20, 15},
        {"business_statistics_month", QDate(2024, 6, 1), QDate(2024, 6, 30), 200, 15},
        {"business_statistics_2_years", shape.firstDay, shape.firstDay.addDays(shape.days - 1), 3000, 5},
    };
    Frm收银营业统计 w;
    w.Form_Load();
    for (const Figure& fig : figures) {
        w.Cmd开始日期->setCaption(fig.from.toString("yyyy-MM-dd"));
        w.Cmd结束日期->setCaption(fig.to.toString("yyyy-MM-dd"));
        const double ours = medianOf(fig.runs, [&] { w.SetSQL(); });
        if (!w.Figures || w.MSFlexGrid1->rows() < 2) std::fprintf(stderr, "%s: no figures\n", fig.name);
        const double bare = medianOf(fig.runs, [&] { bareStatistics({fig.from, fig.to, {}}); });
        print(fig.name, ours, bare, fig.targetMs, 1.5);
        ok = ok && ours < fig.targetMs && ours <= 1.5 * bare;
    }
    return ok ? 0 : 1;
}
