/*
 * Builds the parameterised query for a filtered dish list and runs the dialog that edits the
 * dishes of that list one at a time. list_ holds the ids in list order and curId_ the dish in the
 * boxes; showing a dish also stores its values in read_, and a save compares the boxes with read_
 * to write only what changed. Stepping, adding and confirming save first and stop when SetSaveTool
 * returns false, while deleting and returning save nothing. kept_ holds ids that stay in the list
 * whatever the filter says, and DataChanged tells the caller that its list may be out of date.
 */
#include "setup/Frm系统设置菜单编辑表.h"

#include "platform/db/RecordSave.h"

#include "common/Convert.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置菜单分类选择.h"
#include "setup/MenuCategories.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const char* kHelpNext = "F1:帮助     回车:下一项";
const char* kHelpConfirm = "F1:帮助     回车:确认";
const char* kHelpCombo = "F1:帮助      回车:下一项";
const char* kHelpCategory = "回车:下一项     F1:帮助     F12:选择菜单分类     Del:取消菜单分类";
const char* kHelpStock = "回车:下一项     F1:帮助     F12:选择库存位置     Del:取消库存位置";
constexpr int kHelpTopic = 2080;

// The columns a save writes, in the order of the values of storedValues().
const char* kSaveColumns[] = {"名称", "编号", "单位", "单价", "成本", "快键", "拼音", "提成",
                              "出品", "分类", "分类代码", "库存索引", "折扣", "有效", "时价"};

// Keeps a missing number as an empty box, so it stays distinct from a stored 0.
QString numberText(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty()) return {};
    return NumberText(v.toDouble());
}

}  // namespace

// Each value is pushed to params at the moment its ? is added, so the two orders must stay in
// step. With dept "A", namePrefix "鱼" and alsoIds {7} the condition is (部门<>'' AND 部门 = ? AND
// substr(名称, 1, length(?)) = ? COLLATE NOCASE) OR 自动编号 IN (?), with the values A, 鱼, 鱼, 7. The
// columns text goes into the statement as it stands, so it must come from code and not from typed
// input.
QString DishListSql(const DishListFilter& f, db::Params& params, const QString& columns,
                    const std::vector<qint64>& alsoIds) {
    // Leaves out rows whose 部门 is empty or NULL, and gives the join at least one term, so the
    // brackets are never empty.
    QStringList where{QStringLiteral("部门<>''")};
    if (!f.dept.isEmpty()) {
        where << QStringLiteral("部门 = ?");
        params.push_back(f.dept);
    }
    // "Begins with" compared as values: no character of the typed text is a pattern.
    auto prefix = [&](const char* column, const QString& text) {
        if (text.isEmpty()) return;
        where << QStringLiteral("substr(%1, 1, length(?)) = ? COLLATE NOCASE").arg(QString::fromUtf8(column));
        // Pushed twice, once for length(?) and once for the comparison. For "gb" in 拼音 the first
        // two characters are compared with "gb", so "GBJD" matches; NOCASE folds ASCII letters
        // only.
        params.push_back(text);
        params.push_back(text);
    };
    prefix("名称", f.namePrefix);
    prefix("拼音", f.pinyinPrefix);
    if (f.marketPriceOnly) where << QStringLiteral("时价<>0");
    if (!f.categoryKey.isEmpty()) {
        const menucat::SubtreeCondition sub = menucat::SubtreeWhere(QStringLiteral("分类代码"), f.categoryKey);
        where << sub.sql;
        // The subtree's values must go in here, right after its SQL was added and before any of
        // the ids below.
        params.insert(params.end(), sub.params.begin(), sub.params.end());
    }
    QString condition = '(' + where.join(QStringLiteral(" AND ")) + ')';
    QStringList marks;
    for (qint64 id : alsoIds) {
        // Form_Load passes DishId on unchecked, and a value of 0 or less is no dish.
        if (id <= 0) continue;
        marks << QStringLiteral("?");
        params.push_back(id);
    }
    // Joined by OR outside the brackets, so these ids are listed even when they fail every
    // condition, an empty 部门 included.
    if (!marks.isEmpty()) condition += QStringLiteral(" OR 自动编号 IN (%1)").arg(marks.join(','));
    QString order;
    // Each order ends in 自动编号, so dishes with equal names keep a fixed sequence and previous and
    // next step through them predictably.
    switch (f.sort) {
        case DishListFilter::Sort::ById: order = QStringLiteral("自动编号"); break;
        case DishListFilter::Sort::ByName: order = QStringLiteral("名称, 自动编号"); break;
        case DishListFilter::Sort::ByCategory: order = QStringLiteral("分类, 名称, 自动编号"); break;
    }
    return QStringLiteral("SELECT %1 FROM 菜单表 WHERE %2 ORDER BY %3").arg(columns, condition, order);
}

