// The KTV output station and the output history on a fresh program folder, printing into
// a print folder: which rooms get a ticket and in what order, the ticket's text, its number,
// what the marking writes, failures of the job and of the marking, a station killed between
// printing and marking, other processes working at the same time; the history's list, its
// lines summed per dish, its printers, and that a reprint changes nothing.
#include "BoardFixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "common/Counters.h"
#include "common/Formats.h"
#include "common/PrintLayouts.h"
#include "common/Widths.h"
#include "common/dialogs/Frm打印参数.h"
#include "frontdesk/FrmKTV出品控制.h"
#include "frontdesk/Frm出品历史记录.h"
#include "frontdesk/KtvOutput.h"
#include "platform/db/WriteHook.h"
#include "platform/print/Printers.h"

#include <QDir>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>

namespace {

using namespace board_test;
using Station = FrmKTV出品控制;
using History = Frm出品历史记录;
using Ids = std::vector<qint64>;

const QString kDept = QStringLiteral("大厅");
const QString kOrderDate = QStringLiteral("2024-05-09"), kOrderTime = QStringLiteral("21:30:00");

QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='菜单编号'").toString(); }
void setCounter(const QString& v) { menu()->exec("UPDATE 编号参数 SET 内容=? WHERE 名称='菜单编号'", {v}); }

struct Line {
    QString room;
    QString name = QStringLiteral("啤酒");
    double qty = 1;
    QString dept = kDept;
    bool confirmed = true;
    double price = 10;
    QString unit = QStringLiteral("瓶");
};

// A line waiting for its ticket.
qint64 pendingLine(const Line& l) {
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 台号, 部门, 确认, 打印确认, 日期, 时间, 统计日期) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
            {l.name, l.qty, l.price, l.unit, l.room, l.dept, l.confirmed, kOrderDate, kOrderTime, kOrderDate});
    return c->lastInsertId();
}

QString col(qint64 line, const char* column) {
    return menu()
        ->scalar(QStringLiteral("SELECT %1 FROM 已点菜单表 WHERE 自动编号=?").arg(QString::fromUtf8(column)), {line})
        .toString();
}

// 打印确认/确认/打印编号 of each line: "1/1/2042", or "0/1/" while it waits.
QStringList marks(const Ids& lines) {
    QStringList out;
    for (qint64 l : lines) out << col(l, "打印确认") + "/" + col(l, "确认") + "/" + col(l, "打印编号");
    return out;
}
QStringList repeated(const QString& s, std::size_t n) { return QStringList(qsizetype(n), s); }

