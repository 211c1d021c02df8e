// The order tickets on a fresh program folder, printing into a print folder: the local
// ticket's preview and print, the network print per station printer, what each
// stamps, failures of the job and of the stamping, and two workstations at once.
#include "Fixture.h"
#include "RealPrinting.h"
#include "TableWrites.h"
#include "TestRows.h"
#include "app/Areas.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm打印参数.h"
#include "frontdesk/Frm打印ORDER单.h"
#include "frontdesk/OrderTickets.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <set>

namespace {

using Window = Frm打印ORDER单;
using Ids = std::vector<qint64>;

const QString kDept = QStringLiteral("中餐");

void station(const QString& name, const QString& printer) {
    menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES (?, ?)", {name, printer});
}

struct Line {
    QString name;
    double qty = 1, price = 10;
    QString station;
    QString tableNo = QStringLiteral("8");
    QString dept = kDept;
    bool confirmed = false;
    qint64 dish = 0;
};

qint64 add(const Line& l) {
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 出品, 台号, 部门, 确认, 菜单编号, 输入员, 日期, 时间, 统计日期) "
            "VALUES (?, ?, ?, '份', ?, ?, ?, ?, ?, '点菜员', '2024-05-09', '12:00:00', '2024-05-09')",
            {l.name, l.qty, l.price, l.station, l.tableNo, l.dept, l.confirmed, l.dish});
    return c->lastInsertId();
}

QString col(qint64 line, const char* column) {
    return menu()
        ->scalar(QStringLiteral("SELECT %1 FROM 已点菜单表 WHERE 自动编号=?").arg(QString::fromUtf8(column)), {line})
        .toString();
}

// 确认 and 打印编号 of each line, "1/101" or "0/".
QStringList stamps(const Ids& lines) {
    QStringList out;
    for (qint64 l : lines) out << col(l, "确认") + "/" + col(l, "打印编号");
    return out;
}
QStringList repeated(const QString& s, std::size_t n) { return QStringList(qsizetype(n), s); }

QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='菜单编号'").toString(); }
void setCounter(const QString& v) { menu()->exec("UPDATE 编号参数 SET 内容=? WHERE 名称='菜单编号'", {v}); }

QStringList rowsOf(const std::shared_ptr<db::Connection>& c, const char* table) {
    QStringList out;
    for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(table))).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

bool printerInstalled(const QString& name) { return print::installedPrinters().contains(name); }

class OrderTicketsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        saved_ = {Decimals, VenueName, MainWindowState};
        Decimals = 2;
        VenueName.clear();
        MainWindowState = 0;
        auto c = cash();
        c->exec("DELETE FROM 台面表");
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES ('8', ?, '满', 5)", {kDept});
        TableId = std::int32_t(c->lastInsertId());
        TableNo = "8";
        WorkDept = kDept;
        SessionId = 5;
        menu()->exec("DELETE FROM 出品表");
        menu()->exec("DELETE FROM 已点菜单表");
    }
    void TearDown() override {
        Window::Instance().hide();
        db::SetWriteHook({});
        print::SetPrintFolder({});
        std::tie(Decimals, VenueName, MainWindowState) = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    OrderTable table() const { return {TableId, TableNo, SessionId, WorkDept}; }
    QStringList files() const { return QDir(prints_.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString file(const QString& name) const { return prints_.path() + "/" + name; }
    Window& open() {
        Window& w = Window::Instance();
        w.Form_Load();
        return w;
    }

    QTemporaryDir prints_;
    std::tuple<std::int16_t, QString, std::int32_t> saved_;
};

// Stations 热菜, 酒水, 凉菜 in stored order; open lines for 热菜 and 凉菜 only, and lines that
// belong on no ticket of this table.
struct Kitchen {
    Ids hot, cold, others;
    qint64 stock = 0;
};

Kitchen kitchen(const QString& hotPrinter = "厨房", const QString& barPrinter = "K9", const QString& coldPrinter = "") {
    station("热菜", hotPrinter);
    station("酒水", barPrinter);
    station("凉菜", coldPrinter);
    Kitchen k;
    k.stock = AddStockRow({{"名称", "猪肉"}, {"仓库", "主仓"}, {"数量", 7}});
    menu()->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引) VALUES ('红烧肉', 10, '份', ?, ?)", {kDept, k.stock});
    const qint64 dish = menu()->lastInsertId();
    for (double q : {1.0, 2.0, 1.0, -1.0}) k.hot.push_back(add({"红烧肉", q, 10, "热菜", "8", kDept, false, dish}));
    k.hot.push_back(add({"白灼虾", 1, 8, "热菜"}));
    k.cold.push_back(add({"拍黄瓜", 1, 6, "凉菜"}));
    k.others = {add({"红烧肉", 5, 10, "热菜", "8", kDept, true}),  // confirmed
                add({"红烧肉", 1, 10, "热菜", "9"}),               // another table
                add({"红烧肉", 1, 10, "热菜", "8", "西餐"}),       // another department
                add({"米饭", 1, 2, ""}),                             // no station
                add({"面条", 1, 9, "面点"})};                        // a station that is not there
    return k;
}

}  // namespace