Frm系统设置菜单编辑表& Frm系统设置菜单编辑表::Instance() { return ui::KeptWindow([] { return new Frm系统设置菜单编辑表(); }); }

void Frm系统设置菜单编辑表::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置菜单编辑表::Frm系统设置菜单编辑表()
    : ui::Window("Frm系统设置菜单编辑表", QStringLiteral("菜单编辑"), true) {
    // The pickers are held as replaceable functions; the click handlers skip one that is empty.
    openMenuCategoryPicker = [] { Frm系统设置菜单分类选择::Run(); };
    // The goods picker belongs to the goods area: reached by its class name.
    openStockPicker = [] {
        // With no window found under that name the button does nothing.
        if (const WindowOpener* open = FindWindow(QStringLiteral("Frm选择库存名称"))) (*open)();
    };

    Frame3 = new QFrame(this);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    Frame3->setFrameShape(QFrame::StyledPanel);
    Frame3->setFixedHeight(ui::TwipsToPixelsY(500));
    auto button = [this](const char* name, const char* caption) {
        auto* b = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), Frame3);
        b->setFixedSize(ui::TwipsToPixelsX(1050), ui::TwipsToPixelsY(300));
        return b;
    };
    SmartNetXpButton添加 = button("SmartNetXpButton添加", "添加(&A)");
    SmartNetXpButton删除 = button("SmartNetXpButton删除", "删除(&D)");
    SmartNetXpButton前面 = button("SmartNetXpButton前面", "向前(&P)");
    SmartNetXpButton后面 = button("SmartNetXpButton后面", "向后(&N)");
    SmartNetXpButton配制 = button("SmartNetXpButton配制", "配制(&M)");
    SmartNetXpButton确认 = button("SmartNetXpButton确认", "确认(&R)");
    SmartNetXpButton取消 = button("SmartNetXpButton取消", "返回(&Q)");
    auto* bar = new QHBoxLayout(Frame3);
    bar->setContentsMargins(ui::TwipsToPixelsX(120), 2, 4, 2);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton前面, SmartNetXpButton后面,
                            SmartNetXpButton配制, SmartNetXpButton确认, SmartNetXpButton取消})
        bar->addWidget(b);
    bar->addStretch();

    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    auto line = [this](const char* name, int maxLen) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(maxLen);
        return e;
    };
    Txt菜单 = line("Txt菜单", 50);
    Txt编号 = line("Txt编号", 10);
    Txt单位 = line("Txt单位", 20);
    // Amounts: typed up to the largest one, told by a beep past it, never cut.
    Txt单价 = line("Txt单价", 32767);
    Txt成本 = line("Txt成本", 32767);
    LimitTyping(Txt单价, kAmountTyping);
    LimitTyping(Txt成本, kAmountTyping);
    Txt快键 = line("Txt快键", 1);
    // Four characters, the same length SetPinyin cuts its abbreviation to.
    Text2 = line("Text2", 4);
    Text3 = line("Text3", 2);
    Text5 = line("Text5", 32767);
    Text5->setReadOnly(true);
    // Hidden partner of Text5: that box shows the category name, this one holds its code. The two
    // are saved as separate columns, so whatever sets or clears one must do the same to the other.
    Text6 = line("Text6", 32767);
    Text6->hide();
    // Read-only: the index changes through the stock picker, the X button or Del.
    Text4 = line("Text4", 4);
    Text4->setReadOnly(true);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), Frame1);
        c->setObjectName(QString::fromUtf8(name));
        c->setAutoFillBackground(true);
        return c;
    };
    Chk折扣 = check("Chk折扣", "允许折扣");
    Chk有效 = check("Chk有效", "有效");
    Chk时价 = check("Chk时价", "时价");
    auto small = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), Frame1);
        b->setObjectName(QString::fromUtf8(name));
        // Together with the refused focus below, this keeps Enter for the fields' own key handling
        // and leaves the cursor in the field when the button is clicked.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(ui::TwipsToPixelsX(300));
        b->setAutoFillBackground(true);
        return b;
    };
    Command2 = small("Command2", "?");
    Command1 = small("Command1", "?");
    Command3 = small("Command3", "X");

    auto* g = new QGridLayout(Frame1);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), Frame1); };
    // A caption with its field in the next column.
    auto labelled = [g, &label](const char* caption, QWidget* field, int row, int col) {
        g->addWidget(label(caption), row, col);
        g->addWidget(field, row, col + 1);
    };
    g->addWidget(label("菜单"), 0, 0);
    g->addWidget(Txt菜单, 0, 1, 1, 3);
    labelled("提    成", Text3, 0, 4);
    g->addWidget(Chk折扣, 0, 6);
    labelled("编号", Txt编号, 1, 0);
    labelled("单位", Txt单位, 1, 2);
    labelled("出    品", DBCombo1, 1, 4);
    g->addWidget(Chk有效, 1, 6);
    labelled("单价", Txt单价, 2, 0);
    labelled("成本", Txt成本, 2, 2);
    g->addWidget(label("分    类"), 2, 4);
    auto* cat = new QHBoxLayout;
    cat->addWidget(Text5);
    cat->addWidget(Command2);
    g->addLayout(cat, 2, 5);
    g->addWidget(Chk时价, 2, 6);
    labelled("快键", Txt快键, 3, 0);
    labelled("拼音", Text2, 3, 2);
    g->addWidget(label("库存索引"), 3, 4);
    auto* stock = new QHBoxLayout;
    stock->addWidget(Text4);
    stock->addWidget(Command1);
    stock->addWidget(Command3);
    g->addLayout(stock, 3, 5);

    Label自动编号 = new QLabel(this);
    Label自动编号->setObjectName("Label自动编号");
    Label自动编号->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Frame3);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->addWidget(Frame1);
    body->addWidget(Label自动编号);
    outer->addLayout(body);
    outer->addStretch();
    // At 15 twips a pixel this is 600 by 240 pixels.
    setFixedSize(ui::TwipsToPixelsX(9000), ui::TwipsToPixelsY(3600));

    statusBar()->setPanelCount(2);

    // The key order of the boxes; Enter and Down go forward, Up back.
    fields_ = {Txt菜单, Txt编号, Txt单位, Txt单价, Txt成本, Txt快键, Text2, Text3, DBCombo1, Text5, Text4};
    // Wires each box to its neighbours. The modulo closes the ring: with 11 boxes the last one, i
    // = 10, goes on to (10 + 1) % 11 = 0, the dish name.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QWidget* f = fields_[i];
        QWidget* next = fields_[(i + 1) % fields_.size()];
        if (f == Txt菜单) {
            // Leaving the name by Enter or Down refills the pinyin from it, replacing what stood
            // there; leaving it by mouse or Tab does not.
            auto toNext = [this, next] {
                SetPinyin();
                focusField(next);
            };
            setFieldKey(f, Qt::Key_Return, toNext);
            setFieldKey(f, Qt::Key_Down, toNext);
        } else if (f == DBCombo1) {
            // The combo gets no Down handler here and no Up handler below, which leaves both
            // arrows to the combo itself.
            setFieldKey(f, Qt::Key_Return, [next] { focusField(next); });
        } else {
            setFieldKey(f, Qt::Key_Return, [next] { focusField(next); });
            setFieldKey(f, Qt::Key_Down, [next] { focusField(next); });
        }
        // The first box has nothing before it, so Up does not wrap round as Enter does.
        if (i > 0 && f != DBCombo1) {
            QWidget* prev = fields_[i - 1];
            setFieldKey(f, Qt::Key_Up, [prev] { focusField(prev); });
        }
        // Esc in a box takes back the typing there instead of closing the dialog.
        setFieldKey(f, Qt::Key_Escape, [this, f] { restore(f); });
        setHelpTopic(f, kHelpTopic);
        setHelpLine(f, QString::fromUtf8(kHelpNext), 1);
    }
    // These four must come after the loop, which gives every box the common help line.
    setHelpLine(Txt快键, QString::fromUtf8(kHelpConfirm), 1);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpCombo), 1);
    setHelpLine(Text5, QString::fromUtf8(kHelpCategory), 1);
    setHelpLine(Text4, QString::fromUtf8(kHelpStock), 1);
    setFieldKey(Text5, Qt::Key_F12, [this] { Command2_Click(); });
    // Del drops name and code together, or the dish would keep the code of a category no longer
    // shown.
    setFieldKey(Text5, Qt::Key_Delete, [this] {
        Text5->clear();
        Text6->clear();
    });
    setFieldKey(Text4, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text4, Qt::Key_Delete, [this] {
        // No stock link is written as 0, not as an empty box.
        Text4->setText(QStringLiteral("0"));
        Text4->selectAll();
    });
    for (std::size_t i = 0; i + 1 < fields_.size(); ++i) setTabOrder(fields_[i], fields_[i + 1]);

    // Takes the copy of the text that Esc later puts back.
    onFieldEntered(fields_, [this](QWidget* f) { remember(f); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton前面->onClick = [this] { SmartNetXpButton前面_Click(); };
    SmartNetXpButton后面->onClick = [this] { SmartNetXpButton后面_Click(); };
    SmartNetXpButton配制->onClick = [this] { SmartNetXpButton配制_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void Frm系统设置菜单编辑表::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Chk折扣),
                       static_cast<QWidget*>(Chk有效), static_cast<QWidget*>(Chk时价)})
        ui::SetBackColor(w, AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton前面, SmartNetXpButton后面,
                            SmartNetXpButton配制, SmartNetXpButton确认, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

// The window is kept between openings, so all state is reset before the database is touched. If
// the opening then fails, the boxes stay empty and curId_ stays 0, which makes the later methods
// do nothing.
void Frm系统设置菜单编辑表::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(8000));

    // A fresh opening: nothing of the last one stays in the boxes.
    for (QLineEdit* e : {Txt菜单, Txt编号, Txt单位, Txt单价, Txt成本, Txt快键, Text2, Text3, Text5, Text6, Text4})
        e->clear();
    DBCombo1->setText({});
    Chk折扣->setChecked(false);
    Chk有效->setChecked(false);
    Chk时价->setChecked(false);
    Label自动编号->clear();
    focusText_.clear();
    lastCat_.clear();
    lastCatCode_.clear();
    lastDept_.clear();
    lastUnit_.clear();
    list_.clear();
    curId_ = 0;
    // The dish asked for is shown even when it no longer meets the list's conditions.
    kept_ = {qint64(DishId)};

    // A failed open leaves menu_ null, the state the other methods test for, rather than the
    // connection of an earlier opening.
    menu_.reset();
    try {
        menu_ = db::Connection::open(MenuDbPath());
        QStringList stations;
        // Ordering by rowid offers the stations in the sequence of their table rows, not
        // alphabetically.
        for (const auto& r : menu_->query(QStringLiteral("SELECT 出品地点 FROM 出品表 ORDER BY rowid")).rows)
            stations << r[0].toString();
        DBCombo1->fill(stations);
        DBCombo1->setText({});
        readList();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // DishId may name a dish deleted since the caller listed it; then the first of the list is
    // shown, and with an empty list none.
    if (indexOf(DishId) >= 0) curId_ = DishId;
    else if (!list_.empty()) curId_ = list_.front();
    SetShow();

    // Cleared after loading, so that what the caller finds was set by actions in this opening.
    DataChanged = false;
    focusField(Txt菜单);
}