QStringList linesTable() {
    QStringList out;
    for (const auto& row : menu()->query("SELECT * FROM 已点菜单表 ORDER BY rowid").rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

QString idList(const Ids& v) {
    QStringList s;
    for (qint64 i : v) s << QString::number(i);
    return s.join(u',');
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool printerInstalled(const QString& name) { return print::installedPrinters().contains(name); }

// The file name a job on the default printer gets in print-folder mode.
QString defaultPrinterFile(int n) {
    const QString name = print::defaultPrinterName().isEmpty() ? QStringLiteral("默认打印机") : print::defaultPrinterName();
    return QStringLiteral("%1-%2.pdf").arg(name).arg(n, 4, 10, QChar('0'));
}

class KtvTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        saved_ = {VenueName, SlipParam, MainWindowState, GridFontSize};
        VenueName.clear();
        SlipParam = 10;
        MainWindowState = 0;
        GridFontSize = 0;
        menu()->exec("DELETE FROM 出品表");
    }
    void TearDown() override {
        db::SetWriteHook({});
        print::SetPrintFolder({});
        std::tie(VenueName, SlipParam, MainWindowState, GridFontSize) = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        BoardTest::TearDown();
    }
    std::unique_ptr<Station> station(bool started = true) {
        auto w = std::make_unique<Station>();
        w->Form_Load();
        if (started) w->SmartNetXpButton开始_Click();
        return w;
    }
    QStringList files() const { return QDir(prints_.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString file(const QString& name) const { return prints_.path() + "/" + name; }

    QTemporaryDir prints_;
    std::tuple<QString, std::int16_t, std::int16_t, std::int16_t> saved_;
};

QString head3(const QString& room, const QString& number) {
    QString s = QStringLiteral("台    号: ") + room;
    return PadRight(s, 22) + QStringLiteral("编    号: ") + number;
}

}  // namespace

// ---- the KTV station

// Counter 2041, three occupied rooms with lines waiting: one tick prints 2042–2044 in table
// order, each room's lines marked with its own number; the preview then shows the next,
// untaken number and no lines. A stopped station prints nothing.
TEST_F(KtvTest, ThreeRoomsPrintInTableOrderWithConsecutiveNumbers) {
    setCounter("2041");
    addTable(" K01 ", "满");
    addTable("K02", "满");
    addTable("K03", "满");
    const Ids k01{pendingLine({" K01 ", "爆米花", 1, kDept, true, 10, "份"})};
    const Ids k02{pendingLine({"K02", "啤酒", 6}), pendingLine({"K02", "果盘", 1, kDept, true, 38, "份"})};
    const Ids k03{pendingLine({"K03", "红酒", 1})};

    auto w = station(false);
    EXPECT_EQ(w->windowTitle(), "KTV出品控制");
    for (auto [b, caption] : {std::pair{w->SmartNetXpButton开始, "开始(&S)"}, {w->SmartNetXpButton设置, "设置(&S)"},
                              {w->SmartNetXpButton返回, "返回(&Q)"}, {w->SmartNetXpButton1, "打印历史记录(&S)"}})
        EXPECT_EQ(b->caption(), QString::fromUtf8(caption));
    EXPECT_EQ(w->statusBar()->panelText(1), "当前部门");
    EXPECT_EQ(w->statusBar()->panelText(2), kDept);
    EXPECT_EQ(w->statusBar()->panelText(3), "当前路径");
    EXPECT_EQ(w->MSFlexGrid1->rows(), 5);  // the lines show at once
    EXPECT_EQ(w->Timer1->interval(), 3000);
    EXPECT_TRUE(w->Timer1->isEnabled());

    // Stopped: the grid follows, nothing is printed or marked.
    const Ids more{pendingLine({"K03", "可乐", 2})};
    w->Timer1_Timer();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 6);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(counter(), "2041");

    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(w->SmartNetXpButton开始->caption(), "停止(&S)");
    w->Timer1_Timer();
    ASSERT_EQ(w->sent().size(), 3u);
    QStringList order;
    for (const auto& t : w->sent()) order << t.room + "=" + t.number;
    EXPECT_EQ(order, QStringList({" K01 =2042", "K02=2043", "K03=2044"}));
    EXPECT_EQ(w->sent()[0].text.value(2), "台    号: K01" + QString(10, u' ') + "编    号: 2042");
    EXPECT_EQ(w->sent()[1].drawn, k02);
    EXPECT_EQ(counter(), "2044");
    EXPECT_EQ(marks(k01), QStringList({"1/1/2042"}));
    EXPECT_EQ(marks(k02), repeated("1/1/2043", 2));
    EXPECT_EQ(marks({k03[0], more[0]}), repeated("1/1/2044", 2));
    EXPECT_EQ(col(k02[0], "日期"), kOrderDate);  // the order's date and time stay
    EXPECT_EQ(col(k02[0], "时间"), kOrderTime);
    EXPECT_EQ(files(), QStringList({defaultPrinterFile(1), defaultPrinterFile(2), defaultPrinterFile(3)}));

    // The preview: the last room's head with the next number, untaken, and no lines.
    ASSERT_NE(w->document(), nullptr);
    EXPECT_EQ(w->ticketText().size(), 5);
    EXPECT_EQ(w->ticketText().value(2), head3("K03", "2045"));
    EXPECT_EQ(w->document()->textsOnPage(1).value(2), head3("K03", "2045"));
    EXPECT_EQ(counter(), "2044");
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_TRUE(w->Timer1->isEnabled());
    EXPECT_TRUE(w->statusBar()->panelText(6).isEmpty());

    // What came out on paper.
    const QString pdf = pdfText(file(defaultPrinterFile(2)));
    for (const char* s : {"号: K02", "号: 2043", "啤酒", "果盘", "6", "瓶"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

    // Printed once.
    w->Timer1_Timer();
    EXPECT_TRUE(w->sent().empty());
    EXPECT_EQ(files().size(), 3);
    EXPECT_EQ(counter(), "2044");
}

// Only occupied rooms of the department get a ticket; an unconfirmed line prints and is
// confirmed; lines of a free or closed room and of another department stay waiting.
TEST_F(KtvTest, OnlyTheDepartmentsOccupiedRoomsGetTickets) {
    setCounter("0");
    addTable("K01", "满");
    addTable("K02", "满");
    addTable("K03", "空");
    addTable("K04", "结帐");
    addTable("K01", "满", "一楼", "包房");
    const Ids k01{pendingLine({"K01", "啤酒", 1, kDept, false}), pendingLine({"K01", "果盘", 1})};
    const Ids waiting{pendingLine({"K03"}), pendingLine({"K04"}), pendingLine({"K01", "啤酒", 1, "包房"}),
                      pendingLine({"k01 ", "啤酒", 1})};  // another room number, however alike
    auto w = station();
    w->Timer1_Timer();
    ASSERT_EQ(w->sent().size(), 1u);
    EXPECT_EQ(w->sent()[0].room, "K01");
    EXPECT_EQ(w->sent()[0].drawn, k01);
    EXPECT_EQ(w->sent()[0].marked, k01);
    EXPECT_EQ(marks(k01), repeated("1/1/1", 2));
    EXPECT_EQ(marks(waiting), repeated("0/1/", 4));
    // The department still has lines waiting: the preview keeps the heading, with no line of K01.
    EXPECT_EQ(w->ticketText().mid(5, 2),
              QStringList({"名称" + QString(19, u' ') + "数量" + QString(4, u' ') + "单位", ""}));
    EXPECT_EQ(w->ticketText().size(), 7);
    EXPECT_EQ(w->MSFlexGrid1->rows(), 4);  // K03, K04 and "k01 " of 大厅
}

// The ticket's lines in display columns (KTV出品单: 左眉 2, 名称 20, 数量 6, 单位 6).
TEST_F(KtvTest, TicketTextIsPaddedInDisplayColumns) {
    LoadCashPrintWidth(kKtvLayout);
    const KtvLayout l = KtvLayoutInMemory();
    EXPECT_EQ(l.left, 2);
    EXPECT_EQ(l.slipWidth(), 38);
    const QDateTime at(QDate(2024, 5, 10), QTime(21, 5, 7));
    const struct {
        QString venue, line1;
    } venues[] = {
        {"", QString(22, u' ')},                                   // 2 + PadRight("", 19)
        {"星光KTV11", QString(17, u' ') + "星光KTV11"},            // (38 - 9) / 2 = 14.5 -> 14
        {"金色年华KTV", QString(17, u' ') + "金色年华KTV"},        // (38 - 11) / 2 = 13.5 -> 14
        {QString(20, u'夜'), QString(2, u' ') + QString(20, u'夜')},  // wider than the ticket
    };
    for (const auto& v : venues) {
        SCOPED_TRACE(v.venue.toStdString());
        EXPECT_EQ(KtvTicketHead(l, v.venue, "K01", "7", at).value(0), v.line1);
    }
    const struct {
        QString room, line3;
    } rooms[] = {
        {" K01 ", "台    号: K01" + QString(10, u' ') + "编    号: 2042"},
        {"包房12345", "台    号: 包房12345" + QString(4, u' ') + "编    号: 2042"},
        {"大包房12345", "台    号: 大包房12345" + QString(2, u' ') + "编    号: 2042"},  // 21 columns
        {"大包房123456", "台    号: 大包房123456编    号: 2042"},                      // 22: none
        {"VIP豪华至尊包房001", "台    号: VIP豪华至尊包房001编    号: 2042"},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room.toStdString());
        EXPECT_EQ(KtvTicketHead(l, "", r.room, "2042", at).value(2), r.line3);
    }
    const QStringList head = KtvTicketHead(l, "", "K01", "2042", at);
    ASSERT_EQ(head.size(), 5);
    EXPECT_EQ(head[1], QString(38, u' '));
    EXPECT_EQ(head[3], "打印日期: 2024-05-10" + QString(3, u' ') + "打印时间: 21:05:07");
    EXPECT_EQ(head[4], "");

    const QStringList body = KtvTicketBody(
        l, true, {{1, "啤酒", 2, "瓶"}, {2, "超级豪华至尊水果拼盘大份", 1.5, "份"}, {3, "可乐", -1, "罐"}});
    EXPECT_EQ(body, QStringList({"名称" + QString(19, u' ') + "数量" + QString(4, u' ') + "单位", "",
                                 "啤酒" + QString(19, u' ') + "2" + QString(7, u' ') + "瓶",
                                 "超级豪华至尊水果拼盘大份1.5" + QString(4, u' ') + "份",
                                 "可乐" + QString(19, u' ') + "-1" + QString(6, u' ') + "罐"}));
    EXPECT_TRUE(KtvTicketBody(l, false, {}).isEmpty());

    // Drawn 100 twips from the left, 200 from the top and 200 apart, in the ticket font of SlipParam.
    const print::Document d = DrawKtvTicket(head + body, 12);
    const auto items = d.itemsOnPage(1);
    ASSERT_EQ(items.size(), 10u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].x, 100);
        EXPECT_EQ(items[i].y, 200 + 200 * int(i));
        EXPECT_EQ(items[i].font.size, 12);
    }
}