// Counter 100: the preview shows 101 on both pages and takes nothing; printing numbers the
// pages 101 and 102, stamps each page's lines with its number and takes their stock.
TEST_F(OrderTicketsTest, LocalTicketPreviewShowsTheNextNumberAndPrintingNumbersEachPage) {
    const Kitchen k = kitchen();
    setCounter("100");
    const QStringList linesBefore = rowsOf(menu(), "已点菜单表");
    Window& w = open();
    EXPECT_EQ(w.windowTitle(), "打印出品单");
    for (auto [b, caption] : {std::pair{w.SmartNetXpButton打印, "打印(&P)"}, {w.SmartNetXpButton取消, "取消(&Q)"},
                              {w.SmartNetXpButton设置, "设置(&S)"}})
        EXPECT_EQ(b->caption(), QString::fromUtf8(caption));

    ASSERT_EQ(w.document().pageCount(), 2);
    const QStringList hot = w.document().textsOnPage(1), cold = w.document().textsOnPage(2);
    EXPECT_EQ(hot.mid(0, 9), QStringList({"热菜 " + today(), "部    门", "中餐", "编    号", "101", "台    号", "8",
                                          "时    间", hot.value(8)}));
    EXPECT_EQ(hot.mid(9), QStringList({"名称", "单价", "数量", "单位", "金额", "白灼虾", "8", "1", "份", "8.00", "红烧肉",
                                       "10", "3", "份", "30.00"}));
    EXPECT_EQ(cold.mid(0, 5), QStringList({"凉菜 " + today(), "部    门", "中餐", "编    号", "101"}));
    EXPECT_EQ(cold.mid(9), QStringList({"名称", "单价", "数量", "单位", "金额", "拍黄瓜", "6", "1", "份", "6.00"}));
    EXPECT_EQ(w.tickets().at(0).lineIds, k.hot);
    EXPECT_EQ(w.tickets().at(1).lineIds, k.cold);
    EXPECT_EQ(counter(), "100");
    EXPECT_EQ(rowsOf(menu(), "已点菜单表"), linesBefore);

    w.SmartNetXpButton打印_Click();
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(counter(), "102");
    EXPECT_EQ(stamps(k.hot), repeated("1/101", k.hot.size()));
    EXPECT_EQ(stamps(k.cold), QStringList({"1/102"}));
    EXPECT_EQ(stamps(k.others), QStringList({"1/", "0/", "0/", "0/", "0/"}));
    EXPECT_EQ(col(k.hot[0], "日期"), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(col(k.hot[0], "统计日期"), BusinessDate());
    EXPECT_EQ(col(k.hot[0], "输入员"), "点菜员");  // a ticket leaves who ordered
    // The confirmation takes the stock: 1 + 2 + 1 − 1 of 红烧肉's 7.
    EXPECT_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {k.stock}).toDouble(), 4);
    EXPECT_EQ(w.document().textsOnPage(1).value(4), "101");
    EXPECT_EQ(w.document().textsOnPage(2).value(4), "102");
    EXPECT_TRUE(ui::ShownMessages().empty());

    // The Chinese comes out in the PDF as drawn.
    const QString pdf = pdfText(file(files().first()));
    for (const char* s : {"热菜", "凉菜", "红烧肉", "白灼虾", "拍黄瓜", "金额", "门", "30.00", "101", "102", "中餐"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

    // Printed once: the next print finds nothing, takes no number and prints no sheet.
    Window& again = open();
    EXPECT_TRUE(again.tickets().empty());
    again.SmartNetXpButton打印_Click();
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(counter(), "102");
}

// 设置 (even cancelled) redraws with the same number; 取消 changes nothing; a job the print
// layer refuses stamps nothing and the cashier reads why.
TEST_F(OrderTicketsTest, LocalTicketCancelledOrRefusedChangesNoLine) {
    const Kitchen k = kitchen();
    setCounter("100");
    const QStringList before = rowsOf(menu(), "已点菜单表");
    PrintKey.clear();
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm打印ORDER单", [&](QDialog* d) {
        shown = true;
        auto* w = static_cast<Window*>(d);
        ui::OnModal("Frm打印参数", [](QDialog* p) { static_cast<Frm打印参数*>(p)->SmartNetXpButton取消_Click(); });
        ui::PressKey(w, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(PrintKey, "本地ORDER单");
        EXPECT_EQ(w->document().pageCount(), 2);
        EXPECT_EQ(w->document().textsOnPage(2).value(4), "101");
        ui::PressKey(w, Qt::Key_Q, Qt::AltModifier);
    });
    EXPECT_TRUE(OpenWindow("Frm打印ORDER单", "打印出品单"));  // as order entry opens it
    EXPECT_TRUE(shown);
    EXPECT_EQ(counter(), "100");
    EXPECT_EQ(rowsOf(menu(), "已点菜单表"), before);

    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='K9' WHERE 内容='本地ORDER单'");
    open().SmartNetXpButton打印_Click();
    EXPECT_EQ(ui::LastMessage(), "打印机不存在: K9");
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(rowsOf(menu(), "已点菜单表"), before);
}

