/*
 * Builds one form for the workstation's local parameters and carries their values both ways.
 * Form_Load fills the fields partly from 参数表 and partly from the shared variables. The browse and
 * colour buttons only change the text in the boxes, and confirming reads that text back.
 * Confirming runs in a fixed order: check the path, check each number and the time, write the rows
 * in one transaction, and only then set the shared variables. A refusal at any check leaves both
 * the table and the variables as they were, and cancelling writes nothing.
 */
#include "app/Frm系统设置本地参数编辑.h"

#include "common/Convert.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <QEvent>
#include <QTimer>

namespace {
// Used twice, for the window's own help topic and for the help button, so both open the same page.
constexpr int kHelpTopic = 130;

// Takes only the first column of each row and keeps the query's order. A query without rows gives
// an empty list.
QStringList listOf(const QString& path, const char* sql) {
    QStringList out;
    for (auto& r : db::Connection::open(path)->query(QString::fromUtf8(sql)).rows) out << r[0].toString();
    return out;
}

// The settings read the number their text begins with; a text without one is refused.
constexpr NumberRule kSettingRule{.leading = true};

// A checked number that must fit its setting; nullopt when it does not.
std::optional<qint64> fitting(double typed, double lo, double hi) {
    // Rounding comes before the range test, so the limits apply to the whole number that will be
    // stored. With an upper limit of 32767, 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and is refused.
    const double v = RoundHalfEven(typed);
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // too. The cast below therefore always gets a value within the limits.
    if (!(v >= lo && v <= hi)) return std::nullopt;
    return qint64(v);
}
}  // namespace

Frm系统设置本地参数编辑& Frm系统设置本地参数编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置本地参数编辑(); }); }