// A job that fails marks nothing: the failure shows in the last panel, the polling goes on,
// and the lines come again at the next tick. A menu file out of reach skips the tick.
TEST_F(KtvTest, FailedJobMarksNothingAndTheLinesComeAgain) {
    setCounter("2041");
    addTable("K01", "满");
    addTable("K02", "满");
    const Ids lines{pendingLine({"K01"}), pendingLine({"K02"})};
    const QStringList before = linesTable();

    // A print folder that cannot be made.
    QFile blocker(home() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    print::SetPrintFolder(home() + "/blocker/prints");
    auto w = station();
    w->Timer1_Timer();
    EXPECT_TRUE(w->sent().empty());
    EXPECT_EQ(linesTable(), before);
    EXPECT_TRUE(w->statusBar()->panelText(6).startsWith("K01出品单打印失败: 无法创建打印目录"))
        << w->statusBar()->panelText(6).toStdString();
    EXPECT_EQ(counter(), "2042");  // the failed ticket's number is not given again; K02 waits for the next tick
    EXPECT_TRUE(w->Timer1->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->rows(), 3);

    // A queue that refuses the job.
    if (printerInstalled("拒收") && qEnvironmentVariableIsEmpty("MOREVA_PRINT_FOLDER")) {
        menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='拒收' WHERE 内容='KTV出品单'");
        print::SetPrintFolder({});
        auto refused = station();
        EXPECT_EQ(refused->printerName(), "拒收");
        refused->Timer1_Timer();
        EXPECT_TRUE(refused->statusBar()->panelText(6).startsWith("K01出品单打印失败: 打印机 拒收 无法打印"))
            << refused->statusBar()->panelText(6).toStdString();
        EXPECT_EQ(linesTable(), before);
        menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='' WHERE 内容='KTV出品单'");
        w = station();
    }

    // The menu file out of reach: the tick reads and prints nothing.
    print::SetPrintFolder(prints_.path());
    ASSERT_TRUE(QFile::rename(MenuDbPath(), MenuDbPath() + ".away"));
    w->statusBar()->setPanelText(5, "-");
    w->Timer1_Timer();
    EXPECT_EQ(w->statusBar()->panelText(5), "-");
    EXPECT_TRUE(files().isEmpty());
    ASSERT_TRUE(QFile::rename(MenuDbPath() + ".away", MenuDbPath()));

    const QString taken = counter();
    w->Timer1_Timer();
    ASSERT_EQ(w->sent().size(), 2u);
    EXPECT_EQ(marks(lines), QStringList({"1/1/" + QString::number(taken.toInt() + 1),
                                         "1/1/" + QString::number(taken.toInt() + 2)}));
    EXPECT_EQ(files().size(), 2);
    EXPECT_TRUE(w->statusBar()->panelText(6).isEmpty());
}

// The marking fails after any of its writes: no line is marked. In the station the ticket
// is out, the failure shows, and the room prints again at the next tick: repeated, not lost.
TEST_F(KtvTest, MarkingFailureMarksNoLineAndTheRoomPrintsAgain) {
    addTable("K01", "满");
    const Ids lines{pendingLine({"K01"}), pendingLine({"K01", "果盘"}), pendingLine({"K01", "可乐"})};
    ExpectEachWriteUndone("KTV marking", 3, [&] { MarkKtvPrinted(lines, "7"); }, linesTable);
    menu()->exec("DELETE FROM 已点菜单表 WHERE 自动编号=?", {lines[2]});
    EXPECT_EQ(MarkKtvPrinted(lines, "7"), Ids({lines[0], lines[1]}));
    EXPECT_TRUE(MarkKtvPrinted(lines, "8").empty());  // printed already: the first number stays
    EXPECT_EQ(marks({lines[0], lines[1]}), repeated("1/1/7", 2));

    menu()->exec("UPDATE 已点菜单表 SET 打印确认=0, 打印编号=NULL");
    setCounter("2041");
    const QStringList before = linesTable();
    db::SetWriteHook([](int written) {
        if (written == 2) throw db::Error("磁盘已满");
    });
    auto w = station();
    w->Timer1_Timer();
    EXPECT_EQ(linesTable(), before);
    EXPECT_EQ(files().size(), 1);
    ASSERT_EQ(w->sent().size(), 1u);
    EXPECT_TRUE(w->sent()[0].marked.empty());
    EXPECT_EQ(w->statusBar()->panelText(6), "K01出品单已打印, 标记失败: 磁盘已满");
    EXPECT_TRUE(w->Timer1->isEnabled());

    db::SetWriteHook({});
    w->Timer1_Timer();
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(marks({lines[0], lines[1]}), repeated("1/1/2043", 2));
}

// The layout's printer when it is installed, else the one selected (at first the default);
// 设置 takes the dialog's printer at once and discards the preview.
TEST_F(KtvTest, PrinterOfTheLayoutAndTheLayoutDialog) {
    addTable("K01", "满");
    pendingLine({"K01"});
    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='K9' WHERE 内容='KTV出品单'");
    auto w = station();
    EXPECT_EQ(w->printerName(), "");
    EXPECT_EQ(SlipWidth, 38);
    w->Timer1_Timer();
    EXPECT_EQ(files(), QStringList({defaultPrinterFile(1)}));
    ASSERT_NE(w->document(), nullptr);

    if (!printerInstalled("厨房")) GTEST_SKIP() << "no queue 厨房: run tools/cups-setup as root";
    PrintKey.clear();
    ui::OnModal("Frm打印参数", [](QDialog* d) {
        auto* p = static_cast<Frm打印参数*>(d);
        p->Combo1->setEditText("厨房");
        p->SmartNetXpButton确认_Click();
    });
    w->SmartNetXpButton设置_Click();
    EXPECT_EQ(PrintKey, "KTV出品单");
    EXPECT_EQ(w->printerName(), "厨房");
    EXPECT_EQ(w->document(), nullptr);
    EXPECT_EQ(menu()->scalar("SELECT 打印机 FROM 餐饮打印宽度 WHERE 内容='KTV出品单'").toString(), "厨房");
    pendingLine({"K01", "果盘"});
    w->Timer1_Timer();
    EXPECT_TRUE(files().contains("厨房-0001.pdf"));
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(station()->printerName(), "厨房");
}

// The grid shows the saved widths of 名称, 份数, 单位, 分类, 台号 and 备注, 日期 and 时间 eleven
// "-" wide, nothing else; a double click stores what was dragged.
TEST_F(KtvTest, GridWidthsAreSavedAndApplied) {
    auto w = station(false);
    const int dash = 11 * ui::PixelsToTwipsX(QFontMetrics(w->font()).horizontalAdvance(u'-'));
    std::map<QString, int> shown;
    int sum = 0;
    for (int c = 1; c < w->MSFlexGrid1->cols(); ++c) {
        sum += w->MSFlexGrid1->colWidthTwips(c);
        if (w->MSFlexGrid1->colWidthTwips(c) > 0) shown[w->MSFlexGrid1->textMatrix(0, c)] = w->MSFlexGrid1->colWidthTwips(c);
    }
    EXPECT_EQ(shown, (std::map<QString, int>{{"名称", 1800}, {"份数", 700}, {"单位", 600}, {"分类", 1000}, {"日期", dash},
                                             {"时间", dash}, {"台号", 800}, {"备注", 1500}}));
    EXPECT_EQ(w->GridWidth, sum + 500);
    w->MSFlexGrid1->setColWidthTwips(2, 2000);
    w->Form_DblClick();
    LoadCashWidth(kKtvWidths);
    EXPECT_EQ(CashWidths["名称"], 2000);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(2), 2000);
}