// The pages went out as one job: a failure while any line is stamped leaves every page's lines pending.
TEST_F(OrderTicketsTest, LocalTicketStampFailureLeavesEveryPageUnstamped) {
    const Kitchen k = kitchen();
    const QStringList before = rowsOf(menu(), "已点菜单表");
    for (int n = 1; n <= int(k.hot.size() + k.cold.size()); ++n) {
        SCOPED_TRACE(n);
        db::SetWriteHook([n](int written) {
            if (written == n) throw db::Error("磁盘已满");
        });
        open().SmartNetXpButton打印_Click();
        EXPECT_EQ(ui::LastMessage(), "磁盘已满");
        EXPECT_EQ(rowsOf(menu(), "已点菜单表"), before);
    }
    db::SetWriteHook({});
}

// Summed per 名称, 单价 and 单位, ordered by 名称; a return nets in; names with an apostrophe
// are values, not SQL.
TEST_F(OrderTicketsTest, StationTicketSumsPerDishPriceAndUnitFromOneRead) {
    station("厨'房", "");
    TableNo = "8'";
    const Ids lines{add({"鱼", 2, 12.5, "厨'房", "8'"}), add({"鱼", 1, 15, "厨'房", "8'"}),
                    add({"鱼", -1, 12.5, "厨'房", "8'"}), add({"Abc", 1, 3, "厨'房", "8'"}),
                    add({"abc", 2, 3, "厨'房", "8'"})};
    add({"鱼", 1, 12.5, "厨'房", "8"});
    std::vector<StationTicket> t = ReadStationTickets(table());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].lineIds, lines);
    QStringList body;
    for (const TicketDish& d : t[0].body)
        body << QStringLiteral("%1 %2×%3=%4").arg(d.name, NumberText(d.price), NumberText(d.qty), NumberText(d.amount));
    EXPECT_EQ(body, QStringList({"Abc 3×3=9", "鱼 12.5×1=12.5", "鱼 15×1=15"}));
}

// The title is "<venue>:<station> <date>", and only "<station> <date>" without a venue name.
TEST_F(OrderTicketsTest, TicketTitleBeginsWithTheVenueNameOnlyWhenThereIsOne) {
    LoadCashPrintWidth(kOrderTicketLayout);
    const StationTicket t{"热菜", "", {{"红烧肉", 10, 3, "份", 30}}, {1}};
    const QDateTime at(QDate(2026, 12, 17), QTime(12, 0));
    for (auto [venue, title] : {std::pair{"", "热菜 2026-12-17"}, {"金海湾", "金海湾:热菜 2026-12-17"}}) {
        VenueName = QString::fromUtf8(venue);
        print::Document d = NewTicketDocument(TicketKind::Network);
        DrawTicket(d, t, {kDept, "8", "7", at}, TicketKind::Network);
        EXPECT_EQ(d.textsOnPage(1).value(0), QString::fromUtf8(title));
    }
}

