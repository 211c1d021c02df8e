/*
 * Shows the cards in one grid and the current card's charges in a second, with totals in the
 * status bar. SetMSQL reads the cards into Dat会员 and binds them, SumTotal adds the balances, and
 * the card grid's row change then reads that card's charges into Dat消费. SetFSQL reads the same
 * card's charges again for a chosen department. A recordset row and its grid row must stay in
 * step, so handlers call FollowGridRow before reading a field. The flags following_ and
 * followingCharges_ hold back the row handlers while code moves rows. Both deletions end in
 * requeryKeepingCard, which rebuilds the whole chain.
 */
#include "members/Frm会员消费表.h"

#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "members/MemberCards.h"
#include "platform/Log.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {

const char* kWidthKey = "会员消费表";
const char* kDeleteRight = "历史删除";
constexpr int kMinWidth = 12000;
// The grids start under the frames: 800 + 1100 + 60 = 1960 twips. placeControls takes the frames'
// top and height from the same constants, so the two cannot drift apart.
constexpr int kFrameTop = 800, kFrameHeight = 1100, kGridTop = kFrameTop + kFrameHeight + 60;

// The card grid: 会员表's first ten columns in the table's order, then the balance.
const QStringList& cardColumns() {
    // The order matters twice over: the grid column numbers below are counted from it, and
    // requeryKeepingCard takes a row's first value as its 编号. The list also serves as the SELECT
    // list in SetMSQL.
    static const QStringList columns{"编号", "卡号", "性质", "姓名", "单位", "登记日期", "联系电话", "有效日期",
                                     "类型", "金额"};
    return columns;
}
// Grid columns count from 1 after the fixed column 0, so each number is the position in
// cardColumns() plus one: 卡号 at position 1 is column 2, 金额 at position 9 is column 10. The balance
// follows as column 11 and has no field in the query.
constexpr int kCardNo = 2, kType = 9, kStored = 10, kBalance = 11, kCardLast = 11;
// The charge grid: ChargeColumns after the fixed column.
constexpr int kChargeAmount = 6, kTableCard = 7, kChargeLast = 7;

const char* kHelpField = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpType = "回车:查询确认    F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpCards = "空格:切换窗口     回车:查询编辑     ESC:返回     F1:帮助";
const char* kHelpCharges = "空格:切换窗口     回车:消费明细     ESC:返回     F1:帮助";

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The values of one column as text, to fill a combo box. A table that was not loaded or a column
// that is not there gives an empty list, so the window still opens with an empty choice.
QStringList columnOf(const std::optional<db::Recordset>& rs, const QString& column) {
    QStringList out;
    if (!rs) return out;
    const int k = rs->fieldIndex(column);
    if (k >= 0)
        for (const auto& row : rs->rows()) out << ui::FlexGrid::valueText(row[std::size_t(k)]);
    return out;
}

// Enter, Space and Esc of a grid, with no modifier but the keypad's.
void gridKeys(ui::FlexGrid* grid, std::function<void()> enter, std::function<void()> space,
              std::function<void()> escape) {
    // The handler outlives this call, so the three actions are captured by value. Qt marks the
    // keypad's Enter with KeypadModifier; masking that bit out lets it pass, while Ctrl, Shift or
    // Alt with a key makes the handler return false.
    grid->onKeyDown = [=](int key, Qt::KeyboardModifiers mods) {
        if (mods & ~Qt::KeypadModifier) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) enter();
        else if (key == Qt::Key_Space) space();
        else if (key == Qt::Key_Escape) escape();
        else return false;
        return true;
    };
}

}  // namespace

void Frm会员消费表::Run() { ui::RunLoaded<Frm会员消费表>(); }

