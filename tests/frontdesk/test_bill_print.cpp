// The bill on a fresh program folder, printing into a print folder: what it draws from the
// board's figures and the occupancy's lines, live and as a reprint, the number it carries,
// what printing returns, and the layout dialog.
#include <QRegularExpression>
#include "Fixture.h"
#include "TestRows.h"
#include "app/Areas.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm打印参数.h"
#include "frontdesk/BillFigures.h"
#include "frontdesk/BillPrint.h"
#include "frontdesk/Frm帐单.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QDir>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Window = Frm帐单;

const QDateTime kNow = QDateTime::fromString("2024-05-10T20:00:00", Qt::ISODate);
constexpr int kSession = 31;

struct Line {
    Line(const QString& name, double qty, double price, int code, bool confirmed = true,
         const QString& unit = QStringLiteral("份"), const QString& category = QStringLiteral("热菜"),
         const QString& handler = {})
        : name(name), qty(qty), price(price), code(code), confirmed(confirmed), unit(unit), category(category),
          handler(handler) {}
    QString name;
    double qty, price;
    int code;  // 折扣
    bool confirmed;
    QString unit, category, handler;
};

void addLive(const Line& l, int session = kSession) {
    menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 折扣, 确认, 经办人, 库编号, 台号) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '8')",
                 {l.name, l.qty, l.price, l.unit, l.category, l.code, l.confirmed ? 1 : 0, l.handler, session});
}

void addSettled(const Line& l, const QString& occupancy) {
    lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 折扣, 确认, 经办人, 价格) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 999)",
                {occupancy, l.name, l.qty, l.price, l.unit, l.category, l.code, l.confirmed ? 1 : 0, l.handler});
}

// The board's worked case: 2 × 30 discountable (ordered as two lines), 50 exempt, a 20 gift,
// a 40 not yet confirmed.
void workedLines() {
    addLive({"红烧肉", 1, 30, 0, true, "份", "热菜", "李"});
    addLive({"茅台", 1, 50, 1, true, "瓶", "酒水"});
    addLive({"红烧肉", 1, 30, 0, true, "份", "热菜", "李"});
    addLive({"果盘", 1, 20, 3});
    addLive({"鲈鱼", 1, 40, 0, false});
    addLive({"米饭", 1, 2, 0}, kSession + 1);  // another occupancy
}

void setTable(const QString& column, const QVariant& v) {
    cash()->exec(QStringLiteral("UPDATE 台面表 SET %1=? WHERE 编号=?").arg(column), {v, TableId});
}

QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(); }

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text drawn after a label (a sum line's amount, a header cell); "<none>" without the label.
QString after(const QStringList& texts, const QString& label) {
    const qsizetype i = texts.indexOf(label);
    return i < 0 ? QStringLiteral("<none>") : texts.value(i + 1);
}

class BillPrintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        saved_ = {Decimals, ShopName, BillPrintGifts, MainWindowState};
        Decimals = 2;
        ShopName = QStringLiteral("和平饭店");
        BillPrintGifts = 1;
        MainWindowState = 0;
        auto c = cash();
        c->exec("DELETE FROM 台面表");
        // Opened at 18:30 with bill number 58, 60 an hour, 折扣 90, minimum 300.
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 帐单编号, 开房日期, 开房时间, 房间单价, 折扣, 最底消费) "
                "VALUES ('8', '大厅', '满', ?, '58', '2024-05-10', '18:30:00', 60, 90, 300)",
                {kSession});
        TableId = std::int32_t(c->lastInsertId());
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 帐单编号) VALUES ('9', '大厅', '满', '59')");
        menu()->exec("UPDATE 编号参数 SET 内容='59' WHERE 名称='帐单编号'");  // another table opened since
        menu()->exec("DELETE FROM 已点菜单表");
        // Wide enough that no cell wraps, so each cell reads back as one text.
        menu()->exec("UPDATE 餐饮打印宽度 SET 名称=1600, 单位=600, 单价=700, 数量=600, 金额=900, 经办人=700 "
                     "WHERE 内容='结帐单'");
        TableNo = "8";
        SessionId = kSession;
        BillMode = "1";
        BillCashier = QStringLiteral("王");
        BillPayMethod = QStringLiteral("现金");
        BillNo = QStringLiteral("stale");
    }
    void TearDown() override {
        Window::Instance().hide();
        print::SetPrintFolder({});
        std::tie(Decimals, ShopName, BillPrintGifts, MainWindowState) = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // The figures as the board computes them for its table at kNow.
    void boardFigures() {
        db::Recordset table = db::Recordset::query(cash(), "SELECT * FROM 台面表 WHERE 编号=?", {TableId});
        table.moveFirst();
        db::Recordset lines =
            db::Recordset::query(menu(), "SELECT * FROM 已点菜单表 WHERE 库编号=? ORDER BY 自动编号", {SessionId});
        PublishBillFigures(ComputeBillFigures(BillTableOf(table), BillLinesOf(lines), kNow));
    }
    QStringList drawn() { return DrawBill(kNow).doc.textsOnPage(1); }
    QStringList files() const { return QDir(prints_.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    Window& open() {
        Window& w = Window::Instance();
        w.Form_Load();
        return w;
    }

    QTemporaryDir prints_;
    std::tuple<std::int16_t, QString, std::int16_t, std::int32_t> saved_;
};

const QStringList kTitles{"名称", "单价", "数量", "单位", "价格", "经办人"};

}  // namespace

// The worked case as the board hands it over: every section in its place, the 40 nowhere.
TEST_F(BillPrintTest, WorkedCaseDrawsEverySectionFromTheBoardsFigures) {
    workedLines();
    boardFigures();
    const BillPrintout bill = DrawBill(kNow);
    const QStringList texts = bill.doc.textsOnPage(1);
    const QStringList header{"和平饭店", "台    号", "8",          "编    号", "58",         "开机日期",
                             "2024-05-10", "开机时间", "18:30:00", "结帐日期", "2024-05-10", "结帐时间",
                             "20:00:00", "收 银 员", "王",        "结帐方式", "现金"};
    EXPECT_EQ(texts.mid(0, header.size()), header);
    const QStringList body =
        kTitles + QStringList{"红烧肉", "30", "2", "份", "60.00", "李", "小计", "60.00", "折扣:  90%", "-6.00"} +
        kTitles +
        QStringList{"茅台", "50", "1", "瓶", "50", "不可打折小计", "50.00", "计时费", "90.00", "合计", "194.00",
                    "最底消费", "300.00", "赠送清单"} +
        kTitles + QStringList{"果盘", "20", "1", "份", "20", "赠送小计", "20.00"};
    EXPECT_EQ(texts.mid(header.size()), body);
    EXPECT_EQ(bill.number, "58");
    EXPECT_EQ(SlipWidth, 5100);
    for (const print::Item& it : bill.doc.itemsOnPage(1)) {
        if (it.kind == print::Item::Line) {
            EXPECT_EQ(it.w, 5100);
        } else if (it.kind == print::Item::Text) {
            EXPECT_EQ(it.font.bold, it.text == "和平饭店") << it.text.toStdString();
            EXPECT_EQ(it.font.size, it.text == "和平饭店" ? 14 : 10) << it.text.toStdString();
        }
    }
    EXPECT_EQ(bill.doc.pageCount(), 1);

    BillPrintGifts = 0;  // the gift lines still print, their subtotal not
    const QStringList noGiftTotal = drawn();
    const QStringList gifts = QStringList{"赠送清单"} + kTitles + QStringList{"果盘", "20", "1", "份", "20"};
    EXPECT_EQ(noGiftTotal.mid(noGiftTotal.indexOf("赠送清单")), gifts);
    EXPECT_FALSE(noGiftTotal.contains("赠送小计"));
}

// Each later sum line by its own condition, the figures from the board for the changed table.
TEST_F(BillPrintTest, SumLinesFollowTheirConditions) {
    workedLines();
    const struct Case {
        const char* name;
        std::function<void()> change;
        QStringList present;  // label, amount, ...
        QStringList absent;
    } cases[] = {
        // No discount: one table of discountable and exempt lines, one 小计 over both.
        {"no discount",
         [] { setTable("折扣", 0); },
         {"小计", "110.00", "计时费", "90.00", "最底消费", "300.00"},
         {"折扣:  0%", "不可打折小计", "合计"}},
        {"deposit",
         [] {
             setTable("折扣", 0);
             setTable("预付金额", 50);
         },
         // The total of 200 raised to the minimum of 300, less the deposit: what the settlement asks.
         {"已收订金", "50.00", "实际金额", "250.00"},
         {"实收"}},
        {"received and deposit",
         [] {
             setTable("实收", 180);
             setTable("预付金额", 50);
         },
         {"合计", "194.00", "实收", "180.00", "已收订金", "50.00", "实际金额", "130.00"},
         {}},
        {"minimum equal to the amount due", [] { setTable("最底消费", 194); }, {"合计", "194.00"},
         {"最底消费"}},
        {"free", [] { setTable("免单", 1); }, {"全部免单", "0.00"}, {}},
        {"no room time", [] { setTable("房间单价", 0); }, {"合计", "104.00"}, {"计时费"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cash()->exec("UPDATE 台面表 SET 折扣=90, 预付金额=0, 实收=0, 最底消费=300, 免单=0, 房间单价=60 WHERE 编号=?",
                     {TableId});
        c.change();
        boardFigures();
        const QStringList texts = drawn();
        for (qsizetype i = 0; i + 1 < c.present.size(); i += 2) EXPECT_EQ(after(texts, c.present[i]), c.present[i + 1]);
        for (const QString& label : c.absent) EXPECT_FALSE(texts.contains(label)) << label.toStdString();
        EXPECT_FALSE(texts.contains("鲈鱼"));
        EXPECT_FALSE(texts.contains("米饭"));
    }

    // Nothing discountable or exempt: no line table and no 小计 though confirmed lines exist.
    cash()->exec("UPDATE 台面表 SET 折扣=90, 预付金额=0, 实收=0, 最底消费=300, 免单=0, 房间单价=60 WHERE 编号=?", {TableId});
    boardFigures();
    BillSubtotal = BillFixedSubtotal = 0;
    const QStringList texts = drawn();
    EXPECT_FALSE(texts.contains("红烧肉"));
    EXPECT_FALSE(texts.contains("茅台"));
    EXPECT_FALSE(texts.contains("小计"));
    EXPECT_EQ(after(texts, "计时费"), "90.00");
    EXPECT_EQ(after(texts, "合计"), "194.00");
    EXPECT_EQ(texts.count("名称"), 1);  // the gift table's
}

// Lines merge only when name, price, unit, code, category and handler agree; a return nets
// in, a group of 0 still shows; the main 价格 follows the decimals setting as the SQL Format
// would, the exempt and gift sections show plain sums.
TEST_F(BillPrintTest, LineGroupsAndTheirAmounts) {
    addLive({"鱼", 2, 12.5, 0, true, "条", "海鲜", "李"});
    addLive({"鱼", -1, 12.5, 0, true, "条", "海鲜", "李"});
    addLive({"鱼", 1, 12.5, 0, true, "条", "海鲜", "张"});
    addLive({"鱼", 1, 15, 0, true, "条", "海鲜", "李"});
    addLive({"可乐", 1, 3.5, 0, true, "瓶", "酒水"});
    addLive({"可乐", -1, 3.5, 0, true, "瓶", "酒水"});
    addLive({"啤酒", 3, 4.1, 1, true, "瓶", "酒水"});
    addLive({"果盘", 2, 7.25, 3});
    boardFigures();
    const struct {
        std::int16_t decimals;
        QStringList main, fixed, gift;
    } cases[] = {
        {2, {"鱼", "12.5", "1", "条", "12.50", "李", "鱼", "12.5", "1", "条", "12.50", "张", "鱼", "15", "1", "条",
             "15.00", "李", "可乐", "3.5", "0", "瓶", "0.00"},
         {"啤酒", "4.1", "3", "瓶", "12.3"}, {"果盘", "7.25", "2", "份", "14.5"}},
        {1, {"鱼", "12.5", "1", "条", "12.5", "李"}, {"啤酒", "4.1", "3", "瓶", "12.3"}, {"果盘", "7.25", "2", "份", "14.5"}},
        {0, {"鱼", "12.5", "1", "条", "13", "李"}, {"啤酒", "4.1", "3", "瓶", "12.3"}, {"果盘", "7.25", "2", "份", "14.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        Decimals = c.decimals;
        const QStringList texts = drawn();
        const qsizetype main = texts.indexOf("名称"), fixed = texts.indexOf("名称", main + 1),
                        gift = texts.indexOf("名称", fixed + 1);
        ASSERT_GE(gift, 0);
        EXPECT_EQ(texts.mid(main + 6, c.main.size()), c.main);  // 海鲜 sorts before 酒水
        EXPECT_EQ(texts.mid(fixed + 6, c.fixed.size()), c.fixed);
        EXPECT_EQ(texts.mid(gift + 6, c.gift.size()), c.gift);
        for (double amount : {12.5, 0.05, 1234.565, -6.0})
            EXPECT_EQ(FormatAmount(amount), menu()->scalar("SELECT " + SqlFormatAmount("?"), {amount}).toString());
    }
}

// A reprint lists the settled lines of its occupancy, carries the settled bill's number and
// closing time, and prints 全部免单 only for an occupancy settled free.
TEST_F(BillPrintTest, ReprintFromTheSettledLines) {
    workedLines();
    boardFigures();
    const QString occupancy = "77";
    addSettled({"红烧肉", 2, 30, 0, true, "份", "热菜", "李"}, occupancy);
    addSettled({"茅台", 1, 50, 1, true, "瓶", "酒水"}, occupancy);
    addSettled({"果盘", 1, 20, 3}, occupancy);
    addSettled({"鲈鱼", 1, 40, 0, false}, occupancy);
    addSettled({"龙虾", 1, 300, 0}, "770");
    addSettled({"鲍鱼", 1, 200, 0}, "7");
    lib()->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式) VALUES (77, '', 100, '现金')");
    lib()->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式) VALUES (77, '1203', 94, '刷卡')");
    lib()->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式) VALUES (78, '1204', 50, '现金')");
    lib()->exec("INSERT INTO libtab (编号, 台号, 实收, 价格) VALUES (77, '8', 0, 194)");
    BillMode = "2";
    TableId = 77;
    SessionId = kSession;  // what the live bill left; a reprint does not read it
    BillMinCharge = 0;
    BillFree = false;
    BillOpenDate = "2024-05-09";
    BillOpenTime = "19:00:00";
    BillEndDate = "2024-05-09";
    BillEndTime = "23:10:05";

    const BillPrintout bill = DrawBill(kNow);
    const QStringList texts = bill.doc.textsOnPage(1);
    EXPECT_EQ(bill.number, "1203");
    EXPECT_EQ(counter(), "59");
    EXPECT_EQ(after(texts, "编    号"), "1203");
    EXPECT_EQ(after(texts, "开机日期"), "2024-05-09");
    EXPECT_EQ(after(texts, "结帐日期"), "2024-05-09");
    EXPECT_EQ(after(texts, "结帐时间"), "23:10:05");
    EXPECT_EQ(texts.mid(texts.indexOf("名称") + 6, 6), QStringList({"红烧肉", "30", "2", "份", "60.00", "李"}));
    EXPECT_EQ(after(texts, "茅台"), "50");
    EXPECT_EQ(after(texts, "果盘"), "20");
    for (const char* other : {"鲈鱼", "龙虾", "鲍鱼", "999"}) EXPECT_FALSE(texts.contains(other)) << other;
    EXPECT_EQ(after(texts, "全部免单"), "0.00");  // settled free, though BillFree is false

    lib()->exec("UPDATE libtab SET 实收=194 WHERE 编号=77");
    BillFree = true;  // left over from a live bill
    EXPECT_FALSE(drawn().contains("全部免单"));
    for (const char* mode : {"3", "", "x"}) {
        BillMode = mode;
        EXPECT_EQ(after(drawn(), "编    号"), "1203") << mode;
    }
    BillMode = "1";
    TableId = 0;  // no table row: no number
    EXPECT_EQ(after(drawn(), "台    号"), "8");
    EXPECT_EQ(after(drawn(), "编    号"), "开机日期");
}

// Number 58 taken at opening, the counter at 59: both copies say 58, BillNo returns it and the
// counter stays; a copy that does not come out leaves BillNo as it was.
TEST_F(BillPrintTest, PrintingReturnsTheTablesOwnNumber) {
    workedLines();
    boardFigures();
    Window& w = open();
    EXPECT_EQ(w.windowTitle(), "帐单");
    EXPECT_EQ(BillNo, "");
    EXPECT_EQ(after(w.document().textsOnPage(1), "编    号"), "58");
    for (auto [b, caption] : {std::pair{w.SmartNetXpButton打印, "打印(&P)"}, {w.SmartNetXpButton取消, "取消(&Q)"},
                              {w.SmartNetXpButton设置, "设置(&S)"}})
        EXPECT_EQ(b->caption(), QString::fromUtf8(caption));

    w.SmartNetXpButton打印_Click();
    w.SmartNetXpButton打印_Click();
    EXPECT_EQ(BillNo, "58");
    EXPECT_EQ(counter(), "59");
    EXPECT_TRUE(ui::ShownMessages().empty());
    ASSERT_EQ(files().size(), 2);
    for (const QString& f : files()) {
        const QString pdf = pdfText(prints_.path() + "/" + f);
        for (const char* s : {"和平饭店", "58", "红烧肉", "194.00", "赠送清单"})
            EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
        // 59 as a number of its own, not the minutes or seconds of the printing time.
        EXPECT_FALSE(pdf.contains(QRegularExpression(QStringLiteral("(?<![:\\d])59(?![:\\d])")))) << pdf.toStdString();
    }
    EXPECT_EQ(cash()->scalar("SELECT 帐单编号 FROM 台面表 WHERE 编号=?", {TableId}).toString(), "58");  // the board writes it

    // The print folder cannot be made: told, nothing out, BillNo still the last printed.
    setTable("帐单编号", "60");
    QFile blocker(prints_.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    print::SetPrintFolder(prints_.path() + "/file/sub");
    w.SmartNetXpButton打印_Click();
    EXPECT_TRUE(ui::LastMessage().startsWith("无法创建打印目录")) << ui::LastMessage().toStdString();
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(BillNo, "58");
    EXPECT_EQ(files().size(), 2);
}

// Through the registry as the board opens it: the preview has the focus, Esc closes like 取消,
// and a bill closed unprinted returns "".
TEST_F(BillPrintTest, ClosedUnprintedReturnsNothing) {
    workedLines();
    boardFigures();
    RegisterAreaWindows();
    int shown = 0;
    for (int key : {Qt::Key_Escape, Qt::Key_Q}) {
        ui::OnModal("Frm帐单", [&, key](QDialog* d) {
            ++shown;
            auto* w = static_cast<Window*>(d);
            EXPECT_EQ(BillNo, "");
            EXPECT_TRUE(w->VSPrinter1->hasFocus() || w->VSPrinter1->isAncestorOf(QApplication::focusWidget()));
            if (key == Qt::Key_Escape) ui::PressKey(w->VSPrinter1, Qt::Key_Escape);
            else ui::PressKey(w, Qt::Key_Q, Qt::AltModifier);
            EXPECT_FALSE(w->isVisible());
        });
        BillNo = "stale";
        EXPECT_TRUE(OpenWindow("Frm帐单", "帐单"));
        EXPECT_EQ(BillNo, "");
    }
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(files().isEmpty());
}

// In the shipped layout and in a narrower one each header value stays on one line inside its column:
// the dates as yyyy-MM-dd, the times as HH:mm:ss.
TEST_F(BillPrintTest, HeaderDatesAndTimesStayOnOneLine) {
    workedLines();
    boardFigures();
    BillOpenDate = "2024-05-10";
    for (const char* widths : {"名称=1200, 单位=500, 单价=550, 数量=500, 金额=850, 经办人=700",
                               "名称=1000, 单位=500, 单价=500, 数量=450, 金额=800, 经办人=600"}) {
        SCOPED_TRACE(widths);
        menu()->exec(QString("UPDATE 餐饮打印宽度 SET %1 WHERE 内容='结帐单'").arg(widths));
        const print::Document doc = DrawBill(kNow).doc;
        const QStringList texts = doc.textsOnPage(1);
        for (auto [label, value] : {std::pair{"开机日期", "2024-05-10"}, {"结帐日期", "2024-05-10"},
                                    {"开机时间", "18:30:00"}, {"结帐时间", "20:00:00"}})
            EXPECT_EQ(after(texts, label), value) << label;
        // Each row of the header left to right on one line within the slip: label, value, label, value.
        std::vector<print::Item> header;
        for (const print::Item& it : doc.itemsOnPage(1))
            if (it.kind == print::Item::Text && header.size() < 17) header.push_back(it);
        for (std::size_t i = 1; i + 3 < header.size(); i += 4) {
            SCOPED_TRACE(header[i].text.toStdString());
            for (std::size_t j = i; j < i + 3; ++j) {
                EXPECT_EQ(header[j + 1].y, header[j].y);
                EXPECT_LT(header[j].x + header[j].w, header[j + 1].x);
            }
            EXPECT_LE(header[i + 3].x + header[i + 3].w, 100 + SlipWidth);
        }
    }
}

// The bill is the six widths wide; 设置 edits 结帐单 and only a saved layout redraws. The layout's printer is taken when it is
// installed, else the default printer.
TEST_F(BillPrintTest, LayoutSettingsAndPrinterChoice) {
    workedLines();
    boardFigures();
    // Six widths: 1200 + 400 + 600 + 450 + 700 + 600.
    menu()->exec("UPDATE 餐饮打印宽度 SET 名称=1200, 单位=400, 单价=600, 数量=450, 金额=700, 经办人=600 "
                 "WHERE 内容='结帐单'");
    Window& w = open();
    EXPECT_EQ(w.printer(), "");
    EXPECT_EQ(SlipWidth, 3950);

    ui::OnModal("Frm打印参数", [](QDialog* d) {
        menu()->exec("UPDATE 餐饮打印宽度 SET 名称=3000 WHERE 内容='结帐单'");  // not this dialog's doing
        static_cast<Frm打印参数*>(d)->SmartNetXpButton取消_Click();
    });
    w.SmartNetXpButton设置_Click();
    EXPECT_EQ(PrintKey, "结帐单");
    EXPECT_EQ(SlipWidth, 3950);  // cancelled: not redrawn

    ui::OnModal("Frm打印参数", [](QDialog* d) {
        auto* p = static_cast<Frm打印参数*>(d);
        p->box("名称")->setText("2000");
        p->SmartNetXpButton确认_Click();
    });
    w.SmartNetXpButton设置_Click();
    EXPECT_EQ(SlipWidth, 4750);
    for (const print::Item& it : w.document().itemsOnPage(1)) {
        if (it.kind == print::Item::Line) {
            EXPECT_EQ(it.w, 4750);
        }
    }

    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='没有这台' WHERE 内容='结帐单'");
    w.ShowImage();
    EXPECT_EQ(w.printer(), "");
    w.SmartNetXpButton打印_Click();
    EXPECT_EQ(BillNo, "58");
    EXPECT_EQ(files().size(), 1);

    if (!print::installedPrinters().contains("厨房")) GTEST_SKIP() << "no queue 厨房: run tools/cups-setup as root";
    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='厨房' WHERE 内容='结帐单'");
    w.ShowImage();
    EXPECT_EQ(w.printer(), "厨房");
    w.SmartNetXpButton打印_Click();
    EXPECT_TRUE(files().contains("厨房-0001.pdf")) << files().join(',').toStdString();
}
