// The document viewer over car.mdb of a fresh program folder, opened by class name as
// the purchasing lists open it.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/Widths.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/DocumentView.h"
#include "purchasing/Frm汽配进货单明细.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QFontMetrics>
#include <QThread>
#include <iostream>

namespace {

// One row of 进库表 together with the number of detail lines to make under it. The two numbers are
// left null by default where a test gives none, and the amounts are picked to differ: 90 less 100
// gives the -10 that the header test expects.
struct Doc {
    QString type = "进货", orderNo, docNo = "JH0001", supplier = "东方配件", warehouse = "总仓";
    double subtotal = 100, amount = 90;
    int lines = 2;
};
// A document of `type` numbered as given (a null text: no number).
Doc Kind(const QString& type, const QString& orderNo, const QString& docNo, const QString& supplier = "东方配件") {
    Doc d;
    d.type = type, d.orderNo = orderNo, d.docNo = docNo, d.supplier = supplier;
    return d;
}

// Inserts the header first, then its lines, which hang on it through 总单编号. Every line has quantity
// 2, so the header's 总数量 is written as twice the line count, and each line carries the document's
// number in 备注, where a test can see whose line it is.
int AddDocument(db::Connection& c, const Doc& d) {
    // A null number goes in as SQL NULL and not as an empty text, which is how a document without
    // that number is set up.
    c.exec("INSERT INTO 进库表 (类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 金额, 总项数, 总数量, 小计, 业务员, 仓管员, "
           "摘要, 备注) VALUES (?, ?, ?, ?, '2026-12-01', ?, ?, ?, ?, ?, '王五', '李四', '月初进货', '加急')",
           {d.type, d.orderNo.isNull() ? QVariant() : d.orderNo, d.docNo.isNull() ? QVariant() : d.docNo, d.supplier,
            d.warehouse, d.amount, d.lines, d.lines * 2, d.subtotal});
    // Read before the lines are inserted, since each of those inserts moves the connection's last
    // id on.
    const int id = int(c.lastInsertId());
    for (int i = 0; i < d.lines; ++i)
        c.exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 保质期, 备注) "
               "VALUES (?, ?, ?, 2, '个', 12.5, '12月', ?)",
               {id, QStringLiteral("B%1").arg(i + 1), QStringLiteral("刹车片%1").arg(i + 1), d.docNo});
    return id;
}

class DocumentViewerTest : public WindowTest {
protected:
    // The viewer is opened by name, so the area windows have to be registered first. The widths
    // and captions are globals shared with the windows; known values are set here so that the
    // tests can compare column widths and headings with exact numbers and texts.
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        ItemCaption12 = "保质期";
    }
    // Opens the viewer on `id`, runs `check` on it and leaves it with `leave`.
    void view(int id, const std::function<void(Frm汽配进货单明细&)>& check,
              const std::function<void(Frm汽配进货单明细&)>& leave = {}) {
        // OpenWindow takes just a name and a title, so the document to show travels in the global
        // DocId and must be set before the call.
        DocId = id;
        bool shown = false;
        // Installed before the window opens, because the checks run inside its modal loop and the
        // handler also has to end that loop: by `leave`, or by the 退出 button when none is given.
        ui::OnModal("Frm汽配进货单明细", [&](QDialog* d) {
            shown = true;
            auto& w = *static_cast<Frm汽配进货单明细*>(d);
            check(w);
            if (leave) leave(w);
            else w.SmartNetXpButton退出_Click();
        });
        OpenWindow("Frm汽配进货单明细", "商品进货单明细");
        // All checks sit in the handler; without this a viewer that failed to open would pass with
        // nothing checked.
        EXPECT_TRUE(shown);
    }
    // Width in twips of one '-' in the grid's own font. Column widths counted in characters are
    // multiples of it, so 7 characters are expected as 7 * dash(w).
    static int dash(const Frm汽配进货单明细& w) {
        return ui::PixelsToTwipsX(QFontMetrics(w.MSFlexGrid1->font()).horizontalAdvance('-'));
    }
};