// Reruns the list query with the kept ids. It throws on a database error, with list_ already
// emptied, so callers wrap it in a try.
void Frm系统设置菜单编辑表::readList() {
    list_.clear();
    if (!menu_) return;
    db::Params p;
    const QString sql = DishListSql(DishListWhere, p, QStringLiteral("自动编号"), kept_);
    for (const auto& r : menu_->query(sql, p).rows) list_.push_back(r[0].toLongLong());
}

// The position in list order, or -1 when the id is not listed.
int Frm系统设置菜单编辑表::indexOf(qint64 id) const {
    auto it = std::find(list_.begin(), list_.end(), id);
    return it == list_.end() ? -1 : int(it - list_.begin());
}

// Fills the boxes from the stored row and remembers the same values for the next save. When the
// row is gone it returns false before touching any box or read_. menu_ must be open, which SetShow
// checks.
bool Frm系统设置菜单编辑表::showDish(qint64 id) {
    const db::Rows rows = menu_->query(
        QStringLiteral("SELECT 名称, 编号, 单位, 单价, 成本, 快键, 拼音, 提成, 出品, 分类, 分类代码, 库存索引, "
                       "折扣, 有效, 时价, 部门 FROM 菜单表 WHERE 自动编号 = ?"),
        {id});
    if (rows.empty()) return false;
    const auto& v = rows.rows[0];
    read_.clear();
    // Pairs names with values by position, so the SELECT above must list its first 15 columns in
    // the order of kSaveColumns. 部门 comes 16th, is not saved here and only feeds lastDept_. A new
    // saved column has to be added in the SELECT, in kSaveColumns and in the values of
    // SetSaveTool.
    for (std::size_t i = 0; i < std::size(kSaveColumns); ++i) read_.emplace_back(QString::fromUtf8(kSaveColumns[i]), v[i]);
    Txt菜单->setText(v[0].toString().trimmed());
    Txt编号->setText(v[1].toString().trimmed());
    Txt单位->setText(v[2].toString());
    Txt单价->setText(numberText(v[3]));
    Txt成本->setText(numberText(v[4]));
    Txt快键->setText(v[5].toString());
    Text2->setText(v[6].toString());
    const QString commission = numberText(v[7]);
    // An empty commission is shown as 0, the value SetSaveTool would store for it anyway.
    Text3->setText(commission.isEmpty() ? QStringLiteral("0") : commission);
    DBCombo1->setText(v[8].toString());
    Text5->setText(v[9].toString());
    Text6->setText(v[10].toString());
    Text4->setText(numberText(v[11]));
    // 折扣 is stored the other way round from its caption: 1 forbids the discount. NULL or 0
    // therefore ticks the box, and 1 clears it.
    Chk折扣->setChecked(v[12].isNull() || v[12].toDouble() != 1);
    Chk有效->setChecked(StoredYes(v[13]));
    Chk时价->setChecked(StoredYes(v[14]));
    Label自动编号->setText(QString::number(id));
    // The next added dish starts from these four, taken as stored and not as edited in the boxes
    // since.
    lastCat_ = v[9].toString();
    lastCatCode_ = v[10].toString();
    lastDept_ = v[15].toString();
    lastUnit_ = v[2].toString();
    return true;
}

