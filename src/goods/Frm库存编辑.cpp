/*
 * Edits the rows of 库存表 one at a time, walking the list of ListWhere, and adds and deletes them.
 * The base window drives showing, stepping, confirming, adding and deleting; the methods here
 * supply the steps for a stock row. shown_ keeps the row as it was read and goes along with each
 * save, so that a change made by another workstation is noticed. StockChanged is set when rows are
 * added, stored or removed. A row added and left untouched is deleted again when the window is
 * left without storing.
 */
#include "goods/Frm库存编辑.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {

const QString kHelpText = QStringLiteral("回车:下一项");
const QString kHelpCategory = QStringLiteral("F12:选择分类     Delete:删除     回车:下一项");
const QString kHelpCombo = QStringLiteral("回车:下一项     F3:上一项     F4:下拉菜单");
const QString kChangedElsewhere = QStringLiteral("数据已被其他工作站修改,请重新读取后再试!");
const QString kGoneElsewhere = QStringLiteral("该记录已被其他工作站删除!");
const QString kPriceMask = QStringLiteral("#####.#0");
constexpr NumberRule kNumberRule{.leading = true, .required = false};

constexpr int kRow = 420, kTop = 300;

// The label of goods field n: its caption, or the field's own name before the captions are read.
QString caption(int n, const char* fallback) {
    const QString c = ItemCaptions[std::size_t(n)];
    return c.isEmpty() ? QString::fromUtf8(fallback) : c;
}

// Names of tables and columns cannot be bound as parameters, so they go into the statement itself
// and have to be fixed names from the code. The values come in rowid order, not sorted by their
// text.
QStringList listColumn(db::Connection& c, const QString& table, const QString& column) {
    QStringList out;
    const db::Rows r = c.query(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(column, table));
    for (const auto& row : r.rows) out << ValueText(row[0]);
    return out;
}

// Null counts as no; 1 and -1 both count as yes.
bool truthy(const QVariant& v) { return !v.isNull() && v.toDouble() != 0; }

}  // namespace

void Frm库存编辑::Run() { ui::RunLoaded<Frm库存编辑>(); }