Frm会员消费表::Frm会员消费表() : ui::LaidOutWindow("Frm会员消费表", QStringLiteral("会员消费表"), true) {
    // Wide enough for both grids at the shipped widths.
    resize(ui::TwipsToPixelsX(15000), ui::TwipsToPixelsY(8400));

    // The width here is only a start, 12000 - 130 = 11870 twips; placeControls stretches the frame
    // to the window's width by the same margin of 130.
    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(60, 0, kMinWidth - 130, 700));
    SmartNetXpButton消费明细 = new ui::XpButton("SmartNetXpButton消费明细", QStringLiteral("消费明细(&M)"), Frame2);
    SmartNetXpButton删除当前消费 =
        new ui::XpButton("SmartNetXpButton删除当前消费", QStringLiteral("删除当前消费(&D)"), Frame2);
    SmartNetXpButton删除所有消费 =
        new ui::XpButton("SmartNetXpButton删除所有消费", QStringLiteral("删除所有消费(&A)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton消费明细, SmartNetXpButton删除当前消费, SmartNetXpButton删除所有消费, SmartNetXpButton返回},
                   {120, 120, 1600, 480, 1700});

    auto label = [](const char* name, const char* caption, QWidget* parent, int lx, int ly, int w) {
        auto* l = new QLabel(QString::fromUtf8(caption), parent);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(lx, ly, w, 255));
        return l;
    };

    Frame1 = new QGroupBox(QStringLiteral("查询"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Label1 = label("Label1", "卡号", Frame1, 120, 330, 450);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(600, 290, 1400, 300));
    Label2 = label("Label2", "姓名", Frame1, 2150, 330, 450);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(2630, 290, 1400, 300));
    Label3 = label("Label3", "类型", Frame1, 120, 730, 450);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(600, 690, 1400, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(2150, 660, 1000, 380));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(3250, 660, 1000, 380));

    Frame3 = new QGroupBox(QStringLiteral("查询"), this);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    Label6 = label("Label6", "部门", Frame3, 120, 330, 450);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame3);
    DBCombo2->setGeometry(ui::TwipsRect(600, 290, 1500, 330));
    SmartNetXpButton1 = ui::NewButton("SmartNetXpButton1", "搜索(&S)", Frame3, ui::TwipsRect(2300, 260, 1000, 380));
    Label4 = label("Label4", "开始日期", Frame3, 120, 730, 800);
    Cmd开始日期 = new ui::XpButton("Cmd开始日期", QString(), Frame3);
    Cmd开始日期->setGeometry(ui::TwipsRect(950, 660, 1300, 380));
    Label5 = label("Label5", "结束日期", Frame3, 2400, 730, 800);
    Cmd结束日期 = new ui::XpButton("Cmd结束日期", QString(), Frame3);
    Cmd结束日期->setGeometry(ui::TwipsRect(3230, 660, 1300, 380));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    // One row is the heading row alone; the code tests rows() > 1 before it marks a data row.
    MSFlexGrid1->setRows(1);
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The card grid first in the tab order.
    ui::SetTabChain({MSFlexGrid1, MSFlexGrid2, Text1, Text2, DBCombo1});

    // Selecting the whole text on entry lets typing replace the old filter. The signal comes from
    // the application, so this window is given as context: Qt drops the connection when the window
    // is destroyed. The new focus widget may be null, and it is only compared.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1) Text1->selectAll();
        if (now == Text2) Text2->selectAll();
    });
    setHelpLine(Text1, QString::fromUtf8(kHelpField), 8);
    setHelpLine(Text2, QString::fromUtf8(kHelpField), 8);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpType), 8);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpCards), 8);
    setHelpLine(MSFlexGrid2, QString::fromUtf8(kHelpCharges), 8);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };
    // Space moves between the two grids and Esc leaves from either. Enter differs: here it goes to
    // the filter fields, in the charge grid it opens the bill.
    gridKeys(
        MSFlexGrid1, [this] { ui::Window::focusField(Text1); }, [this] { MSFlexGrid2->setFocus(); },
        [this] { SmartNetXpButton返回_Click(); });
    gridKeys(
        MSFlexGrid2, [this] { SmartNetXpButton消费明细_Click(); }, [this] { MSFlexGrid1->setFocus(); },
        [this] { SmartNetXpButton返回_Click(); });
    const auto toCards = [this] { MSFlexGrid1->setFocus(); };
    // Enter walks the filters from Text1 to Text2 to DBCombo1 and there runs the query, which puts
    // the focus back in the card grid. The whole search can so be done from the keyboard.
    setFieldKey(Text1, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(Text1, Qt::Key_F2, toCards);
    setFieldKey(Text2, Qt::Key_Return, [this] { ui::Window::focusField(DBCombo1); });
    setFieldKey(Text2, Qt::Key_F2, toCards);
    setFieldKey(Text2, Qt::Key_Up, [this] { ui::Window::focusField(Text1); });
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SmartNetXpButton查询_Click(); });
    setFieldKey(DBCombo1, Qt::Key_F2, toCards);
    setFieldKey(DBCombo1, Qt::Key_F3, [this] { ui::Window::focusField(Text2); });
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton1->onClick = [this] { SmartNetXpButton1_Click(); };
    SmartNetXpButton删除当前消费->onClick = [this] { SmartNetXpButton删除当前消费_Click(); };
    SmartNetXpButton删除所有消费->onClick = [this] { SmartNetXpButton删除所有消费_Click(); };
    SmartNetXpButton消费明细->onClick = [this] { SmartNetXpButton消费明细_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm会员消费表::Form_Load() {
    // card_ is kept for the later card and charge queries. It can be empty when opening fails, so
    // those queries test it first. The cash database is needed just for the department list, hence
    // the local connection below.
    card_ = OpenOrTell(CardDbPath());
    LoadTable(Dat类型, card_, QStringLiteral("会员类型"));
    if (auto cash = OpenOrTell(CashDbPath())) LoadTable(Dat部门, cash, QStringLiteral("部门表"));
    DBCombo1->fill(columnOf(Dat类型, QStringLiteral("类型")));
    // The combo is cleared after filling because its text is a filter: SetMSQL adds the type
    // condition as soon as the text is not empty.
    DBCombo1->setText({});
    DBCombo2->fill(columnOf(Dat部门, QStringLiteral("部门")));
    DBCombo2->setText({});

    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1, MSFlexGrid2});
    UseListColours(MSFlexGrid1);
    // The charge grid keeps its own colours until it first gains or loses the focus.
    MSFlexGrid2->setFocusColours(GridColor, GridIdleColor, ListSelFocused, ListSelIdle);
    SetColor();

    // Captions and figures alternate, and panels count from 1: SumTotal writes panels 2 and 4, and
    // TotalValue writes panel 7 behind the caption in panel 6. Moving an entry means changing
    // those numbers too.
    const std::pair<const char*, int> panels[] = {{"累计金额", 1000}, {"", 1200}, {"累计余额", 1000},
                                                  {"", 1200},         {"", 10},   {"当前累计消费", 1500},
                                                  {"", 1200},         {"", 6000}};
    statusBar()->setPanelCount(8);
    for (int i = 0; i < 8; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    // Empty grids with their columns, so the widths have columns to go to.
    {
        // With the flag set, the row change that binding may raise is ignored; no card has been
        // read yet.
        const ScopedFlag following(following_);
        QStringList cardHeads = cardColumns();
        cardHeads << QStringLiteral("余额");
        MSFlexGrid1->bind(cardHeads, {});
    }
    {
        const ScopedFlag followingCharges(followingCharges_);
        MSFlexGrid2->bind(members::ChargeColumns(), {});
    }
    // The order counts. SetShow sets the column widths and ChargeGridWidth, SetMSQL reaches
    // SumTotal, which sets CardGridWidth, and the layout then needs both sums to size and centre
    // the grids.
    SetShow();
    SetMSQL();
    Form_Resize();
    MSFlexGrid1->setFocus();
}

