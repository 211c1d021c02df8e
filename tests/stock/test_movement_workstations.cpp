// Two workstations on one data root: one reads the stock movement queries over two
// years in a loop while the other posts transfers; every posting commits promptly and
// every read sees whole documents.
#include "Fixture.h"
#include "Interleaving.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "purchasing/PurchaseDocuments.h"
#include "stock/Frm库存内部出入库单查询.h"
#include "stock/Frm库存内部出入库商品查询.h"
#include "stock/Frm库存报损商品查询.h"
#include "stock/Frm库存领料商品查询.h"
#include "stock/Frm库存调拨单查询.h"
#include "stock/Frm库存调拨商品查询.h"

#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <iostream>

namespace {

// Checks that posting a transfer is not held up by long reads running beside it, and that those
// reads never see part of a document. The test seeds the data and starts two workers that share
// the data root, a go file and a stop file. The reader repeats its queries until the stop file
// appears, and the poster creates that file when it has finished. Results come back as printed
// text, so what the workers print and how the test splits it must change together.
constexpr int kLines = 3;  // each line 1 of A1: whole documents sum to a multiple of 3

// A transfer of kLines lines from 总仓 to 分仓, posted or waiting to be.
qint64 transfer(int n, bool posted) {
    auto c = car();
    // Spreads the documents over months 0 to 23 back, inside the reader's two-year range. Number
    // 1000, for example, gives 1000 % 24 = 16 months.
    const QString date = QDate::currentDate().addMonths(-(n % 24)).toString(Qt::ISODate);
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 总数量, 小计) VALUES ('调拨', ?, '分仓', ?, '总仓', ?, ?, ?)",
            {QStringLiteral("T%1").arg(n), date, posted, kLines, kLines});
    const qint64 doc = c->lastInsertId();
    // Looks up the source stock row for the lines to point to, so the stock rows must be added
    // before the first call.
    const qint64 stock = c->scalar("SELECT 编号 FROM 库存表 WHERE 编码='A1' AND 仓库='总仓'").toLongLong();
    for (int i = 0; i < kLines; ++i)
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 库编号, 审核, 分类代码) "
                "VALUES (?, 'A1', '机油', '桶', 1, 1, ?, ?, 'C1')",
                {doc, stock, posted});
    return doc;
}

// The value exists for its initialiser, which registers both workers before any test runs. Their
// arguments are the data root, the stop file, the go file and, for the poster, the ids to post.
const bool workers = [] {
    RegisterWorker("goodsq-query-loop", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const QString stop = args.value(1);
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            auto c = car();
            const stock::GoodsQuery goods = Frm库存调拨商品查询::Descriptor();
            const stock::DocQuery docs = Frm库存调拨单查询::Descriptor();
            const stock::GoodsQuery internal = Frm库存内部出入库商品查询::Descriptor();
            stock::Criteria all;
            all.from = QDate::currentDate().addYears(-2);
            all.to = QDate::currentDate();
            int runs = 0;
            ReaderRuns seen(args.value(0));
            // The first pass runs even if the stop file is already there, so at least one run is
            // reported.
            while (runs == 0 || !QFile::exists(stop)) {
                seen.begin(*c);
                // Whole transfers keep the sum a multiple of 3. With 720 already posted, two lines
                // of a new one would give 722, which leaves a remainder of 2.
                for (const auto& row : stock::GoodsTotals(*c, goods.source, all).rows)
                    if (std::fmod(row[4].toDouble(), kLines) != 0) throw std::runtime_error("a transfer read in part");
                if (std::fmod(stock::GoodsLineTotals(*c, goods.source, all).quantity, kLines) != 0)
                    throw std::runtime_error("a transfer's lines read in part");
                // The results from here on are not examined: these queries are there to keep the
                // reads going beside the postings.
                stock::DocumentTotalsOf(*c, docs.source, all);
                stock::GoodsTotals(*c, internal.source, all);
                stock::DocumentTotalsOf(*c, Frm库存内部出入库单查询::Descriptor().source, all);
                stock::GoodsTotals(*c, Frm库存报损商品查询::Descriptor().source, all);
                stock::GoodsTotals(*c, Frm库存领料商品查询::Descriptor().source, all);
                seen.end(*c);
                ++runs;
            }
            std::cout << runs << '\n' << seen.text() << std::endl;
        });
    });
    RegisterWorker("goodsq-post-transfers", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(2));
        const int rc = RunWorkerSteps([&] {
            for (const QString& id : args.value(3).split(',')) {
                QElapsedTimer t;
                t.start();
                // The clock covers the posting alone, since the time is printed before the commit
                // is noted.
                if (!purchasing::PurchaseDocuments::Post(id.toLongLong()).done()) throw std::runtime_error("not posted");
                std::cout << t.elapsed() << std::endl;
                NoteCommit(args.value(0));
            }
        });
        // Comes after the steps and before the return code is passed on, so the reader is released
        // even when the code reports a failure. Otherwise it would loop on.
        QFile(args.value(1)).open(QIODevice::WriteOnly);  // the reader may stop
        return rc;
    });
    return true;
}();

class MovementWorkstationsTest : public WindowTest {};

TEST_F(MovementWorkstationsTest, TransfersPostedBesideTheTwoYearQueriesCommitPromptly) {
    ASSERT_TRUE(workers);
    AddStockRow({{"编码", "A1"}, {"名称", "机油"}, {"仓库", "总仓"}, {"单位", "桶"}, {"数量", 10000}, {"金额", 10000}, {"成本", 1}});
    AddStockRow({{"编码", "A1"}, {"名称", "机油"}, {"仓库", "分仓"}, {"单位", "桶"}, {"数量", 0}, {"金额", 0}, {"成本", 1}});
    // These rows are written as already posted without going through Post, so they add documents
    // to read but move no stock.
    for (int i = 0; i < 240; ++i) transfer(i, true);
    QStringList waiting;
    // Numbers from 1000 keep the waiting transfers apart from T0 to T239.
    for (int i = 0; i < 40; ++i) waiting << QString::number(transfer(1000 + i, false));
    const QString go = home() + "/go", stop = home() + "/stop";
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"goodsq-query-loop", home(), stop, go}, {"goodsq-post-transfers", home(), stop, go, waiting.join(',')}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GE(out[0].trimmed().split('\n').first().toInt(), 1);
    // The times below mean something only if postings really fell within the reader's runs.
    EXPECT_TRUE(CommitsLandedInsideRuns(out[0])) << out[0].toStdString();
    const QList<QByteArray> times = out[1].trimmed().split('\n');
    ASSERT_EQ(times.size(), waiting.size());
    for (const QByteArray& ms : times) EXPECT_LT(ms.toInt(), BlockBoundMs()) << "a posting took " << ms.toStdString() << " ms";
    // 240 seeded as posted and 40 posted by the worker.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 进库表 WHERE 类型='调拨' AND 入库=1").toInt(), 280);
    // The queries wrote nothing but what they may: no document changed by them.
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 仓库='分仓'").toDouble(), 40 * kLines);
}

}  // namespace