TEST_F(DocumentViewerTest, ShowsTheHeaderAmountsAndLinesOfTheDocument) {
    // With no decimals the price 12.5 has to appear as 13, which shows that the cell went through
    // the amount format.
    Decimals = 0;
    const int id = AddDocument(*car(), {});
    // A second document with three lines of its own. The grid must still have 3 rows, one heading
    // and two lines, so lines of another document would be noticed.
    Doc other = Kind("进货", {}, "JH0002");
    other.lines = 3;
    AddDocument(*car(), other);
    view(id, [](Frm汽配进货单明细& w) {
        EXPECT_EQ(w.windowTitle(), "商品进货单明细");
        EXPECT_EQ(w.Frame1->title(), "采购单");
        EXPECT_EQ(w.Text[11]->text(), "100");  // 应付
        EXPECT_EQ(w.Text[8]->text(), "90");    // 实付
        EXPECT_EQ(w.Text[12]->text(), "-10");  // 优惠: 实付 less 应付
        EXPECT_EQ(w.Text[1]->text(), "东方配件");
        EXPECT_EQ(w.Text[4]->text(), "总仓");
        EXPECT_EQ(w.Text[5]->text(), "2026-12-01");
        EXPECT_EQ(w.Text[13]->text(), "月初进货");
        EXPECT_TRUE(w.Text[1]->isReadOnly());
        const ui::FlexGrid* g = w.MSFlexGrid1;
        ASSERT_EQ(g->rows(), 3);
        EXPECT_EQ(g->textMatrix(1, 3), "B1");
        EXPECT_EQ(g->textMatrix(2, 5), "刹车片2");
        EXPECT_EQ(g->textMatrix(1, 13), "13");  // the price through the amount format
        EXPECT_EQ(g->textMatrix(0, 3), "项1");
        EXPECT_EQ(g->textMatrix(0, 12), "项7");
        EXPECT_EQ(g->textMatrix(0, 21), "保质期");
        EXPECT_EQ(g->textMatrix(1, 23), "JH0001");
        EXPECT_TRUE(g->hasFocus());
        EXPECT_FALSE(w.SmartNetXpButton尺码颜色->isVisible());
    });
}

TEST_F(DocumentViewerTest, TheNumberFollowsTheDocumentsKindAndATransferNamesItsWarehouses) {
    struct Case {
        Doc doc;
        int mode;
        QString caption, number, supplierLabel, warehouseLabel;
    };
    // An order is numbered by 订货单号. The receipt holds both numbers and must show JH0009, not the
    // DH0007 it came from; a null number gives an empty box. For a transfer the supplier field
    // holds the receiving warehouse, hence the changed labels.
    const std::vector<Case> cases{
        {Kind("订货", "DH0007", {}), 2, "订货单号", "DH0007", "供 应 商", "仓    库"},
        {Kind("进货", "DH0007", "JH0009"), 1, "采购单号", "JH0009", "供 应 商", "仓    库"},
        {Kind("进货", {}, {}), 1, "采购单号", "", "供 应 商", "仓    库"},
        {Kind("调拨", {}, "DB0001", "分店仓"), 6, "采购单号", "DB0001", "调入仓库", "调出仓库"},
    };
    for (const Case& c : cases) {
        const int id = AddDocument(*car(), c.doc);
        DocMode = std::int16_t(c.mode);
        view(id, [&](Frm汽配进货单明细& w) {
            EXPECT_EQ(w.Label[1]->text(), c.caption) << c.doc.type.toStdString();
            EXPECT_EQ(w.Text[2]->text(), c.number) << c.doc.type.toStdString();
            EXPECT_EQ(w.Label[7]->text(), c.supplierLabel);
            EXPECT_EQ(w.Label[9]->text(), c.warehouseLabel);
        });
        EXPECT_EQ(DocMode, c.mode);  // never set by the viewer
    }
}