void Frm系统设置菜单编辑表::SetShow() {
    if (!menu_ || curId_ <= 0) return;
    try {
        showDish(curId_);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Saves the boxes to the current dish and says whether the caller may go on. False means the user
// has to stay on this dish, because a figure was not accepted or another workstation changed the
// record; with no current dish there is nothing to save and the answer is true.
bool Frm系统设置菜单编辑表::SetSaveTool() {
    if (!menu_ || curId_ <= 0) return true;
    // The figures read the number they begin with ("12.5元"); a cost or
    // commission left empty is 0, a price must be given.
    const std::optional<double> price = AmountFieldValue(Txt单价, QStringLiteral("单价"), {.leading = true});
    // The checks run in turn and stop at the first refusal, before anything has been written.
    if (!price) return false;
    const std::optional<double> cost =
        AmountFieldValue(Txt成本, QStringLiteral("成本"), {.leading = true, .required = false});
    if (!cost) return false;
    const std::optional<double> commission =
        NumberFieldValue(Text3, QStringLiteral("提成"), {.leading = true, .required = false});
    if (!commission) return false;
    // A dish left without pinyin takes it from its name however the dialog was left, or pinyin search never finds it.
    if (Text2->text().trimmed().isEmpty() && !Txt菜单->text().trimmed().isEmpty()) SetPinyin();
    // Paired by position with kSaveColumns. The stock index is rounded to a whole number with
    // halves going to the even side, so 2.5 gives 2 and 3.5 gives 4; 折扣 is turned back to its
    // stored sense, ticked being 0.
    const QVariant values[] = {Txt菜单->text(),
                               Txt编号->text(),
                               Txt单位->text(),
                               *price,
                               *cost,
                               Txt快键->text(),
                               Text2->text(),
                               *commission,
                               DBCombo1->text(),
                               Text5->text(),
                               Text6->text(),
                               qint64(RoundHalfEven(LeadingNumber(Text4->text()))),
                               Chk折扣->isChecked() ? 0 : 1,
                               Chk有效->isChecked() ? 1 : 0,
                               Chk时价->isChecked() ? 1 : 0};
    db::FieldValues saved;
    for (std::size_t i = 0; i < std::size(kSaveColumns); ++i) saved.emplace_back(QString::fromUtf8(kSaveColumns[i]), values[i]);
    try {
        // What changed since the dish was shown, where no other workstation changed it meanwhile.
        const std::vector<db::FieldEdit> edits = db::EditsOf(read_, saved);
        switch (db::SaveRecord(*menu_, {QStringLiteral("菜单表"), QStringLiteral("自动编号"), curId_}, edits)) {
        // The values just stored become the new basis, so a second save of the same dish compares
        // with them and not with what was first read.
        case db::SaveOutcome::Saved: read_ = db::StoredAfter(edits); break;
        case db::SaveOutcome::Gone: break;  // deleted elsewhere: nothing to store
        case db::SaveOutcome::ChangedMeanwhile:
            // Nothing is taken over into read_, and the typed text stays in the boxes.
            ui::Msg(db::ChangedMeanwhileMessage(), QStringLiteral("提示"), ui::Icon::Warning);
            return false;
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return true;
}

// Overwrites the pinyin box with at most the first four characters of the abbreviation, so one of
// six characters loses its last two.
void Frm系统设置菜单编辑表::SetPinyin() {
    try {
        Text2->setText(PinyinAbbreviation(Txt菜单->text()).left(4));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Saves the current dish and moves by delta within the list. At either end it stays on the same
// dish, which is still saved and shown again.
void Frm系统设置菜单编辑表::step(int delta) {
    DataChanged = true;
    if (list_.empty() || curId_ <= 0) return;
    if (!SetSaveTool()) return;
    const int last = int(list_.size()) - 1;
    int i = indexOf(curId_);
    // With 5 dishes last is 4: from index 4 a step of +1 gives 5 and is clamped to 4. A dish no
    // longer listed has index -1, and then going back lands on the last dish and going forward on
    // the first.
    i = i < 0 ? (delta < 0 ? last : 0) : std::clamp(i + delta, 0, last);
    curId_ = list_[std::size_t(i)];
    SetShow();
    focusField(Txt成本);
}

void Frm系统设置菜单编辑表::SmartNetXpButton前面_Click() { step(-1); }
void Frm系统设置菜单编辑表::SmartNetXpButton后面_Click() { step(+1); }

void Frm系统设置菜单编辑表::SmartNetXpButton添加_Click() {
    if (!menu_) return;
    // The dish in the boxes is saved before they are filled with the new one; a refused save adds
    // nothing.
    if (!SetSaveTool()) return;
    try {
        // The department has to come from the last dish shown, as no box here sets it. 折扣 0 means
        // the discount is allowed, and 有效 1 makes the dish valid from the start.
        menu_->exec(QStringLiteral("INSERT INTO 菜单表 (单价, 折扣, 提成, 分类, 分类代码, 部门, 单位, 有效, 时价, 库存索引) "
                                   "VALUES (0, 0, 0, ?, ?, ?, ?, 1, 0, 0)"),
                    {lastCat_, lastCatCode_, lastDept_, lastUnit_});
        // Kept by its number: the next save writes this dish even when the list's conditions leave it out.
        const qint64 id = menu_->lastInsertId();
        kept_.push_back(id);
        // Must follow the push to kept_, since the new dish has no name yet and a name or pinyin
        // condition would leave it out of the list.
        readList();
        curId_ = id;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Also loads read_ with the new row; without that its first save would be compared with the
    // previous dish.
    SetShow();
    DataChanged = true;
    focusField(Txt菜单);
}

void Frm系统设置菜单编辑表::SmartNetXpButton删除_Click() {
    if (!menu_ || curId_ <= 0 || list_.empty()) return;
    QString name;
    try {
        // The question names the dish as stored, not as edited in the box.
        name = menu_->scalar(QStringLiteral("SELECT 名称 FROM 菜单表 WHERE 自动编号 = ?"), {curId_}).toString();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // No is the preset answer.
    if (ui::Msg(QStringLiteral("是否确定删除") + name + QStringLiteral("?"), QStringLiteral("菜单删除确认"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    // The neighbour is chosen before the deletion, while the old list still shows the position. In
    // {4, 7, 9} deleting 7 moves on to 9, and deleting 9, which has no successor, goes back to 7.
    const int i = indexOf(curId_);
    qint64 next = 0;
    if (i >= 0 && i + 1 < int(list_.size())) next = list_[std::size_t(i + 1)];
    else if (i > 0) next = list_[std::size_t(i - 1)];
    try {
        menu_->exec(QStringLiteral("DELETE FROM 菜单表 WHERE 自动编号 = ?"), {curId_});
        // Comes before the reread, so the deleted id is no longer asked for.
        kept_.erase(std::remove(kept_.begin(), kept_.end(), curId_), kept_.end());
        readList();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DataChanged = true;
    // With the last dish gone there is nothing left to edit, so the dialog closes; DataChanged is
    // already set for the caller.
    if (list_.empty()) {
        curId_ = 0;
        reject();
        return;
    }
    // The reread may have dropped the chosen neighbour too, for instance when it was deleted
    // elsewhere; then the first dish is shown.
    curId_ = indexOf(next) >= 0 ? next : list_.front();
    SetShow();
}

void Frm系统设置菜单编辑表::SmartNetXpButton确认_Click() {
    // A refused save keeps the dialog open with the typed values in place.
    if (!SetSaveTool()) return;
    try {
        readList();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DataChanged = true;
    accept();
}

// Typing since the last save is dropped, but DataChanged keeps what earlier steps, additions or
// deletions set.
void Frm系统设置菜单编辑表::SmartNetXpButton取消_Click() { reject(); }

void Frm系统设置菜单编辑表::Command2_Click() {
    // Cleared first, so a picker closed by its close box brings back no earlier pick.
    PickedMenuCatName.clear();
    PickedMenuCatCode.clear();
    if (openMenuCategoryPicker) openMenuCategoryPicker();
    // An empty name means nothing was picked, and the dish keeps its category. Otherwise name and
    // code are taken over as a pair.
    if (!PickedMenuCatName.isEmpty()) {
        Text5->setText(PickedMenuCatName);
        Text6->setText(PickedMenuCatCode);
    }
}

void Frm系统设置菜单编辑表::Command1_Click() {
    PickMode = 3;
    // Reset first, so a picker closed without a choice, or one that could not be opened, leaves
    // the index as it was.
    PickOK = false;
    if (openStockPicker) openStockPicker();
    if (PickOK) Text4->setText(QString::number(StockId));
}

void Frm系统设置菜单编辑表::Command3_Click() { Text4->setText(QStringLiteral("0")); }

void Frm系统设置菜单编辑表::remember(QWidget* field) {
    // The text on entry is what restore puts back. It is then selected, so typing replaces it.
    focusText_[field] = ui::FieldText(field);
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

void Frm系统设置菜单编辑表::restore(QWidget* field) {
    // Only this box goes back to its text on entry; changes made in other boxes stay.
    ui::SetFieldText(field, focusText_.value(field));
    focusField(field);
}