void Frm系统设置本地参数编辑::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置本地参数编辑::Frm系统设置本地参数编辑() : ui::Window("Frm系统设置本地参数编辑", QStringLiteral("本地参数编辑")) {
    setHelpTopic(kHelpTopic);
    // A maxLen of 0 means no limit is set here, which leaves Qt's own default. The path box Text5
    // is made that way.
    auto edit = [this](const char* name, int maxLen) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (maxLen > 0) e->setMaxLength(maxLen);
        return e;
    };
    auto button = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(name);
        b->setFixedWidth(28);
        // Without this, Qt could let Enter in a text field press one of these "..." buttons when
        // the window is a dialog.
        b->setAutoDefault(false);
        return b;
    };
    // One character is enough because only 0, 1 and 2 are kept as decimal places; confirming turns
    // a larger digit into 0.
    Text2 = edit("Text2", 1);
    Text6 = edit("Text6", 3);
    Text1 = edit("Text1", 2);
    // Eight characters hold exactly one HH:mm:ss time, the form in which Form_Load shows it.
    Text3 = edit("Text3", 8);
    Text4 = edit("Text4", 6);
    Text9 = edit("Text9", 8);
    // Colours are shown as unsigned decimal numbers. The largest, 4294967295, has ten digits,
    // hence the limit of 10 on all four colour boxes.
    Text7 = edit("Text7", 10);
    Text8 = edit("Text8", 10);
    Text11 = edit("Text11", 10);
    Text12 = edit("Text12", 10);
    Text5 = edit("Text5", 0);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, this);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, this);
    Command1 = button("Command1");
    Command2 = button("Command2");
    Command3 = button("Command3");
    Command4 = button("Command4");
    Command5 = button("Command5");
    ChkVOD点播用户 = new QCheckBox(QStringLiteral("VOD点播用户"), this);
    ChkVOD点播用户->setObjectName("ChkVOD点播用户");
    Opt单机版本 = new QRadioButton(QStringLiteral("单机版本"), this);
    Opt单机版本->setObjectName("Opt单机版本");
    Opt网络版本 = new QRadioButton(QStringLiteral("网络版本"), this);
    Opt网络版本->setObjectName("Opt网络版本");

    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    auto* g = new QGridLayout(Frame1);
    // Each logical column c takes three grid columns: label, field and an optional extra widget.
    // For c = 1 these are grid columns 3, 4 and 5.
    auto row = [&](int r, int c, const QString& label, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(label, Frame1), r, c * 3);
        g->addWidget(w, r, c * 3 + 1);
        w->setParent(Frame1);
        if (extra) {
            extra->setParent(Frame1);
            g->addWidget(extra, r, c * 3 + 2);
        }
    };
    row(0, 0, QStringLiteral("小数点位数"), Text2);
    row(1, 0, QStringLiteral("查询缺省天数"), Text6);
    row(2, 0, QStringLiteral("显示字大小"), Text1);
    row(3, 0, QStringLiteral("次日营业结束时间"), Text3);
    row(4, 0, QStringLiteral("刷新间隔"), Text4);
    auto* pct = new QLabel(QStringLiteral("%"), Frame1);
    row(5, 0, QStringLiteral("业务员提成"), Text9, pct);
    row(0, 1, QStringLiteral("当前部门"), DBCombo1);
    row(1, 1, QStringLiteral("当前仓库"), DBCombo2);
    row(2, 1, QStringLiteral("背景颜色"), Text7, Command2);
    row(3, 1, QStringLiteral("表格背景"), Text8, Command3);
    row(4, 1, QStringLiteral("区域颜色"), Text11, Command4);
    row(5, 1, QStringLiteral("菜单背景"), Text12, Command5);
    auto* last = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(ChkVOD点播用户), static_cast<QWidget*>(Opt单机版本),
                       static_cast<QWidget*>(Opt网络版本)}) {
        w->setParent(Frame1);
        last->addWidget(w);
    }
    // Spans six grid columns, which is the two groups of three that the row helper lays out.
    g->addLayout(last, 6, 0, 1, 6);

    Frame2 = new QGroupBox(QStringLiteral("网络数据库路径"), this);
    Frame2->setObjectName("Frame2");
    auto* pathRow = new QHBoxLayout(Frame2);
    Text5->setParent(Frame2);
    Command1->setParent(Frame2);
    pathRow->addWidget(Text5);
    pathRow->addWidget(Command1);

    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), this);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), this);
    SmartNetXpButton帮助 = new ui::XpButton("SmartNetXpButton帮助", QStringLiteral("帮助(&H)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消, SmartNetXpButton帮助}) buttons->addWidget(b);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    outer->addLayout(buttons);

    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The four colour buttons share one handler and differ only in the box they pass, so a new
    // colour field needs its own box bound here.
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { ColourButton_Click(Text7); });
    QObject::connect(Command3, &QPushButton::clicked, this, [this] { ColourButton_Click(Text8); });
    QObject::connect(Command4, &QPushButton::clicked, this, [this] { ColourButton_Click(Text11); });
    QObject::connect(Command5, &QPushButton::clicked, this, [this] { ColourButton_Click(Text12); });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton帮助->onClick = [this] { SmartNetXpButton帮助_Click(); };
    // Only Text2 is watched; eventFilter selects its content when it receives the focus.
    Text2->installEventFilter(this);
}

// Sets the number and the background together. Confirming reads the number alone, so a colour
// typed by hand is saved even though the box's background does not follow it.
void Frm系统设置本地参数编辑::showColour(QLineEdit* box, std::uint32_t colour) {
    box->setText(QString::number(colour));
    ui::SetBackColor(box, colour);
}

void Frm系统设置本地参数编辑::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4),
                       static_cast<QWidget*>(Command5), static_cast<QWidget*>(ChkVOD点播用户),
                       static_cast<QWidget*>(Opt单机版本), static_cast<QWidget*>(Opt网络版本)})
        ui::SetBackColor(w, AreaColor);
}