// Builds the three groups, the buttons and the key order. Lists, colours and the first row follow
// in Form_Load.
Frm库存编辑::Frm库存编辑()
    : RecordEditorWindow("Frm库存编辑", QStringLiteral("库存编辑"), {.walksFromNone = true, .addKeepsShown = false}) {
    setFixedSize(ui::TwipsToPixelsX(9000), ui::TwipsToPixelsY(7800));

    Frame编辑 = makeArea("Frame编辑", "编辑", ui::TwipsRect(120, 60, 8760, 4560));
    Frame提成率 = makeArea("Frame提成率", "提成率", ui::TwipsRect(120, 4680, 3200, 1560));
    Frame特价 = makeArea("Frame特价", "特价", ui::TwipsRect(3440, 4680, 5440, 1560));

    auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w = 950) {
        QLabel* l = makeLabel(parent, text, x, y, w);
        l->setObjectName(name);
        return l;
    };
    // A limit of 0 sets none; Text分类 passes it because it is read-only and filled by the category
    // window.
    auto text = [](QWidget* parent, const char* name, int x, int y, int w, int limit) {
        QLineEdit* t = makeText(parent, name, x, y, w);
        if (limit > 0) LimitTyping(t, limit);
        return t;
    };
    const auto combo = &makeList;

    // The left column of the edit group: code to warehouse.
    const int lx = 150, fx = 1150, fw = 3000;
    // The top of row n in twips, counted within its group: row 0 is at 300, row 9 at 300 + 9 * 420
    // = 4080.
    auto row = [](int n) { return kTop + n * kRow; };
    Label编码 = label(Frame编辑, "Label编码", caption(1, "编码"), lx, row(0));
    Text编码 = text(Frame编辑, "Text编码", fx, row(0), fw, 20);
    Label型号 = label(Frame编辑, "Label型号", caption(2, "型号"), lx, row(1));
    Text型号 = text(Frame编辑, "Text型号", fx, row(1), fw, 20);
    Label名称 = label(Frame编辑, "Label名称", caption(3, "名称"), lx, row(2));
    Text名称 = text(Frame编辑, "Text名称", fx, row(2), fw, 25);
    Label规格 = label(Frame编辑, "Label规格", caption(4, "规格"), lx, row(3));
    Text规格 = text(Frame编辑, "Text规格", fx, row(3), fw, 25);
    Label分类 = label(Frame编辑, "Label分类", caption(10, "分类"), lx, row(4));
    // 400 twips narrower to make room for the button: the field ends at 3750, the button runs from
    // 3790 to 4150, level with the fields below.
    Text分类 = text(Frame编辑, "Text分类", fx, row(4), fw - 400, 0);
    Text分类->setReadOnly(true);
    Command分类 = new QPushButton(QStringLiteral("?"), Frame编辑);
    Command分类->setObjectName("Command分类");
    // Without focus of its own, a click on the button does not count as leaving the field that has
    // it, so no code check starts.
    Command分类->setFocusPolicy(Qt::NoFocus);
    Command分类->setGeometry(ui::TwipsRect(fx + fw - 360, row(4), 360, 340));
    Label条码 = label(Frame编辑, "Label条码", QStringLiteral("条码"), lx, row(5));
    Text条码 = text(Frame编辑, "Text条码", fx, row(5), fw, 25);
    Label产地 = label(Frame编辑, "Label产地", caption(8, "产地"), lx, row(6));
    DBCombo产地 = combo(Frame编辑, "DBCombo产地", fx, row(6), fw);
    Label品牌 = label(Frame编辑, "Label品牌", caption(5, "品牌"), lx, row(7));
    DBCombo品牌 = combo(Frame编辑, "DBCombo品牌", fx, row(7), fw);
    Label单位 = label(Frame编辑, "Label单位", caption(7, "单位"), lx, row(8));
    DBCombo单位 = combo(Frame编辑, "DBCombo单位", fx, row(8), fw);
    Label仓库 = label(Frame编辑, "Label仓库", caption(9, "仓库"), lx, row(9));
    DBCombo仓库 = combo(Frame编辑, "DBCombo仓库", fx, row(9), fw);

    // The right column: colour to abbreviation, and the vehicle model that is carried unseen.
    const int rx = 4500, gx = 5550, gw = 3000;
    Label颜色 = label(Frame编辑, "Label颜色", caption(12, "颜色"), rx, row(0));
    DBCombo颜色 = combo(Frame编辑, "DBCombo颜色", gx, row(0), gw);
    Label成本 = label(Frame编辑, "Label成本", QStringLiteral("成本价"), rx, row(1));
    Text成本 = text(Frame编辑, "Text成本", gx, row(1), gw, kAmountTyping);
    Label另售价 = label(Frame编辑, "Label另售价", QStringLiteral("另售价"), rx, row(2));
    Text另售价 = text(Frame编辑, "Text另售价", gx, row(2), gw, kAmountTyping);
    Label批发价 = label(Frame编辑, "Label批发价", QStringLiteral("批发价"), rx, row(3));
    Text批发价 = text(Frame编辑, "Text批发价", gx, row(3), gw, kAmountTyping);
    Label代理价 = label(Frame编辑, "Label代理价", QStringLiteral("代理价"), rx, row(4));
    Text代理价 = text(Frame编辑, "Text代理价", gx, row(4), gw, kAmountTyping);
    Label下限 = label(Frame编辑, "Label下限", QStringLiteral("下  限"), rx, row(5));
    Text下限 = text(Frame编辑, "Text下限", gx, row(5), gw, 4);
    Label上限 = label(Frame编辑, "Label上限", QStringLiteral("上  限"), rx, row(6));
    Text上限 = text(Frame编辑, "Text上限", gx, row(6), gw, 4);
    Label库位 = label(Frame编辑, "Label库位", QStringLiteral("库  位"), rx, row(7));
    Text库位 = text(Frame编辑, "Text库位", gx, row(7), gw, 25);
    Label代码 = label(Frame编辑, "Label代码", caption(11, "代码"), rx, row(8));
    Text代码 = text(Frame编辑, "Text代码", gx, row(8), gw, 25);
    Label车型 = label(Frame编辑, "Label车型", caption(6, "车型"), rx, row(9));
    DBCombo车型 = combo(Frame编辑, "DBCombo车型", gx, row(9), gw);

    // Commissions.
    Label数量提成额 = label(Frame提成率, "Label数量提成额", QStringLiteral("数量提成额"), 150, row(0), 1300);
    Text数量提成额 = text(Frame提成率, "Text数量提成额", 1500, row(0), 1000, kAmountTyping);
    Label营业额提成率 = label(Frame提成率, "Label营业额提成率", QStringLiteral("营业额提成率"), 150, row(1), 1300);
    Text营业额提成率 = text(Frame提成率, "Text营业额提成率", 1500, row(1), 1000, 2);
    label(Frame提成率, "Label营业额百分", QStringLiteral("%"), 2600, row(1), 300);
    Label毛利提成率 = label(Frame提成率, "Label毛利提成率", QStringLiteral("毛利提成率"), 150, row(2), 1300);
    Text毛利提成率 = text(Frame提成率, "Text毛利提成率", 1500, row(2), 1000, 2);
    label(Frame提成率, "Label毛利百分", QStringLiteral("%"), 2600, row(2), 300);

    // Special price.
    Check启动特价 = new QCheckBox(QStringLiteral("启动特价"), Frame特价);
    Check启动特价->setObjectName("Check启动特价");
    Check启动特价->setGeometry(ui::TwipsRect(150, row(0), 1200, 340));
    Check特价期限 = new QCheckBox(QStringLiteral("特价期限"), Frame特价);
    Check特价期限->setObjectName("Check特价期限");
    Check特价期限->setGeometry(ui::TwipsRect(1450, row(0), 1200, 340));
    Label特价 = label(Frame特价, "Label特价", QStringLiteral("特    价"), 2800, row(0), 900);
    Text特价 = text(Frame特价, "Text特价", 3750, row(0), 1500, kAmountTyping);
    // The period's date and time fields of one row.
    const auto date = [this](const char* name, int y) {
        auto* d = new ui::DatePicker(QString::fromUtf8(name), Frame特价);
        d->setGeometry(ui::TwipsRect(1100, y, 1600, 340));
        return d;
    };
    const auto time = [this](const char* name, int y) {
        auto* t = new QTimeEdit(Frame特价);
        t->setObjectName(name);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        t->setGeometry(ui::TwipsRect(3750, y, 1500, 340));
        return t;
    };
    Label开始日期 = label(Frame特价, "Label开始日期", QStringLiteral("开始日期"), 150, row(1), 900);
    DTPicker开始日期 = date("DTPicker开始日期", row(1));
    Label开始时间 = label(Frame特价, "Label开始时间", QStringLiteral("开始时间"), 2800, row(1), 900);
    DTPicker开始时间 = time("DTPicker开始时间", row(1));
    Label结束日期 = label(Frame特价, "Label结束日期", QStringLiteral("结束日期"), 150, row(2), 900);
    DTPicker结束日期 = date("DTPicker结束日期", row(2));
    Label结束时间 = label(Frame特价, "Label结束时间", QStringLiteral("结束时间"), 2800, row(2), 900);
    DTPicker结束时间 = time("DTPicker结束时间", row(2));

    makeButtons({{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
                 {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
                 {&SmartNetXpButton向前, "SmartNetXpButton向前", "向前(&P)", [this] { SmartNetXpButton向前_Click(); }},
                 {&SmartNetXpButton向后, "SmartNetXpButton向后", "向后(&N)", [this] { SmartNetXpButton向后_Click(); }},
                 {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                 {&SmartNetXpButton取消, "SmartNetXpButton取消", "取消(&Q)", [this] { SmartNetXpButton取消_Click(); }}},
                300, 6420, 1200, 1420);
    useAreas({Check启动特价, Check特价期限});

    // Keys: Enter, Down and Up (F3 in the lists) as the field table has them.
    auto go = [](QWidget* to) { return [to] { focusField(to); }; };
    struct Move { QLineEdit* field; QWidget *enter, *down, *up; };
    // Each entry is the field, then the targets of Enter, Down and Up. 名称 and 成本 have no Enter
    // target because their Enter computes other fields first; those handlers are set after the
    // loop. Enter and Down may differ: from 条码 Enter goes into the lists, while Down passes over
    // them to 库位.
    const Move moves[] = {
        {Text编码, Text型号, Text型号, Text分类},          {Text型号, Text名称, Text名称, Text编码},
        {Text名称, nullptr, Text规格, Text型号},           {Text规格, Text分类, Text分类, Text名称},
        {Text分类, Text条码, Text条码, Text规格},          {Text条码, DBCombo产地, Text库位, Text分类},
        {Text成本, nullptr, Text另售价, DBCombo颜色},      {Text另售价, Text批发价, Text批发价, Text成本},
        {Text批发价, Text代理价, Text代理价, Text另售价},  {Text代理价, Text下限, Text下限, Text批发价},
        {Text下限, Text上限, Text上限, Text代理价},        {Text上限, Text库位, Text编码, Text下限},
        {Text库位, Text代码, Text代码, Text上限},          {Text代码, Text数量提成额, Text数量提成额, Text库位},
        {Text数量提成额, Text营业额提成率, Text营业额提成率, Text代码},
        {Text营业额提成率, Text毛利提成率, Text毛利提成率, Text数量提成额},
        {Text毛利提成率, Text编码, Text编码, Text营业额提成率},
    };
    for (const Move& m : moves) {
        if (m.enter) setFieldKey(m.field, Qt::Key_Return, go(m.enter));
        setFieldKey(m.field, Qt::Key_Down, go(m.down));
        setFieldKey(m.field, Qt::Key_Up, go(m.up));
        setHelpLine(m.field, kHelpText);
    }
    setFieldKey(Text名称, Qt::Key_Return, [this] { Text名称_Enter(); });
    setFieldKey(Text成本, Qt::Key_Return, [this] { Text成本_Enter(); });
    setFieldKey(Text分类, Qt::Key_F12, [this] { Command分类_Click(); });
    // Name and code of the category are cleared together. SaveCurRec stores both, and a code left
    // behind would keep the goods in a category the field no longer shows.
    setFieldKey(Text分类, Qt::Key_Delete, [this] {
        Text分类->clear();
        catCode_.clear();
    });
    setHelpLine(Text分类, kHelpCategory);

    struct ListMove { ui::DataCombo* field; QWidget *enter, *back; };
    // The lists get no keys for Up and Down, which stay with the list itself, so F3 is the way
    // back to the field before.
    const ListMove lists[] = {{DBCombo产地, DBCombo品牌, Text条码},
                              {DBCombo品牌, DBCombo单位, DBCombo产地},
                              {DBCombo单位, DBCombo仓库, DBCombo品牌},
                              {DBCombo仓库, DBCombo颜色, DBCombo单位},
                              {DBCombo颜色, Text成本, DBCombo仓库}};
    for (const ListMove& m : lists) {
        ui::DataCombo* c = m.field;
        setFieldKey(c, Qt::Key_Return, go(m.enter));
        setFieldKey(c, Qt::Key_F3, go(m.back));
        setFieldKey(c, Qt::Key_F4, [c] { ui::OpenDropDown(c); });
        setFieldKey(c, Qt::Key_Delete, [c] { c->setText(QString()); });
        setHelpLine(c, kHelpCombo);
    }

    // Qt sends this for the whole application and passes a null widget when the focus leaves it,
    // so switching to another program does not start the check.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Leaving the code field for another control of this window; a message box taking
        // the focus is not leaving it.
        if (old == Text编码 && now && now->window() == this && !checkingCode_) Text编码_LostFocus();
    });
    // Tab follows Enter; Esc puts back what a field held when it got the focus (the special price has no keys).
    useFields({Text编码, Text型号, Text名称, Text规格, Text分类, Text条码, DBCombo产地, DBCombo品牌, DBCombo单位,
               DBCombo仓库, DBCombo颜色, Text成本, Text另售价, Text批发价, Text代理价, Text下限, Text上限, Text库位,
               Text代码, Text数量提成额, Text营业额提成率, Text毛利提成率},
              true);

    // clicked comes from the user alone and not from setChecked, which is why SetShow has to call
    // SetFlag特价 itself.
    connect(Check启动特价, &QCheckBox::clicked, this, [this](bool on) { SetFlag特价(on); });
    connect(Command分类, &QPushButton::clicked, this, [this] { Command分类_Click(); });
}