// The ticket is the five widths wide (network: 8 more); a ticket narrower than the header's
// fixed columns hides the department; the paper is a roll as long as the ticket.
TEST_F(OrderTicketsTest, TicketWidthsAndPaper) {
    LoadCashPrintWidth(kOrderTicketLayout);
    StationTicket t{"热菜", "", {{"红烧肉", 10, 3, "份", 30}}, {1}};
    const TicketHeader h{kDept, "8", "7", QDateTime::currentDateTime()};
    for (auto [kind, slip] : {std::pair{TicketKind::Local, 4000}, {TicketKind::Network, 4008}}) {
        print::Document d = NewTicketDocument(kind);
        DrawTicket(d, t, h, kind);
        EXPECT_EQ(SlipWidth, slip);
        int rules = 0;
        for (const print::Item& it : d.itemsOnPage(1))
            if (it.kind == print::Item::Line) {
                EXPECT_EQ(it.x, 100);
                EXPECT_EQ(it.w, slip);
                ++rules;
            }
        EXPECT_EQ(rules, 3);
        for (const print::Item& it : d.itemsOnPage(1))
            if (it.kind == print::Item::Text) {
                const bool title = it.text.startsWith("热菜");
                EXPECT_EQ(it.font.size, title ? 14 : 10) << it.text.toStdString();
                EXPECT_EQ(it.font.bold, title) << it.text.toStdString();
            }
        EXPECT_EQ(d.pageWidth(), 4535);
        EXPECT_LT(d.pageHeight(), 5000);
        EXPECT_EQ(d.textsOnPage(1).value(2), kDept);
        EXPECT_EQ(d.textsOnPage(1).last(), kind == TicketKind::Local ? "30.00" : "30");
    }
    for (const char* w : {"名称", "单位", "单价", "数量", "金额"}) CashPrintWidths.widths[w] = 500;
    print::Document d = NewTicketDocument(TicketKind::Local);
    DrawTicket(d, t, h, TicketKind::Local);
    EXPECT_FALSE(d.textsOnPage(1).contains(kDept));
    EXPECT_TRUE(d.textsOnPage(1).contains("部    门"));
}