// The main window's button opens the station by class name; 返回 closes it.
TEST_F(KtvTest, StationAndHistoryOpenByClassName) {
    RegisterAreaWindows();
    for (const char* name : {"FrmKTV出品控制", "Frm出品历史记录"}) {
        bool shown = false;
        ui::OnModal(name, [&](QDialog* d) {
            shown = true;
            if (auto* s = dynamic_cast<Station*>(d)) s->SmartNetXpButton返回_Click();
            if (auto* h = dynamic_cast<History*>(d)) h->SmartNetXpButton返回_Click();
        });
        EXPECT_TRUE(OpenWindow(name, "出品"));
        EXPECT_TRUE(shown) << name;
    }
}

namespace {

// Prints one line per ticket: number, room, the lines it showed, the lines it marked.
void report(const Station& w) {
    for (const auto& t : w.sent())
        std::cout << (t.number + '|' + t.room + '|' + idList(t.drawn) + '|' + idList(t.marked)).toStdString() << '\n';
    std::cout.flush();
}

const bool registered = [] {
    // args: go file, data root, print folder, stop file ("" stops once nothing waits).
    RegisterWorker("ktv-station", [](const QStringList& args) {
        DataRoot = args.value(1);
        CurDept = kDept;
        print::SetPrintFolder(args.value(2));
        WaitForGo(args.value(0));
        const QString stop = args.value(3);
        Station w;
        w.Form_Load();
        w.SmartNetXpButton开始_Click();
        for (int tick = 0; tick < 100000; ++tick) {
            w.Timer1_Timer();
            report(w);
            if (!w.statusBar()->panelText(6).isEmpty()) {
                std::cerr << w.statusBar()->panelText(6).toStdString() << '\n';
                return 1;
            }
            if ((stop.isEmpty() || QFile::exists(stop)) && !KtvAnyPending(kDept)) return 0;
            QThread::msleep(2);
        }
        return 1;
    });
    // args: go file, data root, how many: takes order-ticket numbers as the order tickets do.
    RegisterWorker("ticket-numbers", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        for (int i = 0; i < args.value(2).toInt(); ++i) std::cout << ReserveCashNo("菜单编号").toStdString() << '\n';
        return 0;
    });
    // args: go file, data root, room, how many, done file: adds lines to the room one by one.
    RegisterWorker("add-lines", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        for (int i = 0; i < args.value(3).toInt(); ++i) {
            pendingLine({args.value(2), QStringLiteral("菜%1").arg(i)});
            QThread::msleep(3);
        }
        QFile done(args.value(4));
        return done.open(QIODevice::WriteOnly) ? 0 : 1;
    });
    // args: data root, print folder: dies at the first write of its first marking, once its job is out.
    RegisterWorker("ktv-killed", [](const QStringList& args) {
        DataRoot = args.value(0);
        CurDept = kDept;
        print::SetPrintFolder(args.value(1));
        const QString folder = args.value(1);
        db::SetWriteHook([folder](int) {
            if (!QDir(folder).entryList({"*.pdf"}, QDir::Files).isEmpty()) std::_Exit(9);
        });
        Station w;
        w.Form_Load();
        w.SmartNetXpButton开始_Click();
        w.Timer1_Timer();
        return 0;
    });
    return true;
}();