void Frm会员消费表::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame3, AreaColor);
    for (ui::XpButton* b : {Cmd开始日期, Cmd结束日期, SmartNetXpButton查询, SmartNetXpButton清空, SmartNetXpButton1})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b :
         {SmartNetXpButton删除当前消费, SmartNetXpButton删除所有消费, SmartNetXpButton返回, SmartNetXpButton消费明细})
        b->setFaceColor(MenuColor);
}

// ---- queries and totals

void Frm会员消费表::SetMSQL() {
    // This first condition takes no parameter and is present in each query, so the WHERE clause is
    // never empty and the filters can simply be joined with AND. Every later condition with a ?
    // must push its value in the same order.
    QStringList where{QStringLiteral("卡号 <> ''")};
    db::Params params;
    // Typed text is matched literally: no character of it acts as a wildcard.
    if (!Text1->text().isEmpty()) {
        where << QStringLiteral("卡号 LIKE ? ESCAPE '\\'");
        // Cutting the first character takes the leading wildcard off the contains pattern, so a
        // card number is matched from its start: 12 finds 1203 but not 3120. The name filter below
        // keeps the full pattern and matches anywhere.
        params.push_back(db::ContainsPattern(Text1->text()).mid(1));
    }
    if (!Text2->text().isEmpty()) {
        where << QStringLiteral("姓名 LIKE ? ESCAPE '\\'");
        params.push_back(db::ContainsPattern(Text2->text()));
    }
    if (!DBCombo1->text().isEmpty()) {
        where << QStringLiteral("类型 = ?");
        // The type is compared as a whole, unlike the two text filters, so no wildcards or
        // escaping are needed.
        params.push_back(DBCombo1->text());
    }
    const QString sql = QStringLiteral("SELECT %1 FROM 会员表 WHERE %2 ORDER BY 编号")
                            .arg(cardColumns().join(','), where.join(QStringLiteral(" AND ")));
    // Without a connection Dat会员 stays as it was, and the code below binds whatever it holds.
    if (card_) LoadRecords(Dat会员, [&] { return db::Recordset::query(card_, sql, params); });

    std::vector<std::vector<QVariant>> rows;
    if (Dat会员) {
        // Each row is copied because it gets an eleventh value for the grid; the recordset's own
        // rows must keep their ten fields.
        for (auto row : Dat会员->rows()) {
            row.emplace_back();  // the balance, filled by SumTotal
            rows.push_back(std::move(row));
        }
        Dat会员->moveFirst();
    }
    QStringList heads = cardColumns();
    heads << QStringLiteral("余额");
    {
        // Binding would otherwise start the charge query through the row handler before the
        // balances are in. The flag ends with this block, and the handler is called once, by hand,
        // after SumTotal.
        const ScopedFlag following(following_);
        MSFlexGrid1->bind(heads, rows);
    }
    SumTotal();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Needs the card grid freshly bound from Dat会员: it walks the recordset and counts grid rows
// alongside, without comparing card numbers.
void Frm会员消费表::SumTotal() {
    MSFlexGrid1->setCols(kCardLast + 1);
    MSFlexGrid1->setTextMatrix(0, kBalance, QStringLiteral("余额"));
    QFont f = font();
    if (GridFontSize > 0) f.setPointSize(GridFontSize);
    // Both money columns get room for MoneyChars + 2 dashes in the grid's font size. This replaces
    // the width that SetShow gave the 金额 column, on every query.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(f).horizontalAdvance(QStringLiteral("-")));
    MSFlexGrid1->setColWidthTwips(kStored, dash * (MoneyChars + 2));
    MSFlexGrid1->setColWidthTwips(kBalance, dash * (MoneyChars + 2));
    MSFlexGrid1->setColAlignmentCode(kType, 3);
    MSFlexGrid1->setColAlignmentCode(kBalance, 6);
    // The sum of the shown columns plus 500 twips is the width placeControls aims at for the card
    // grid. Hidden columns have width 0 and add nothing, and max keeps a negative width from
    // shrinking the sum.
    CardGridWidth = 500;
    for (int c = 1; c <= kCardLast; ++c) CardGridWidth += std::max(0, MSFlexGrid1->colWidthTwips(c));

    double stored = 0, balances = 0;
    if (hasCards()) {
        // The balance is the card's top-ups less its charges, all cards in one grouped read.
        std::map<QString, members::CardFigures> figures;
        // A failed read is reported and leaves the map empty; the cards stay listed, with 0 as
        // their balance. A card that has no entry in the map is treated the same way.
        try {
            figures = members::ListedBalances();
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
        const int kNo = Dat会员->fieldIndex(QStringLiteral("卡号"));
        const int kAmount = Dat会员->fieldIndex(QStringLiteral("金额"));
        int r = 1;
        for (const auto& row : Dat会员->rows()) {
            const double amount = row[std::size_t(kAmount)].toDouble();
            stored += amount;
            const auto it = figures.find(ui::FlexGrid::valueText(row[std::size_t(kNo)]));
            const double balance = it == figures.end() ? 0.0 : it->second.balance();
            MSFlexGrid1->setTextMatrix(r, kBalance, FormatAmount(balance));
            MSFlexGrid1->setTextMatrix(r, kStored, FormatAmount(amount));
            balances += balance;
            ++r;
        }
    }
    statusBar()->setPanelText(2, FormatAmount(stored));
    statusBar()->setPanelText(4, FormatAmount(balances));
}

void Frm会员消费表::bindCharges() {
    // Both ways of loading charges, by row change and by department, end here, so columns and
    // alignment stay the same for either.
    BindRecords(MSFlexGrid2, Dat消费, followingCharges_, members::ChargeColumns());
    for (int c : {3, 4, 5}) MSFlexGrid2->setColAlignmentCode(c, 3);
}

void Frm会员消费表::MSFlexGrid1_RowColChange() {
    // FollowGridRow comes last because it needs a loaded list. It brings Dat会员 to the grid's row,
    // and the card number is read from there afterwards.
    if (following_ || !hasCards() || !FollowGridRow(MSFlexGrid1, Dat会员)) return;
    {
        const ScopedFlag following(following_);  // marking the row moves the current cell
        const QString cardNo = Dat会员->text(QStringLiteral("卡号"));
        if (card_) LoadRecords(Dat消费, [&] { return members::CardCharges(card_, cardNo); });
        bindCharges();
        if (!hasCharges()) {
            // With no charges both dates show today. Otherwise they show the first and last row in
            // the order CardCharges returns them.
            Cmd开始日期->setCaption(today());
            Cmd结束日期->setCaption(today());
        } else {
            const int k = Dat消费->fieldIndex(QStringLiteral("消费日期"));
            Cmd开始日期->setCaption(ui::FlexGrid::valueText(Dat消费->rows().front()[std::size_t(k)]));
            Cmd结束日期->setCaption(ui::FlexGrid::valueText(Dat消费->rows().back()[std::size_t(k)]));
        }
        MSFlexGrid1->setSelectionColours(ListSelFocused);
        TotalValue();
        Adjst();
    }
    // Called once the charges are bound, to mark the charge row and bring Dat消费 to it, so the
    // buttons act on the row the user sees.
    MSFlexGrid2_RowColChange();
}

void Frm会员消费表::MSFlexGrid2_RowColChange() {
    // Marking moves the current cell and would call this handler again; the flag set below ends
    // that at the first test.
    if (followingCharges_ || !hasCharges() || !FollowGridRow(MSFlexGrid2, Dat消费)) return;
    const ScopedFlag followingCharges(followingCharges_);
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    Adjst2();
}

// Reads the current card's charges for the department in DBCombo2. A later move to another card
// reads without the department, as the row handler does not pass it.
void Frm会员消费表::SetFSQL() {
    if (!hasCards() || !FollowGridRow(MSFlexGrid1, Dat会员)) return;
    const QString cardNo = Dat会员->text(QStringLiteral("卡号"));
    const QString dept = DBCombo2->text();
    if (card_) LoadRecords(Dat消费, [&] { return members::CardCharges(card_, cardNo, dept); });
    bindCharges();
    TotalValue();
    MSFlexGrid2_RowColChange();
    MSFlexGrid2->setFocus();
}

void Frm会员消费表::TotalValue() {
    // Adds up the listed charges only, so after SetFSQL the panel shows the department's sum:
    // charges of 30 and 12.5 give 42.5. With no current charge it shows zero. The same pass
    // formats the amounts, counting rows from 1 below the heading.
    double total = 0;
    if (hasCurrentCharge()) {
        const int k = Dat消费->fieldIndex(QStringLiteral("金额"));
        int r = 1;
        for (const auto& row : Dat消费->rows()) {
            const double amount = row[std::size_t(k)].toDouble();
            total += amount;
            MSFlexGrid2->setTextMatrix(r++, kChargeAmount, FormatAmount(amount));
        }
    }
    statusBar()->setPanelText(7, FormatAmount(total));
    MSFlexGrid2->setColAlignmentCode(kTableCard, 6);
}

void Frm会员消费表::Adjst() {
    // Row 0 is the heading, so a grid with a single row has nothing to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kCardLast);
}

void Frm会员消费表::Adjst2() {
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, kChargeLast);
}

// ---- widths

void Frm会员消费表::SetShow() {
    // The slot names belong to the shared width table and not to these columns: the slot 经办人 holds
    // the width of column 4, which shows 姓名. Go by the column numbers when changing a pair.
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthKey));
    const std::pair<int, const char*> cards[] = {{kCardNo, "卡号"}, {4, "经办人"}, {5, "会员名称"},
                                                 {6, "日期"},       {kType, "类型"}, {kStored, "单价"}};
    // All columns are hidden first and the listed ones then get their width back, so 编号, 性质, 联系电话
    // and 有效日期 stay hidden. The balance column is left out, as SumTotal sets its width.
    for (int c = 0; c <= kBalance - 1; ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const auto& [c, slot] : cards) MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
    MSFlexGrid1->setColAlignmentCode(kType, 3);

    const std::pair<int, const char*> charges[] = {{3, "时间"}, {4, "部门"}, {5, "台号"}, {6, "提成"}, {7, "编码"}};
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) MSFlexGrid2->setColWidthTwips(c, 0);
    for (const auto& [c, slot] : charges) MSFlexGrid2->setColWidthTwips(c, CashWidths[slot]);
    for (int c : {3, 4, 5}) MSFlexGrid2->setColAlignmentCode(c, 3);
    MSFlexGrid2->setColAlignmentCode(kTableCard, 6);
    // Five shown columns of 1500, 1000, 1000, 1200 and 1300 twips give 6000 + 500 = 6500. Dragging
    // a column does not change this sum.
    ChargeGridWidth = 500;
    for (int c = 1; c <= 8 && c < MSFlexGrid2->cols(); ++c)
        ChargeGridWidth += std::max(0, MSFlexGrid2->colWidthTwips(c));
}