// Counter 200; 热菜 on 厨房, 酒水 on the missing K9, 凉菜 on none: one job, 201 on 热菜's lines;
// 酒水's lines held back, 凉菜's left to order entry.
TEST_F(OrderTicketsTest, NetworkPrintSendsOneJobPerStationPrinterAndStampsOnlyWhatCameOut) {
    if (!printerInstalled("厨房")) GTEST_SKIP() << "no queue 厨房: run tools/cups-setup as root";
    const Kitchen k = kitchen();
    const Ids bar{add({"啤酒", 1, 12.5, "酒水"})};
    setCounter("200");
    const NetworkPrintResult r = PrintNetworkTickets(table(), "王");
    EXPECT_EQ(files(), QStringList({"厨房-0001.pdf"}));
    ASSERT_EQ(r.tickets.size(), 1u);
    EXPECT_EQ(r.tickets[0].number, "201");
    EXPECT_EQ(r.tickets[0].held, k.hot);
    EXPECT_EQ(r.printed, k.hot);
    EXPECT_EQ(r.failures, QStringList({"酒水出品单打印失败: 打印机不存在: K9。"
                                       "未出品的菜品仍待出品,打印机恢复后请再按网络打印。"}));
    EXPECT_EQ(r.heldBack, bar);
    EXPECT_EQ(stamps(k.hot), repeated("1/201", k.hot.size()));
    EXPECT_EQ(stamps(bar), QStringList({"0/"}));
    EXPECT_EQ(stamps(k.cold), QStringList({"0/"}));
    EXPECT_EQ(counter(), "202");  // the failed ticket's number is not given out again
    EXPECT_TRUE(ui::ShownMessages().empty());
    const QString pdf = pdfText(file(files().first()));
    for (const char* s : {"热菜", "红烧肉", "白灼虾", "201", "30", "中餐"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("30.00"));

    // Nothing new for 热菜; 酒水 on a printer that works prints next time, once.
    menu()->exec("UPDATE 出品表 SET 打印机='吧台' WHERE 出品地点='酒水'");
    if (!printerInstalled("吧台")) GTEST_SKIP() << "no queue 吧台: run tools/cups-setup as root";
    const NetworkPrintResult next = PrintNetworkTickets(table(), "王");
    ASSERT_EQ(next.tickets.size(), 1u);
    EXPECT_EQ(next.tickets[0].station, "酒水");
    EXPECT_EQ(stamps(bar), QStringList({"1/203"}));
    const QString barPdf = pdfText(next.tickets[0].file);
    EXPECT_TRUE(barPdf.contains("12.5") && !barPdf.contains("12.50")) << barPdf.toStdString();
    EXPECT_TRUE(PrintNetworkTickets(table(), "王").tickets.empty());
    EXPECT_EQ(files().size(), 2);
}

// 热菜's kitchen printer is off: its job still waits at the end of the print wait, so the ticket
// is told as failed, with what to do, and its lines stay open without their stock taken.
TEST_F(OrderTicketsTest, NetworkTicketOnAPrinterThatIsOffLeavesItsLinesOpen) {
    PrinterOff off;
    if (off.name().isEmpty()) GTEST_SKIP() << "no queue could be set up (lpadmin needs root or sudo)";
    RealPrinting real;
    print::SetPrintWait(std::chrono::milliseconds(2500));
    const Kitchen k = kitchen(off.name(), "", "");
    const QStringList stockBefore = rowsOf(car(), "库存表");
    const NetworkPrintResult r = PrintNetworkTickets(table(), "王");
    print::SetPrintWait(std::chrono::milliseconds(-1));
    EXPECT_TRUE(r.tickets.empty());
    EXPECT_TRUE(r.printed.empty());
    EXPECT_EQ(r.heldBack, k.hot);
    ASSERT_EQ(r.failures.size(), 1);
    const QString head = "热菜出品单打印失败: 打印机 " + off.name() + " 无法打印: 打印机无法使用 (";
    EXPECT_TRUE(r.failures[0].startsWith(head) &&
                r.failures[0].endsWith(")。未出品的菜品仍待出品,打印机恢复后请再按网络打印。"))
        << r.failures[0].toStdString();
    EXPECT_EQ(stamps(k.hot), repeated("0/", k.hot.size()));
    EXPECT_EQ(rowsOf(car(), "库存表"), stockBefore);
}

// The job came out but its stamping fails after any of its writes: no line of it is stamped,
// and the next print sends it again.
TEST_F(OrderTicketsTest, NetworkTicketStampFailureStampsNothing) {
    if (!printerInstalled("厨房")) GTEST_SKIP() << "no queue 厨房: run tools/cups-setup as root";
    const Kitchen k = kitchen("厨房", "", "");
    ExpectEachWriteUndone("stamping", int(k.hot.size()), [&] { PrintNetworkTickets(table(), "王"); },
                          [] { return rowsOf(menu(), "已点菜单表"); });
    EXPECT_EQ(PrintNetworkTickets(table(), "王").printed, k.hot);
}

namespace {

const bool registered = [] {
    // args: go file, data root, print folder, tables as id:台号 separated by commas.
    // Prints one line per ticket: number, the lines it held, the lines it stamped.
    RegisterWorker("network-print", [](const QStringList& args) {
        DataRoot = args.value(1);
        print::SetPrintFolder(args.value(2));
        WaitForGo(args.value(0));
        auto ids = [](const Ids& v) {
            QStringList s;
            for (qint64 i : v) s << QString::number(i);
            return s.join(u',');
        };
        try {
            for (const QString& t : args.value(3).split(u',')) {
                const NetworkPrintResult r =
                    PrintNetworkTickets({t.section(':', 0, 0).toLongLong(), t.section(':', 1), 0, kDept}, "王");
                if (!r.failures.isEmpty()) throw std::runtime_error(r.failures.join(' ').toStdString());
                for (const PrintedTicket& p : r.tickets)
                    std::cout << (p.number + ' ' + ids(p.held) + ' ' + ids(p.stamped)).toStdString() << '\n';
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

// Two workstations network-print 50 tables each and one table both: every ticket has its own
// number, and every line is confirmed once, with the number of a ticket that showed it, taking its stock once.
TEST_F(OrderTicketsTest, TwoWorkstationsPrintingAtOnceNumberTicketsOnceAndStampEachLineOnce) {
    ASSERT_TRUE(registered);
    if (!printerInstalled("厨房") || !printerInstalled("吧台")) GTEST_SKIP() << "run tools/cups-setup as root";
    station("热菜", "厨房");
    station("酒水", "吧台");
    setCounter("0");
    // Two goods items shared by every table: 红烧肉 and 白灼虾 use one, 啤酒 the other.
    auto goods = [&](const QString& dish) { return AddStockRow({{"名称", dish}, {"仓库", "主仓"}, {"数量", 1000}}); };
    const qint64 meat = goods("肉"), beer = goods("啤酒");
    auto dishOf = [&](const QString& name, qint64 item) {
        auto c = menu();
        c->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引) VALUES (?, 10, '份', ?, ?)", {name, kDept, item});
        return c->lastInsertId();
    };
    const qint64 pork = dishOf("红烧肉", meat), prawn = dishOf("白灼虾", meat), ale = dishOf("啤酒", beer);
    QStringList first, second;
    auto addTable = [&](const QString& no) {
        auto c = cash();
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态) VALUES (?, ?, '满')", {no, kDept});
        add({"红烧肉", 1, 10, "热菜", no, kDept, false, pork});
        add({"白灼虾", 2, 8, "热菜", no, kDept, false, prawn});
        add({"啤酒", 1, 6, "酒水", no, kDept, false, ale});
        return QString::number(c->lastInsertId()) + ":" + no;
    };
    for (int i = 0; i < 50; ++i) first << addTable(QString::number(100 + i));
    for (int i = 0; i < 50; ++i) second << addTable(QString::number(200 + i));
    const QString shared = addTable("66");
    first << shared;
    second << shared;
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"network-print", go, home(), prints_.path(), first.join(',')},
                                             {"network-print", go, home(), prints_.path(), second.join(',')}});

    std::set<QString> numbers;
    std::map<qint64, std::set<QString>> heldBy;  // line -> numbers of the tickets that showed it
    std::map<qint64, int> stampedTimes;
    int tickets = 0;
    for (const QString& l : QString::fromUtf8(out[0] + out[1]).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = l.split(' ');
        ASSERT_EQ(parts.size(), 3) << l.toStdString();
        ++tickets;
        numbers.insert(parts[0]);
        for (const QString& id : parts[1].split(',', Qt::SkipEmptyParts)) heldBy[id.toLongLong()].insert(parts[0]);
        for (const QString& id : parts[2].split(',', Qt::SkipEmptyParts)) ++stampedTimes[id.toLongLong()];
    }
    EXPECT_GE(tickets, 202);
    EXPECT_EQ(int(numbers.size()), tickets);
    EXPECT_EQ(counter(), QString::number(tickets));
    EXPECT_EQ(files().size(), tickets);
    const db::Rows lines = menu()->query("SELECT 自动编号, 确认, 打印编号 FROM 已点菜单表 ORDER BY 自动编号");
    ASSERT_EQ(lines.size(), 303u);
    for (const auto& row : lines.rows) {
        const qint64 id = row[0].toLongLong();
        SCOPED_TRACE(id);
        EXPECT_EQ(row[1].toInt(), 1);
        EXPECT_EQ(stampedTimes[id], 1);
        EXPECT_TRUE(heldBy[id].count(row[2].toString()));
    }
    // 101 tables: each item lowered by its lines' sum, the shared table's once.
    const auto quantity = [&](qint64 item) {
        return car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {item}).toDouble();
    };
    EXPECT_EQ(quantity(meat), 1000 - 101 * 3);
    EXPECT_EQ(quantity(beer), 1000 - 101);
}

namespace {

const bool killRegistered = [] {
    // args: data root, print folder, tables as id:台号:sessionId separated by commas. Slow, so a kill
    // lands inside a ticket's stamping.
    RegisterWorker("network-print-slow", [](const QStringList& args) {
        DataRoot = args.value(0);
        print::SetPrintFolder(args.value(1));
        db::SetWriteHook([](int) { QThread::usleep(1000); });
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] {
            for (const QString& t : args.value(2).split(u',')) {
                const NetworkPrintResult r = PrintNetworkTickets(
                    {t.section(':', 0, 0).toLongLong(), t.section(':', 1, 1), t.section(':', 2).toLongLong(), kDept}, "王");
                if (!r.failures.isEmpty() || r.closed) throw std::runtime_error(r.failures.join(' ').toStdString());
            }
        });
    });
    return true;
}();

}  // namespace