struct Ticket {
    QString number, room;
    Ids drawn, marked;
};

Ids parseIds(const QString& s) {
    Ids out;
    for (const QString& id : s.split(u',', Qt::SkipEmptyParts)) out.push_back(id.toLongLong());
    return out;
}

std::vector<Ticket> tickets(const QByteArray& out) {
    std::vector<Ticket> t;
    for (const QString& l : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = l.split(u'|');
        if (f.size() != 4) {
            ADD_FAILURE() << l.toStdString();
            continue;
        }
        t.push_back({f[0], f[1], parseIds(f[2]), parseIds(f[3])});
    }
    return t;
}

}  // namespace

// A station killed after its job and before its marking leaves the room's lines waiting:
// the next station prints that room again, with a new number.
TEST_F(KtvTest, StationKilledBetweenPrintingAndMarkingPrintsTheRoomAgain) {
    ASSERT_TRUE(registered);
    setCounter("2041");
    addTable("K01", "满");
    const Ids lines{pendingLine({"K01"}), pendingLine({"K01", "果盘"})};
    const QStringList before = linesTable();
    QProcess p;
    p.start(TestExecutable(), {"--worker", "ktv-killed", home(), prints_.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 9) << p.readAllStandardError().toStdString();
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(linesTable(), before);
    EXPECT_EQ(counter(), "2042");

    auto w = station();
    w->Timer1_Timer();
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(marks(lines), repeated("1/1/2043", 2));
}

// A station printing 40 rooms while another workstation takes 100 order-ticket numbers:
// no number is given twice, and every room's lines carry their own ticket's number.
TEST_F(KtvTest, StationAndOrderTicketsTakeDistinctNumbers) {
    ASSERT_TRUE(registered);
    setCounter("0");
    std::map<QString, Ids> rooms;
    for (int i = 0; i < 40; ++i) {
        const QString room = QStringLiteral("K%1").arg(i, 2, 10, QChar('0'));
        addTable(room, "满");
        rooms[room] = {pendingLine({room}), pendingLine({room, "果盘"})};
    }
    const QString go = home() + "/go";
    const auto out = RunWorkersTogether(go, {{"ktv-station", go, home(), prints_.path(), ""},
                                             {"ticket-numbers", go, home(), "100"}});
    const std::vector<Ticket> printed = tickets(out[0]);
    EXPECT_EQ(printed.size(), 40u);
    std::set<QString> numbers;
    for (const Ticket& t : printed) {
        numbers.insert(t.number);
        EXPECT_EQ(t.drawn, rooms[t.room]);
        EXPECT_EQ(marks(rooms[t.room]), repeated("1/1/" + t.number, 2));
    }
    const QStringList taken = QString::fromUtf8(out[1]).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(taken.size(), 100);
    for (const QString& n : taken) numbers.insert(n);
    EXPECT_EQ(numbers.size(), 140u);
    EXPECT_EQ(counter(), "140");
    EXPECT_EQ(files().size(), 40);
}

// Lines added to a room while the station ticks: each is printed once, on the ticket whose
// number it carries, however its adding fell between drawing and marking.
TEST_F(KtvTest, LinesAddedDuringTicksArePrintedOnceEach) {
    ASSERT_TRUE(registered);
    setCounter("0");
    addTable("K01", "满");
    const QString go = home() + "/go", done = home() + "/done";
    const auto out = RunWorkersTogether(go, {{"ktv-station", go, home(), prints_.path(), done},
                                             {"add-lines", go, home(), "K01", "60", done}});
    std::map<qint64, int> shown;
    std::map<qint64, QString> numberOf;
    const std::vector<Ticket> printed = tickets(out[0]);
    for (const Ticket& t : printed) {
        EXPECT_EQ(t.drawn, t.marked);
        for (qint64 id : t.drawn) {
            ++shown[id];
            numberOf[id] = t.number;
        }
    }
    const db::Rows lines = menu()->query("SELECT 自动编号, 打印确认, 打印编号 FROM 已点菜单表 ORDER BY 自动编号");
    ASSERT_EQ(lines.size(), 60u);
    for (const auto& row : lines.rows) {
        const qint64 id = row[0].toLongLong();
        SCOPED_TRACE(id);
        EXPECT_EQ(row[1].toInt(), 1);
        EXPECT_EQ(shown[id], 1);
        EXPECT_EQ(row[2].toString(), numberOf[id]);
    }
    EXPECT_EQ(int(files().size()), int(printed.size()));
}

// ---- the output history

namespace {

// A line printed on ticket `number`.
qint64 printedLine(const QString& number, const Line& l, const QString& output, const QString& time = kOrderTime) {
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 台号, 部门, 出品, 确认, 打印确认, 打印编号, 日期, 时间, 折扣) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, 0)",
            {l.name, l.qty, l.price, l.unit, l.room, l.dept, output, number, kOrderDate, time});
    return c->lastInsertId();
}