void Frm会员消费表::SaveWidth() {
    try {
        // The row as stored, so the slots this window does not show go back unchanged.
        LoadCashWidth(QString::fromUtf8(kWidthKey));
        // These pairs must match the ones in SetShow; otherwise a width comes back on another
        // column at the next opening.
        const std::pair<int, const char*> cards[] = {{kCardNo, "卡号"}, {4, "经办人"}, {5, "会员名称"},
                                                     {6, "日期"},       {kType, "类型"}, {kStored, "单价"}};
        const std::pair<int, const char*> charges[] = {{3, "时间"}, {4, "部门"}, {5, "台号"}, {6, "提成"}, {7, "编码"}};
        // The slots take 16-bit numbers, so a width has to stay within 32767 twips. An exception
        // from the load above skips the save as well, and the stored row stays as it is.
        for (const auto& [c, slot] : cards) CashWidths[slot] = std::int16_t(MSFlexGrid1->colWidthTwips(c));
        for (const auto& [c, slot] : charges) CashWidths[slot] = std::int16_t(MSFlexGrid2->colWidthTwips(c));
        SaveCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// ---- buttons

void Frm会员消费表::SmartNetXpButton查询_Click() { SetMSQL(); }

void Frm会员消费表::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    DBCombo1->setText({});
    // Running the query again with empty filters brings back the full card list.
    SmartNetXpButton查询_Click();
}

void Frm会员消费表::SmartNetXpButton1_Click() { SetFSQL(); }

void Frm会员消费表::refuseDelete() {
    ui::Msg(RefusalText(QString::fromUtf8(kDeleteRight), true), QString(), ui::Icon::None, ui::Buttons::Ok);
}

// Reads the cards again after a deletion and returns to the same card. The parameters are the
// grid's row and top row from before, and the caller must have Dat会员 on the current card. SetMSQL
// moves the focus to the card grid, so a caller that wants it elsewhere sets it afterwards.
void Frm会员消费表::requeryKeepingCard(int row, int top) {
    // Must be read before SetMSQL, which replaces the recordset. Without a current card the id is
    // 0.
    const qint64 id = Dat会员 && Dat会员->hasCurrent() ? Dat会员->field(QStringLiteral("编号")).toLongLong() : 0;
    SetMSQL();
    if (!hasCards()) return;
    // The same card, also when another workstation's change moved it to another row.
    const auto& rows = Dat会员->rows();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0].toLongLong() == id; });
    {
        // The flag keeps setRow from loading the charges here, as the call after this block does
        // it once for the final row. A card found at index 4 is grid row 5, below the heading; a
        // card no longer listed falls back to the old row number.
        const ScopedFlag following(following_);
        if (it != rows.end()) MSFlexGrid1->setRow(int(it - rows.begin()) + 1);
        else ReselectRow(MSFlexGrid1, row);
        MSFlexGrid1->setTopRow(top);
    }
    MSFlexGrid1_RowColChange();
}