// Fills the lists, then shows the row StockId names. StockChanged starts as false, so that
// afterwards it tells whether this window changed anything.
void Frm库存编辑::Form_Load() {
    Label车型->hide();
    DBCombo车型->hide();
    StockChanged = false;
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));

    // If the database cannot be opened the lists stay empty and the window goes on. One failing
    // table leaves the lists after it unfilled as well.
    if (auto car = OpenOrTell(CarDbPath())) {
        try {
            DBCombo仓库->fill(listColumn(*car, QStringLiteral("仓库表"), QStringLiteral("仓库")));
            DBCombo产地->fill(listColumn(*car, QStringLiteral("商品产地"), QStringLiteral("商品产地")));
            DBCombo品牌->fill(listColumn(*car, QStringLiteral("常用品牌"), QStringLiteral("品牌")));
            DBCombo单位->fill(listColumn(*car, QStringLiteral("计量单位"), QStringLiteral("计量单位")));
            DBCombo颜色->fill(listColumn(*car, QStringLiteral("颜色"), QStringLiteral("颜色")));
            DBCombo车型->fill(listColumn(*car, QStringLiteral("车型"), QStringLiteral("车型")));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }

    list_ = goods::ListWhere;
    readIds();
    // The row named, else the first of the list that is still there.
    const qint64 named = StockId;
    // named was copied beforehand because readRow overwrites StockId with the row it shows. If the
    // named row is gone and another is shown instead, the comparison with shownId() below keeps
    // that other row from being taken for the new one.
    const bool namedIsNew = TakeNewRow(QStringLiteral("库存表"), named);
    bool shown = StockId != 0 && showId(StockId);
    // Rows deleted since the ids were read are passed over until one can be shown.
    for (std::size_t i = 0; !shown && i < rowIds().size(); ++i) shown = showId(rowIds()[i]);
    // SetShow, which otherwise switches the special price fields, has not run when no row is
    // shown.
    if (!shown) SetFlag特价(false);
    if (namedIsNew && shownId() == named) noteAdded();

    Text编码->setFocus();
    remember(Text编码);  // a window not yet active reports no focus change
}