// Network printing killed anywhere (MOREVA_KILLS times, 300 unless told): every line is either
// confirmed with its ticket number and its stock taken, or open with neither; the stock is lowered
// by exactly what the confirmed lines took.
TEST_F(OrderTicketsTest, NetworkPrintingKilledAnywhereConfirmsALineWithItsStockOrNeither) {
    ASSERT_TRUE(killRegistered);
    if (!printerInstalled("厨房") || !printerInstalled("吧台")) GTEST_SKIP() << "run tools/cups-setup as root";
    station("热菜", "厨房");
    station("酒水", "吧台");
    const qint64 meat = AddStockRow({{"名称", "肉"}, {"仓库", "主仓"}, {"数量", 100000}});
    const qint64 beer = AddStockRow({{"名称", "啤酒"}, {"仓库", "主仓"}, {"数量", 100000}});
    auto dishes = menu();
    dishes->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引) VALUES ('红烧肉', 10, '份', ?, ?)", {kDept, meat});
    const qint64 pork = dishes->lastInsertId();
    dishes->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 部门, 库存索引) VALUES ('啤酒', 6, '瓶', ?, ?)", {kDept, beer});
    const qint64 ale = dishes->lastInsertId();
    QStringList tables;
    auto tablesDb = cash();
    for (int i = 0; i < 2; ++i) {
        const QString no = QString::number(20 + i);
        tablesDb->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, ?, '满', ?)", {no, kDept, 20 + i});
        tables << QString("%1:%2:%3").arg(tablesDb->lastInsertId()).arg(no).arg(20 + i);
    }
    auto order = [&] {
        for (const QString& t : tables) {
            const QString no = t.section(':', 1, 1);
            const qint64 session = t.section(':', 2).toLongLong();
            for (auto [dish, name, at] : {std::tuple{pork, "红烧肉", "热菜"}, {pork, "红烧肉", "热菜"}, {ale, "啤酒", "酒水"}})
                menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 出品, 台号, 部门, 确认, 菜单编号, 库编号) "
                             "VALUES (?, 2, 10, '份', ?, ?, ?, 0, ?, ?)",
                             {QString::fromUtf8(name), QString::fromUtf8(at), no, kDept, dish, session});
        }
    };
    const int kills = KillsToRun(300);
    int partial = 0, openBefore = 0;
    // The first run goes to its end: how long a whole print takes, so the kills land across it.
    const int spanMs = KillAnywhere(
        kills + 1,
        [&](int) {
            if (menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE NOT 确认").toInt() == 0) order();
            openBefore = menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE NOT 确认").toInt();
            return QStringList{"network-print-slow", home(), prints_.path(), tables.join(',')};
        },
        [&](int) {
            const int openAfter = menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE NOT 确认").toInt();
            if (openAfter != openBefore && openAfter != 0) ++partial;
            // A line is confirmed with its number and the stock it took, or open with neither.
            EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE NOT ("
                                     "(确认=1 AND coalesce(打印编号,'')<>'' AND 库存行 IN (?,?) AND 库存数量=份数) OR "
                                     "(确认=0 AND coalesce(打印编号,'')='' AND coalesce(库存行,0)=0 AND coalesce(库存数量,0)=0))",
                                     {meat, beer})
                          .toInt(),
                      0);
            for (qint64 item : {meat, beer}) {
                const double taken =
                    menu()->scalar("SELECT coalesce(sum(库存数量),0) FROM 已点菜单表 WHERE 库存行=?", {item}).toDouble();
                EXPECT_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {item}).toDouble(), 100000 - taken);
            }
        });
    std::cout << "network printing killed " << kills << " times across " << spanMs << " ms, " << partial
              << " amid the tickets\n";
}