QStringList listTexts(const History& w) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 4; ++c) cells << w.MSFlexGrid1->textMatrix(r, c);
        out << cells.join(u' ');
    }
    return out;
}

}  // namespace

class HistoryTest : public KtvTest {
protected:
    void SetUp() override {
        KtvTest::SetUp();
        savedDecimals_ = Decimals;
        Decimals = 2;
    }
    void TearDown() override {
        Decimals = savedDecimals_;
        KtvTest::TearDown();
    }
    std::unique_ptr<History> open() {
        auto w = std::make_unique<History>();
        w->Form_Load();
        return w;
    }
    void select(History& w, int row) {
        w.MSFlexGrid1->setRow(row);
        w.MSFlexGrid1_RowColChange();
    }
    std::int16_t savedDecimals_ = 0;
};

// Ticket 501: two lines of one dish, price and unit as one row with summed 数量 and 金额; the
// dish at another price a row of its own; rows by name; its line of another time and table
// lists 501 twice, and both rows show every line. A reprint changes no line and no counter.
TEST_F(HistoryTest, TicketLinesSummedPerDishAndReprintChangesNothing) {
    menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('吧台', '')");
    setCounter("2041");
    printedLine("501", {"K01", "啤酒", 2, kDept, true, 12.5}, "吧台");
    printedLine("501", {"K01", "啤酒", 1, kDept, true, 12.5}, "吧台");
    printedLine("501", {"K01", "啤酒", 1, kDept, true, 15}, "吧台");
    printedLine("501", {"K01", "果盘", 1, kDept, true, 38, "份"}, "吧台");
    printedLine("501", {"K02", "果盘", 1, kDept, true, 38, "份"}, "吧台", "21:45:00");
    printedLine("502", {"K03", "可乐", 3, kDept, true, 5, "罐"}, "吧台");
    printedLine("601", {"K01", "啤酒", 1, "包房"}, "吧台");  // another department
    pendingLine({"K01"});                                         // waiting: no ticket yet
    menu()->exec("INSERT INTO 已点菜单表 (名称, 部门, 打印确认, 打印编号) VALUES ('茶', ?, 1, '')", {kDept});

    auto w = open();
    EXPECT_EQ(w->windowTitle(), "出品单打印记录(未结帐点单)");
    for (auto [b, caption] : {std::pair{w->SmartNetXpButton开始, "本地打印(&P)"}, {w->SmartNetXpButton网络打印, "网络打印(&N)"},
                              {w->SmartNetXpButton设置, "设置(&S)"}, {w->SmartNetXpButton返回, "返回(&Q)"},
                              {w->SmartNetXpButton查询, "查询(&F)"}, {w->SmartNetXpButton清空, "清空(&C)"}})
        EXPECT_EQ(b->caption(), QString::fromUtf8(caption));
    const QStringList list{"2024-05-09 21:30:00 K01 501", "2024-05-09 21:45:00 K02 501", "2024-05-09 21:30:00 K03 502"};
    EXPECT_EQ(listTexts(*w), list);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(1), 1200);

    ASSERT_NE(w->document(), nullptr);
    const QStringList ticket{"吧台 2024-05-09", "部    门", kDept, "编    号", "501", "台    号", "K01", "时    间", "21:30:00",
                             "名称", "单价", "数量", "单位", "金额",
                             "啤酒", "12.5", "3", "瓶", "37.50",
                             "啤酒", "15", "1", "瓶", "15.00",
                             "果盘", "38", "2", "份", "76.00"};
    EXPECT_EQ(w->document()->textsOnPage(1), ticket);
    EXPECT_EQ(SlipWidth, 4008);
    select(*w, 2);  // 501 again, from its other line
    EXPECT_EQ(w->document()->textsOnPage(1), ticket);
    select(*w, 3);
    EXPECT_EQ(w->document()->textsOnPage(1).mid(9), QStringList({"名称", "单价", "数量", "单位", "金额", "可乐", "5", "3",
                                                                 "罐", "15.00"}));

    // The query boxes do not narrow the list.
    w->Text1->setText("K03");
    w->Text2->setText("502");
    w->DBCombo1->setText("包房");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listTexts(*w), list);

    const QStringList before = linesTable();
    select(*w, 1);
    w->SmartNetXpButton网络打印_Click();
    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(linesTable(), before);
    EXPECT_EQ(counter(), "2041");
    const QString pdf = pdfText(file(files().first()));
    for (const char* s : {"吧台", "501", "果盘", "76.00", "37.50"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

    // A ticket narrower than its header's fixed columns has no room for the department.
    for (const char* c : {"名称", "单位", "单价", "数量", "金额"}) CashPrintWidths.widths[c] = 500;
    SlipWidth = std::int16_t(HistorySlipWidth());
    const print::Document narrow = DrawHistoryTicket(ReadHistoryTicket("501"), "吧台");
    EXPECT_TRUE(narrow.textsOnPage(1).contains("部    门"));
    EXPECT_FALSE(narrow.textsOnPage(1).contains(kDept));
}

// 本地打印 on the ticket's station printer; 网络打印 then starts from the name it left;
// after 设置 reloads the layout, on the layout's printer. A line whose station is not
// defined has its 出品 in the title and prints on the layout's printer.
TEST_F(HistoryTest, StationAndLayoutPrinters) {
    if (!printerInstalled("吧台") || !printerInstalled("厨房")) GTEST_SKIP() << "run tools/cups-setup as root";
    menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('吧台', '吧台')");
    printedLine("501", {"K01"}, "吧台");
    printedLine("502", {"K02", "面条"}, "面点", "21:40:00");
    auto w = open();
    EXPECT_EQ(w->printerName(), "");
    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(files(), QStringList({"吧台-0001.pdf"}));
    w->SmartNetXpButton网络打印_Click();
    EXPECT_EQ(files(), QStringList({"吧台-0001.pdf", "吧台-0002.pdf"}));

    menu()->exec("UPDATE 餐饮打印宽度 SET 打印机='厨房' WHERE 内容='本地ORDER单'");
    ui::OnModal("Frm打印参数", [](QDialog* d) { static_cast<Frm打印参数*>(d)->SmartNetXpButton取消_Click(); });
    w->SmartNetXpButton设置_Click();
    EXPECT_EQ(PrintKey, "本地ORDER单");
    w->SmartNetXpButton网络打印_Click();
    EXPECT_EQ(w->lastPrinted(), file("厨房-0001.pdf"));

    // 面点 has no station: its name heads the ticket, and 本地打印 takes the layout's printer,
    // not the station printer used last.
    select(*w, 1);
    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(w->lastPrinted(), file("吧台-0003.pdf"));
    select(*w, 2);
    EXPECT_EQ(w->document()->textsOnPage(1).value(0), "面点 2024-05-09");
    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(w->lastPrinted(), file("厨房-0002.pdf"));
    menu()->exec("DELETE FROM 出品表");
    select(*w, 1);
    EXPECT_EQ(w->document()->textsOnPage(1).value(0), "吧台 2024-05-09");
    w->SmartNetXpButton开始_Click();
    EXPECT_EQ(w->lastPrinted(), file("厨房-0003.pdf"));
}

// No printed ticket: an empty list, no preview, and the print buttons print nothing; a list
// emptied by settlement keeps its preview but prints nothing either.
TEST_F(HistoryTest, EmptyListPrintsNothing) {
    auto w = open();
    EXPECT_TRUE(listTexts(*w).isEmpty());
    EXPECT_EQ(w->document(), nullptr);
    w->SmartNetXpButton开始_Click();
    w->SmartNetXpButton网络打印_Click();
    EXPECT_TRUE(files().isEmpty());

    printedLine("501", {"K01"}, "吧台");
    w = open();
    ASSERT_NE(w->document(), nullptr);
    menu()->exec("DELETE FROM 已点菜单表");
    w->SmartNetXpButton查询_Click();
    EXPECT_TRUE(listTexts(*w).isEmpty());
    EXPECT_NE(w->document(), nullptr);
    w->SmartNetXpButton网络打印_Click();
    w->SmartNetXpButton开始_Click();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}