// shown_ and StockId change together and only when the row was found; otherwise both keep what
// they had and false is returned.
bool Frm库存编辑::readRow(qint64 id) {
    std::optional<goods::StockRow> row = goods::FindItem(id);
    if (!row) return false;
    shown_ = std::move(row);
    StockId = std::int32_t(id);
    return true;
}

// With shown_ empty, SetShow and SaveCurRec have nothing to do, so the values of a vanished row
// cannot be stored.
void Frm库存编辑::forgetRow() {
    shown_.reset();
    StockChanged = true;
}

// Fills the controls from shown_. Filling catCode_ belongs to it: no control shows the category
// code, but it is stored with the row.
void Frm库存编辑::SetShow() {
    if (!shown_) return;
    const goods::StockRow& r = *shown_;
    auto number = [&r](const char* column) { return NumberText(r.number(QString::fromUtf8(column))); };
    Text编码->setText(r.text("编码"));
    Text型号->setText(r.text("型号"));
    Text名称->setText(r.text("名称"));
    Text规格->setText(r.text("规格"));
    Text分类->setText(r.text("分类"));
    catCode_ = r.text("分类代码");
    Text条码->setText(r.text("条形码"));
    DBCombo产地->setText(r.text("产地"));
    DBCombo品牌->setText(r.text("品牌"));
    DBCombo单位->setText(r.text("单位"));
    DBCombo仓库->setText(r.text("仓库"));
    DBCombo颜色->setText(r.text("颜色"));
    DBCombo车型->setText(r.text("车型"));
    Text成本->setText(number("成本"));
    Text另售价->setText(number("另售价"));
    Text批发价->setText(number("批发价"));
    Text代理价->setText(number("代理价"));
    Text上限->setText(number("上限"));
    Text下限->setText(number("下限"));
    Text库位->setText(r.text("库位"));
    Text代码->setText(r.text("代码"));
    Text数量提成额->setText(number("数量提成额"));
    Text营业额提成率->setText(number("营业额提成率"));
    Text毛利提成率->setText(number("毛利提成率"));
    Text特价->setText(number("特价"));

    Check启动特价->setChecked(truthy(r.field("是否特价")));
    Check特价期限->setChecked(truthy(r.field("特价期限")));
    // Follows the box just set, since setChecked does not trigger the click handler.
    SetFlag特价(Check启动特价->isChecked());
    const QDate from = ReadDateText(r.text("特价开始日期")), to = ReadDateText(r.text("特价结束日期"));
    // A picker needs some value, so a missing or unreadable date shows as today, and further down
    // such a time shows as now.
    DTPicker开始日期->setValue(from.isValid() ? from : QDate::currentDate());
    DTPicker结束日期->setValue(to.isValid() ? to : QDate::currentDate());
    const QTime fromTime = QTime::fromString(r.text("特价开始时间"), QStringLiteral("HH:mm:ss"));
    const QTime toTime = QTime::fromString(r.text("特价结束时间"), QStringLiteral("HH:mm:ss"));
    DTPicker开始时间->setTime(fromTime.isValid() ? fromTime : QTime::currentTime());
    DTPicker结束时间->setTime(toTime.isValid() ? toTime : QTime::currentTime());

    // What addRow gives a new row: goods entered one after another usually share category,
    // warehouse and the like with the row last shown or stored.
    inherited_ = {r.text("分类"), r.text("分类代码"), r.text("仓库"), r.text("车型"),
                  r.text("产地"), r.text("品牌"), r.text("单位")};
}