TEST_F(DocumentViewerTest, TaxColumnsAndAHiddenShelfLifeFollowTheSettings) {
    const int id = AddDocument(*car(), {});
    for (bool tax : {false, true}) {
        // Switches the two tax columns: off gives width 0, on gives 7 and 10 characters, the
        // QtyChars and MoneyChars of SetUp. The other columns checked below must not react to it.
        SysChoice[4] = tax;
        view(id, [&](Frm汽配进货单明细& w) {
            const ui::FlexGrid* g = w.MSFlexGrid1;
            EXPECT_EQ(g->colWidthTwips(17), tax ? 7 * dash(w) : 0);
            EXPECT_EQ(g->colWidthTwips(18), tax ? 10 * dash(w) : 0);
            EXPECT_EQ(g->colWidthTwips(11), 7 * dash(w));
            EXPECT_EQ(g->colWidthTwips(21), 900);  // the shipped width
            for (int c : {0, 1, 2, 9, 14, 15, 16, 19, 20, 24, 25}) EXPECT_EQ(g->colWidthTwips(c), 0) << c;
        });
    }
    // A negative stored width stands for a hidden column: -300 must come out as 0 in the grid. The
    // change is made between two openings, so it is the next viewer that picks it up.
    db::Connection::open(LocalDbPath())->exec("UPDATE 显示宽度表 SET 保质期=-300 WHERE 内容='进货单明细'");
    view(id, [](Frm汽配进货单明细& w) { EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(21), 0); });
}

TEST_F(DocumentViewerTest, AWidenedColumnIsKeptByReturnAndEscNotByTheCloseBox) {
    const int id = AddDocument(*car(), {});
    // Reads the width of the 编码 column back from the local database, so the test sees what was
    // stored and not what the grid holds.
    auto stored = [] {
        return db::Connection::open(LocalDbPath())
            ->scalar("SELECT 编码 FROM 显示宽度表 WHERE 内容='进货单明细'")
            .toInt();
    };
    const int shipped = stored();
    auto widen = [](Frm汽配进货单明细& w) { w.MSFlexGrid1->setColWidthTwips(3, 2400); };
    // Closing the window directly must leave the table as it was, although the grid had been
    // widened to 2400.
    view(id, widen, [](Frm汽配进货单明细& w) { w.close(); });
    EXPECT_EQ(stored(), shipped);
    view(id, widen, [](Frm汽配进货单明细& w) { ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape); });
    EXPECT_EQ(stored(), 2400);
    // The third opening first proves that the 2400 kept by Esc is used again, then leaves through
    // the button with 1600. A smaller value shows that narrowing is stored as well.
    view(id, [](Frm汽配进货单明细& w) { EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(3), 2400); },
         [](Frm汽配进货单明细& w) {
             w.MSFlexGrid1->setColWidthTwips(3, 1600);
             w.SmartNetXpButton退出_Click();
         });
    EXPECT_EQ(stored(), 1600);
}

TEST_F(DocumentViewerTest, AnUnknownDocumentShowsEmptyBoxesAndNoLines) {
    Decimals = 2;
    view(4711, [](Frm汽配进货单明细& w) {
        for (int t = 1; t <= 14; ++t) EXPECT_EQ(w.Text[std::size_t(t)]->text(), "") << t;
        // The heading row stays even without a document, so one row means no lines.
        EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    });
}

// ---- reading while another workstation rewrites the document