// Reads rows 2, 5 and 7 from the table and takes the other fields from the shared variables, so
// those show the values in use now. Colours, lists and values are all set again on each call.
void Frm系统设置本地参数编辑::Form_Load() {
    SetColor();
    // The lists come from the files the workstation is working on (the active data root).
    DBCombo1->fill(listOf(CashDbPath(), "SELECT 部门 FROM 部门表 ORDER BY rowid"));
    DBCombo2->fill(listOf(CarDbPath(), "SELECT 仓库 FROM 仓库表 ORDER BY rowid"));
    auto c = db::Connection::open(LocalDbPath());
    db::Rows rows = c->query("SELECT 内容 FROM 参数表 ORDER BY rowid");
    // n counts rows from 1 in rowid order. A table that is too short gives an empty text here, so
    // the form still opens; confirming is stricter and needs 26 rows.
    auto rowText = [&](int n) {
        return n > int(rows.size()) ? QString() : ValueText(rows.rows[std::size_t(n - 1)][0]);
    };
    DBCombo1->setText(rowText(2));
    (LeadingNumber(rowText(5)) > 0 ? Opt网络版本 : Opt单机版本)->setChecked(true);
    Text2->setText(rowText(7));
    Text1->setText(QString::number(GridFontSize));
    Text6->setText(QString::number(QueryDays));
    Text3->setText(DayEndTime.toString("HH:mm:ss"));
    Text4->setText(QString::number(RefreshInterval));
    showColour(Text7, FormBackColor);
    showColour(Text8, GridColor);
    Text9->setText(QString::number(SalesCommission));
    ChkVOD点播用户->setChecked(VodUser);
    showColour(Text11, AreaColor);
    showColour(Text12, MenuColor);
    DBCombo2->setText(CurWarehouse);
    Text5->setText(DataRootSetting);
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消, SmartNetXpButton帮助}) b->setFaceColor(FormBackColor);
    // Giving Text2 the focus also triggers eventFilter, so its content ends up selected.
    focusField(Text2);
}

void Frm系统设置本地参数编辑::Command1_Click() {
    QFileDialog dlg(this);
    dlg.setObjectName("FolderBrowser");
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (ui::ShowModal(&dlg) != QDialog::Accepted) return;
    const QStringList picked = dlg.selectedFiles();
    Text5->setText(picked.isEmpty() ? QString() : picked.first());
}

void Frm系统设置本地参数编辑::ColourButton_Click(QLineEdit* box) {
    QColorDialog dlg(this);
    dlg.setObjectName("ColourChooser");
    // Cancelling, or picking black, leaves the box as it was.
    if (ui::ShowModal(&dlg) != QDialog::Accepted) return;
    const std::uint32_t n = ui::FromQColor(dlg.selectedColor());
    // Black has the number 0. It can still be typed into the box, as the range checked on
    // confirming starts at 0.
    if (n < 1) return;
    showColour(box, n);
}