// Check启动特价 is left out because it is the switch itself. Disabled fields keep their contents, and
// SaveCurRec stores them like the others.
void Frm库存编辑::SetFlag特价(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(Check特价期限), static_cast<QWidget*>(Text特价),
                       static_cast<QWidget*>(Label特价), static_cast<QWidget*>(DTPicker开始日期),
                       static_cast<QWidget*>(DTPicker开始时间), static_cast<QWidget*>(DTPicker结束日期),
                       static_cast<QWidget*>(DTPicker结束时间), static_cast<QWidget*>(Label开始日期),
                       static_cast<QWidget*>(Label开始时间), static_cast<QWidget*>(Label结束日期),
                       static_cast<QWidget*>(Label结束时间)})
        w->setEnabled(on);
}

// Code and warehouse are the two texts a row must have; blanks alone do not count. The first one
// missing gets the message and the focus. Numbers are checked later, in SaveCurRec.
bool Frm库存编辑::CheckBank() {
    if (Text编码->text().trimmed().isEmpty()) {
        ui::Msg(QStringLiteral("您必须输入商品的编号!"), QStringLiteral("提示"), ui::Icon::Information);
        focusField(Text编码);
        return false;
    }
    if (DBCombo仓库->text().trimmed().isEmpty()) {
        ui::Msg(QStringLiteral("您必须选择仓库名称!"), QStringLiteral("提示"), ui::Icon::Information);
        focusField(DBCombo仓库);
        return false;
    }
    return true;
}