// Rewrites document `id` over and over until the reader is done: a new version of header
// and lines in one transaction, now and then deleted in one and added back in the next.
const bool registered = [] {
    // Runs while the program's globals are set up, ahead of the tests, so the name is known when a
    // worker is started. The arguments are program folder, document id, number of rounds and the
    // path of the go file.
    RegisterWorker("doc-writer", [](const QStringList& args) {
        return RunWorkerSteps([&] {
            SetProgramFolder(args.value(0));
            const int id = args.value(1).toInt(), rounds = args.value(2).toInt();
            // The reader creates this file when it has seen enough. The writer looks for it before
            // each round, so the round count is merely an upper limit.
            const QString done = args.value(3) + ".read";
            auto c = car();
            WaitForGo(args.value(3));
            for (int i = 1; i <= rounds && !QFileInfo::exists(done); ++i) {
                db::Transaction t(*c);
                c->exec("DELETE FROM 进货明细 WHERE 总单编号=?", {id});
                // Every fifth round commits with header and lines both gone, and the next round
                // puts the document back under the same id. This gives the reader moments in which
                // nothing may be found.
                if (i % 5 == 0) {
                    c->exec("DELETE FROM 进库表 WHERE 编号=?", {id});
                    t.commit();
                    continue;
                }
                // Between 1 and 7 lines: round 6 writes 7, round 7 writes 1. Neighbouring rounds
                // differ in their count, so a header read with the lines of the next version does
                // not match.
                const int lines = 1 + i % 7;
                c->exec("INSERT OR REPLACE INTO 进库表 (编号, 类型, 采购单号, 总项数, 入库) VALUES (?, '进货', ?, ?, ?)",
                        {id, QString::number(i), lines, i % 2});
                for (int l = 0; l < lines; ++l)
                    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 备注) VALUES (?, 'X', ?)", {id, QString::number(i)});
                t.commit();
            }
        });
    });
    RegisterWorker("doc-reader", [](const QStringList& args) {
        return RunWorkerSteps([&] {
            SetProgramFolder(args.value(0));
            const int id = args.value(1).toInt(), versions = args.value(2).toInt();
            auto c = car();
            WaitForGo(args.value(3));
            // Reads until it has seen `versions` versions and the document gone a few times.
            int whole = 0, missing = 0, torn = 0;
            QSet<QString> seen;
            QElapsedTimer time;
            time.start();
            // Both goals must be met, enough different versions and three misses; the 30 seconds
            // keep the loop from running on if one is not reached.
            while ((int(seen.size()) < versions || missing < 3) && time.elapsed() < 30000) {
                const purchasing::DocumentView v = purchasing::ReadDocumentView(*c, id);
                if (!v.found()) {
                    // No header but some lines is a torn read too, counted besides the miss.
                    torn += v.lines.empty() ? 0 : 1;
                    ++missing;
                    continue;
                }
                // A read is whole when the header's 总项数 equals the number of lines and each line
                // bears the header's number, which the writer puts into the 备注 of every line.
                bool same = int(v.lines.size()) == v.field("总项数").toInt();
                for (const auto& l : v.lines.rows) same = same && l[22].toString() == v.number();
                (same ? whole : torn) += 1;
                seen.insert(v.number());
            }
            QFile(args.value(3) + ".read").open(QIODevice::WriteOnly);
            std::cout << whole << ' ' << missing << ' ' << torn << '\n';
        });
    });
    return true;
}();

TEST_F(DocumentViewerTest, ADocumentRewrittenMeanwhileIsReadWholeOrNotAtAll) {
    ASSERT_TRUE(registered);
    const int id = AddDocument(*car(), {});
    const QString go = home() + "/go";
    const QString h = home(), doc = QString::number(id);
    // Results come back in the order of the workers, so out[1] is the reader's line of three
    // counts: whole, missing, torn.
    const auto out = RunWorkersTogether(go, {{"doc-writer", h, doc, "100000", go}, {"doc-reader", h, doc, "40", go}});
    ASSERT_EQ(out.size(), 2u);
    const QList<QByteArray> f = out[1].trimmed().split(' ');
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[2].toInt(), 0) << "torn reads";
    EXPECT_GT(f[0].toInt(), 0);
    EXPECT_GT(f[1].toInt(), 0);  // the writer really ran meanwhile
}

}  // namespace