void Frm会员消费表::SmartNetXpButton删除当前消费_Click() {
    if (!hasCurrentCharge() || !FollowGridRow(MSFlexGrid2, Dat消费)) return;
    if (!HasRight(QString::fromUtf8(kDeleteRight))) {
        refuseDelete();
        MSFlexGrid2_RowColChange();
        MSFlexGrid2->setFocus();
        return;
    }
    // The id is taken before the question is asked, so the charge deleted is the one whose date
    // the question names.
    const qint64 id = Dat消费->field(QStringLiteral("编号")).toLongLong();
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除") + Dat消费->text(QStringLiteral("消费日期")) +
                                     QStringLiteral("的消费记录?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    // Both grids are bound again by the requery, so their positions have to be noted first.
    const int chargeRow = MSFlexGrid2->row(), chargeTop = MSFlexGrid2->topRow();
    const int cardRow = MSFlexGrid1->row(), cardTop = MSFlexGrid1->topRow();
    // Puts Dat会员 on the card in the grid, since requeryKeepingCard reads from it which card to
    // return to.
    FollowGridRow(MSFlexGrid1, Dat会员);
    try {
        members::DeleteCharge(id);  // stores the card's balance with it
    } catch (const std::exception& e) {
        // After an error the lists are still read again, so the grids show what the database
        // holds.
        ShowDbError(e);
    }
    requeryKeepingCard(cardRow, cardTop);
    {
        // In an otherwise unchanged list the next charge has moved up into the deleted one's row
        // number. The flag holds the handler back while row and scroll position are set; it then
        // runs once below.
        const ScopedFlag followingCharges(followingCharges_);
        StayOnRow(MSFlexGrid2, chargeRow);
        MSFlexGrid2->setTopRow(chargeTop);
    }
    MSFlexGrid2_RowColChange();
    MSFlexGrid2->setFocus();
}

void Frm会员消费表::SmartNetXpButton删除所有消费_Click() {
    if (!hasCurrentCharge() || !hasCards()) return;
    if (!HasRight(QString::fromUtf8(kDeleteRight))) {
        refuseDelete();
        return;
    }
    if (!FollowGridRow(MSFlexGrid1, Dat会员)) return;
    const int cardRow = MSFlexGrid1->row(), cardTop = MSFlexGrid1->topRow();
    // The card number alone decides what is deleted. A department chosen in DBCombo2 narrows the
    // grid but not this deletion, which is why the question names the card and all its charges.
    const QString cardNo = Dat会员->text(QStringLiteral("卡号"));
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + cardNo + QStringLiteral(">所有消费记录?"),
                                 QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1->setFocus();
        return;
    }
    try {
        members::DeleteCharges(cardNo);  // stores the card's balance with them
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    requeryKeepingCard(cardRow, cardTop);
    MSFlexGrid1->setFocus();
}

void Frm会员消费表::SmartNetXpButton消费明细_Click() {
    if (!hasCharges() || !FollowGridRow(MSFlexGrid2, Dat消费)) return;
    const QString session = Dat消费->text(QStringLiteral("库编号"));
    // A charge with a blank 库编号 has no bill to look up, so nothing opens.
    if (session.trimmed().isEmpty()) return;
    // The bill window gets no argument; the shared variable has to be set before it is opened.
    DetailSessionId = session;
    try {
        OpenWindow(QStringLiteral("Frm会员消费明细"), QStringLiteral("会员消费明细"));
    } catch (const std::exception& e) {
        // The bill is a look only; the ledger carries on without it.
        qCWarning(lcMembers, "Frm会员消费表: Frm会员消费明细 failed: %s", e.what());
    }
    MSFlexGrid2_RowColChange();
    MSFlexGrid2->setFocus();
}

void Frm会员消费表::SmartNetXpButton返回_Click() {
    // The widths are read from the grids, so they are saved before the window is hidden. Esc in
    // either grid comes through here and saves them too.
    SaveWidth();
    hide();
    reject();
}

// ---- layout

void Frm会员消费表::placeControls() {
    // The minimum width is enforced only on a normal window; a maximized or full-screen one keeps
    // its size. W is read after this, so it holds the corrected width.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    // The card grid gets its wanted width, or the window's less 400 twips when that is smaller,
    // and never less than 0.
    const int cardW = std::max(0, W - 400 < CardGridWidth ? W - 400 : CardGridWidth);
    const int chargeW = ChargeGridWidth;
    const int statusH = ui::PixelsToTwipsY(statusBar()->height());
    const int gridH = std::max(0, H - kGridTop - statusH - 100);
    // The pair is centred with a gap of 300. With grids of 7000 and 6500 in a window of 15000,
    // left is 7500 - 6900 = 600 and the charge grid starts at 7900. At 12000, left would be -900
    // and becomes 100; the charge grid then starts at 7400 and is cut to the remaining 4600.
    int left = W / 2 - (cardW + chargeW + 300) / 2;
    if (left < 0) left = 100;
    const int chargeLeft = left + cardW + 300;
    const int chargeShown = std::max(0, std::min(chargeW, W - chargeLeft));
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kGridTop, cardW, gridH));
    MSFlexGrid2->setGeometry(ui::TwipsRect(chargeLeft, kGridTop, chargeShown, gridH));
    // Each filter frame takes the left edge and width of the grid below it, so the two move and
    // shrink together.
    Frame1->setGeometry(ui::TwipsRect(left, kFrameTop, cardW, kFrameHeight));
    Frame3->setGeometry(ui::TwipsRect(chargeLeft, kFrameTop, chargeShown, kFrameHeight));
}