// True means the row is stored or there was none to store. False means the window has to stay: a
// number was refused, the database failed, or the row was changed or deleted elsewhere.
bool Frm库存编辑::SaveCurRec() {
    if (!shown_) return true;  // nothing shown, nothing to store

    // Every number field first: one that holds no number stores nothing at all.
    struct NumberField {
        const char* column;
        QLineEdit* box;
        QLabel* label;
        bool money;
        NumberKind kind = NumberKind::Number;  // the stock limits are quantities
    };
    // The order here is the order of checking, so with several wrong fields the first in this
    // table is the one reported. Amounts and plain numbers are read by different functions, chosen
    // by the money flag; kind matters for the plain ones.
    const NumberField numbers[] = {
        {"成本", Text成本, Label成本, true},         {"另售价", Text另售价, Label另售价, true},
        {"批发价", Text批发价, Label批发价, true},   {"代理价", Text代理价, Label代理价, true},
        {"下限", Text下限, Label下限, false, NumberKind::Quantity},
        {"上限", Text上限, Label上限, false, NumberKind::Quantity},
        {"数量提成额", Text数量提成额, Label数量提成额, true},
        {"营业额提成率", Text营业额提成率, Label营业额提成率, false},
        {"毛利提成率", Text毛利提成率, Label毛利提成率, false},
        {"特价", Text特价, Label特价, true}};
    // The names on the left are columns of the stock table, not control names: 条形码 comes from
    // Text条码. 分类代码 has no control and comes from catCode_.
    goods::ItemColumns columns{
        {"编码", Text编码->text()},       {"型号", Text型号->text()},      {"名称", Text名称->text()},
        {"规格", Text规格->text()},       {"分类", Text分类->text()},      {"分类代码", catCode_},
        {"条形码", Text条码->text()},     {"产地", DBCombo产地->text()},   {"品牌", DBCombo品牌->text()},
        {"单位", DBCombo单位->text()},    {"仓库", DBCombo仓库->text()},   {"颜色", DBCombo颜色->text()},
        {"车型", DBCombo车型->text()},    {"库位", Text库位->text()},      {"代码", Text代码->text()}};
    for (const NumberField& n : numbers) {
        NumberRule rule = kNumberRule;
        rule.kind = n.kind;
        const std::optional<double> v =
            n.money ? AmountFieldValue(n.box, n.label, kNumberRule) : NumberFieldValue(n.box, n.label, rule);
        if (!v) return false;
        columns.emplace_back(QString::fromUtf8(n.column), *v);
    }
    columns.emplace_back(QStringLiteral("是否特价"), Check启动特价->isChecked());
    columns.emplace_back(QStringLiteral("特价期限"), Check特价期限->isChecked());
    columns.emplace_back(QStringLiteral("特价开始日期"), DTPicker开始日期->value());
    columns.emplace_back(QStringLiteral("特价开始时间"), DTPicker开始时间->time());
    columns.emplace_back(QStringLiteral("特价结束日期"), DTPicker结束日期->value());
    columns.emplace_back(QStringLiteral("特价结束时间"), DTPicker结束时间->time());

    goods::SaveResult result = goods::SaveResult::Saved;
    try {
        // The row as it was read goes along, so that SaveItem can tell a change made meanwhile by
        // another workstation from the user's own.
        result = goods::SaveItem(StockId, columns, *shown_);
        // Read again because the next save compares with shown_; with the old values still there,
        // the user's own last save would look like a change made elsewhere.
        if (result == goods::SaveResult::Saved) shown_ = goods::FindItem(StockId);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    switch (result) {
    case goods::SaveResult::Saved:
        StockChanged = true;
        // A row added after this one takes over the values just stored, not those it was opened
        // with.
        inherited_ = {Text分类->text(), catCode_, DBCombo仓库->text(), DBCombo车型->text(),
                      DBCombo产地->text(), DBCombo品牌->text(), DBCombo单位->text()};
        if (shown_) return true;
        rowGone(StockId, rowPosition());  // deleted elsewhere the moment after
        return false;
    case goods::SaveResult::ChangedMeanwhile:
        // The other workstation's values are shown; what was typed is to be entered again.
        ui::Msg(kChangedElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
        showId(StockId);
        return false;
    case goods::SaveResult::Gone:
        ui::Msg(kGoneElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
        rowGone(StockId, rowPosition());
        return false;
    }
    return false;
}

// reject() is overridden below, so closing with false also removes an untouched new row.
void Frm库存编辑::close(bool saved) {
    hide();
    if (saved) accept();
    else reject();
}

void Frm库存编辑::SmartNetXpButton向前_Click() {
    if (step(-1)) focusField(Text型号);
}

void Frm库存编辑::SmartNetXpButton向后_Click() {
    if (step(1)) focusField(Text型号);
}

void Frm库存编辑::SmartNetXpButton确认_Click() { confirm(); }

void Frm库存编辑::SmartNetXpButton取消_Click() {
    if (untouchedAdded()) close(false);  // the way out takes the row away, checked or not
    else cancel();
}

// added_ is 0 when no new row is pending. The contents are compared, not whether keys were
// pressed: a name typed and taken out again leaves the row untouched.
bool Frm库存编辑::untouchedAdded() const { return added_ != 0 && shownId() == added_ && typed() == addedShown_; }

void Frm库存编辑::reject() {
    // A row just added and left as it came goes again, by the same delete as 删除 (only while its
    // stock is 0), whichever way the window is left unstored (取消, Esc, its close button): no
    // empty goods row stays behind.
    if (untouchedAdded()) {
        try {
            // DeleteItem decides for itself whether the row may go, so a quantity booked onto it
            // meanwhile keeps it.
            goods::DeleteItem(added_);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
        // Reset even after an error, so that a second call does not try the same row again.
        added_ = 0;
        StockChanged = true;
    }
    RecordEditorWindow::reject();
}

// A snapshot of the contents as one list, compared as a whole by untouchedAdded. fields() covers
// what useFields was given; the special price controls and catCode_ are not among those and are
// added by hand. A new control has to appear in one of the two places, or a row changed in that
// control alone would be deleted as untouched.
QStringList Frm库存编辑::typed() const {
    QStringList t;
    for (QWidget* f : fields()) t << ui::FieldText(f);
    t << Text特价->text() << catCode_ << DTPicker开始日期->value().toString(Qt::ISODate)
      << DTPicker结束日期->value().toString(Qt::ISODate) << DTPicker开始时间->time().toString()
      << DTPicker结束时间->time().toString() << QString::number(Check启动特价->isChecked())
      << QString::number(Check特价期限->isChecked());
    return t;
}

// Has to run after the row is shown, because the snapshot is taken from the controls. The pickers
// show the present day and time for a row without a period, so the stored row itself would not
// compare equal.
void Frm库存编辑::noteAdded() {
    added_ = shownId();
    addedShown_ = typed();
}

// Returns the id of the new row, or 0 when it could not be added. It starts with the values in
// inherited_ and with no code or name, which the user is to enter.
qint64 Frm库存编辑::addRow() {
    StockChanged = true;
    try {
        return goods::AddItem({{"分类", inherited_.分类}, {"分类代码", inherited_.分类代码},
                               {"仓库", inherited_.仓库}, {"车型", inherited_.车型}, {"产地", inherited_.产地},
                               {"品牌", inherited_.品牌}, {"单位", inherited_.单位}})
            .id;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return 0;
    }
}

void Frm库存编辑::SmartNetXpButton添加_Click() {
    // When no row was added there is nothing to note, and an earlier snapshot stays as it is.
    if (!add()) return;
    noteAdded();
    focusField(Text编码);
    remember(Text编码);  // Esc puts back the new row's code, also when the focus was there already
}

// True means the row no longer exists, whether deleted here or found missing. False means it
// stays: it has stock, the user declined, or the database failed.
bool Frm库存编辑::deleteRow(qint64 id) {
    std::optional<goods::StockRow> stored;
    try {
        // Read afresh instead of taken from shown_, since the quantity may have been changed by
        // bookings after the row was shown.
        stored = goods::FindItem(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    if (!stored) {
        ui::Msg(kGoneElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
        return true;
    }
    const QString name = stored->text("名称");
    const QString hasStock = "'" + name + QStringLiteral("' 必须数量为零才能删除!");
    // A negative quantity refuses the deletion as well, as anything other than zero does.
    if (!NumbersEqual(stored->number("数量"), 0)) {
        ui::Msg(hasStock, QStringLiteral("提示"));
        return false;
    }
    // Asked before anything is written.
    if (!AskDelete(QStringLiteral("是否确定删除'") + name + "'")) return false;
    goods::DeleteResult result = goods::DeleteResult::Gone;
    try {
        result = goods::DeleteItem(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // The question can stay open for a while, so DeleteItem's own answer about the stock counts,
    // not the one read before it. A result of Gone needs no message and ends as a deletion.
    if (result == goods::DeleteResult::HasStock) {  // stock booked in meanwhile
        ui::Msg(hasStock, QStringLiteral("提示"));
        return false;
    }
    return true;
}

void Frm库存编辑::SmartNetXpButton删除_Click() { deleteShown(); }

void Frm库存编辑::Command分类_Click() {
    // The two shared variables carry the choice back from the category window. Emptied first, they
    // are still empty if nothing was picked, and the category stays as it was; a choice left from
    // earlier would otherwise be taken for a new one.
    PickedCatName.clear();
    PickedCatCode.clear();
    OpenWindow(QStringLiteral("Frm商品分类选择"), QStringLiteral("商品分类选择"));
    if (!PickedCatName.isEmpty()) {
        Text分类->setText(PickedCatName);
        catCode_ = PickedCatCode;
    }
    focusField(Text分类);
}

void Frm库存编辑::Text编码_LostFocus() {
    // The message box and focusField below change the focus themselves, and the focus handler
    // would start this check again from inside. The flag holds until the method returns.
    const ScopedFlag checkingCode(checkingCode_);
    const QString code = Text编码->text().trimmed();
    if (code.isEmpty()) {
        ui::Msg(QStringLiteral("您必须输入商品的编号!"), QStringLiteral("提示"), ui::Icon::Information);
        focusField(Text编码);
    } else if (SysChoice[8]) {
        bool taken = false;
        try {
            // The shown row's own id is passed so that it does not clash with itself; 0 stands for
            // no row. If the lookup fails, taken stays false and the code is not objected to.
            taken = goods::CodeTaken(list_, code, shown_ ? shown_->id() : 0, DBCombo仓库->text());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
        if (taken) {
            // A warning only: the code may still be saved.
            ui::Msg("<" + code + QStringLiteral(">编码已存在,请设置新的编码!"), QStringLiteral("提示"),
                    ui::Icon::Information);
            focusField(Text编码);
        }
    }
}

// Enter in the name replaces the abbreviation in 代码 by one made from the name, including one typed
// by hand. Down goes to the same next field and leaves 代码 alone.
void Frm库存编辑::Text名称_Enter() {
    try {
        Text代码->setText(PinyinAbbreviation(Text名称->text()));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    focusField(Text规格);
}

void Frm库存编辑::Text成本_Enter() {
    const std::optional<double> cost = AmountFieldValue(Text成本, Label成本, kNumberRule);
    // A cost that cannot be read leaves the three prices and the focus where they are.
    if (!cost) return;
    const double c = *cost;
    // The rates are percentages added to the cost: at a cost of 50 and a rate of 10 the price is
    // 50 + 50 * 10 / 100 = 55. Rate 0 belongs to 批发价, 1 to 代理价 and 2 to 另售价. Enter replaces prices
    // typed before, while Down passes on without computing.
    Text批发价->setText(JetFormat(c + c * PriceRates[0] / 100, kPriceMask));
    Text代理价->setText(JetFormat(c + c * PriceRates[1] / 100, kPriceMask));
    Text另售价->setText(JetFormat(c + c * PriceRates[2] / 100, kPriceMask));
    focusField(Text另售价);
}