void Frm系统设置本地参数编辑::SmartNetXpButton确认_Click() {
    const QString path = Text5->text();
    // An empty path is accepted without a test. Otherwise the cash database must be found below
    // it: for D:/data the file looked for is D:/data/mdb/收银表.mdb.
    if (!path.isEmpty() && FileExists(path + "/mdb/收银表.mdb") != 1) {
        // The active data root stays as it was: only a path that works replaces it.
        ui::Msg(QStringLiteral("网络路径不能连通!"), QStringLiteral("提示"), ui::Icon::Information);
        Text5->setText(DataRootSetting);
        Text5->setFocus();
        return;
    }
    // Every row is checked before any is written.
    const std::optional<double> typedDecimals = NumberFieldValue(Text2, QStringLiteral("小数点位数"), kSettingRule);
    if (!typedDecimals) return;
    double decimals = *typedDecimals;
    // A number outside 0 to 2 is replaced by 0 rather than refused, so typing 7 stores 0 decimal
    // places.
    if (decimals > 2 || decimals < 0) decimals = 0;
    const QString dayEnd = Text3->text().trimmed();
    QTime dayEndTime;
    try {
        dayEndTime = ParseTimeOfDay(dayEnd);
    } catch (const ConversionError&) {
        ui::Msg(QStringLiteral("次日营业结束时间不是有效的时间(时:分:秒)!"), QStringLiteral("提示"), ui::Icon::Information);
        Text3->setFocus();
        return;
    }
    // value stays empty until the number in box has been read and found to fit between lo and hi.
    struct Check {
        QLineEdit* box;
        const char* label;
        double lo, hi;
        std::optional<qint64> value;
    };
    // The limits are those of the types the shared variables are cast to below: 16-bit, 32-bit
    // signed and 32-bit unsigned. The order matters twice: the first failing entry is the one
    // reported, and the values are picked out by index afterwards.
    Check checks[] = {
        {Text1, "显示字大小", -32768, 32767, {}},     {Text6, "查询缺省天数", -32768, 32767, {}},
        {Text4, "刷新间隔", -2147483648.0, 2147483647.0, {}}, {Text7, "背景颜色", 0, 4294967295.0, {}},
        {Text8, "表格背景", 0, 4294967295.0, {}},     {Text9, "业务员提成", -32768, 32767, {}},
        {Text11, "区域颜色", 0, 4294967295.0, {}},    {Text12, "菜单背景", 0, 4294967295.0, {}},
    };
    for (Check& ch : checks) {
        const std::optional<double> typed = NumberFieldValue(ch.box, QString::fromUtf8(ch.label), kSettingRule);
        if (!typed) return;
        ch.value = fitting(*typed, ch.lo, ch.hi);
        if (!ch.value) {
            ui::Msg(QStringLiteral("<%1>的数值超出范围!").arg(QString::fromUtf8(ch.label)), QStringLiteral("提示"),
                    ui::Icon::Information);
            ch.box->setFocus();
            return;
        }
    }
    // The indexes follow the order of checks, so inserting or moving an entry there means changing
    // these three lines. Each value is set, because the loop returns at the first one that is not.
    const qint64 fontSize = *checks[0].value, queryDays = *checks[1].value, refresh = *checks[2].value;
    const qint64 back = *checks[3].value, grid = *checks[4].value, commission = *checks[5].value;
    const qint64 area = *checks[6].value, menu = *checks[7].value;
    const bool network = Opt网络版本->isChecked();
    const std::int16_t dec = std::int16_t(RoundHalfEven(decimals));
    // The first number is a row position counted from 1, the same counting as rowText in
    // Form_Load, and not a rowid. The positions in between belong to settings this form does not
    // write.
    const std::pair<int, QVariant> rows[] = {
        {2, DBCombo1->text()},
        {3, path},
        {5, network ? "1" : "0"},
        {7, NumberText(decimals)},
        {13, QString::number(fontSize)},
        {14, QString::number(queryDays)},
        {16, dayEndTime.toString("HH:mm:ss")},
        {17, QString::number(refresh)},
        {18, QString::number(back)},
        {19, QString::number(grid)},
        {20, QString::number(commission)},
        {21, ChkVOD点播用户->isChecked() ? "1" : "0"},
        {24, QString::number(area)},
        {25, QString::number(menu)},
        {26, DBCombo2->text()},
    };
    {
        auto c = db::Connection::open(LocalDbPath());
        db::Transaction t(*c);
        // The rowids may have gaps, so each position is translated through this list. Position 7,
        // for example, uses the seventh rowid, whatever its number.
        db::Rows ids = c->query("SELECT rowid FROM 参数表 ORDER BY rowid");
        // 26 is the highest position written. Checking the count first keeps the index below
        // inside the list and stops before the first update.
        if (ids.size() < 26) throw db::Error(QStringLiteral("表<参数表>的行数不足 (%1)").arg(c->path()), c->path());
        for (auto& [row, value] : rows)
            c->exec("UPDATE 参数表 SET 内容=? WHERE rowid=?", {value, ids.rows[std::size_t(row - 1)][0]});
        t.commit();
    }
    // Reached only after the commit. If a database call throws, these assignments are skipped and
    // the running program keeps its old settings.
    CurDept = DBCombo1->text();
    DataRoot = path;
    DataRootSetting = path;
    NetMode = network;
    Decimals = dec;
    // This narrowing cast and the ones below lose nothing, since the ranges were checked above.
    GridFontSize = std::int16_t(fontSize);
    QueryDays = std::int16_t(queryDays);
    DayEndTime = dayEndTime;
    RefreshInterval = std::int32_t(refresh);
    FormBackColor = Colour(back);
    GridColor = Colour(grid);
    SalesCommission = std::int16_t(commission);
    VodUser = ChkVOD点播用户->isChecked();
    AreaColor = Colour(area);
    MenuColor = Colour(menu);
    CurWarehouse = DBCombo2->text();
    accept();
}

// The filter sees the event before the box handles it, and a mouse press that brings the focus
// would clear a selection made now. The zero timer puts selectAll off until the event loop runs
// again. The event is passed on, so normal focus handling still happens.
bool Frm系统设置本地参数编辑::eventFilter(QObject* o, QEvent* e) {
    if (o == Text2 && e->type() == QEvent::FocusIn) QTimer::singleShot(0, Text2, [this] { Text2->selectAll(); });
    return ui::Window::eventFilter(o, e);
}

void Frm系统设置本地参数编辑::SmartNetXpButton取消_Click() { reject(); }

void Frm系统设置本地参数编辑::SmartNetXpButton帮助_Click() { ui::ShowHelp(kHelpTopic); }
