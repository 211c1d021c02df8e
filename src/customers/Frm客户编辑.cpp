/*
 * Shows one customer row in its fields, stores what was edited and lets the user step, add and
 * delete. RecordEditorWindow drives the walk and relies on openerRows, readRow, SetShow,
 * saveFirst, addRow and deleteRow, which do the database work here. Form_Load opens the connection
 * and fills the lists before the first row is shown. shown_ holds the row as read and is what a
 * save is made against; the edited values live in the widgets, except typeCode_, which has none.
 * saved_ keeps track of writes separately because the type picker reports through DataChanged too.
 */
#include "customers/Frm客户编辑.h"

#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Frm客户类型选择.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {

const QString kHelpText = QStringLiteral("回车:下一项");
const QString kHelpCombo = QStringLiteral("回车:下一项    F3:上一项     F4:下拉菜单");
const QString kHelpType = QStringLiteral("回车:下一项     F12:交互选择");
const QString kHelpAmount = QStringLiteral("回车:确认     F3:上一项");
const QString kAmountCaption = QStringLiteral("期初应收金额");
// Reads both the opening amount and the discount. SetSaveTool treats a failure differently: a bad
// amount stops the save, a bad discount becomes 0.
constexpr NumberRule kAmountRule{.leading = true, .required = false};

}  // namespace

void Frm客户编辑::Run() { ui::RunLoaded<Frm客户编辑>(); }

Frm客户编辑::Frm客户编辑() : RecordEditorWindow("Frm客户编辑", QStringLiteral("客户编辑"), {}) {
    setFixedSize(ui::TwipsToPixelsX(10200), ui::TwipsToPixelsY(8400));

    Frame客户资料 = makeArea("Frame客户资料", "客户资料", ui::TwipsRect(120, 60, 5000, 5700));
    Frame客户定义 = makeArea("Frame客户定义", "客户定义", ui::TwipsRect(5200, 60, 4880, 3700));
    Frame主联系人资料 = makeArea("Frame主联系人资料", "主联系人资料", ui::TwipsRect(5200, 3820, 4880, 1940));
    Frame期初金额 = makeArea("Frame期初金额", "期初金额", ui::TwipsRect(120, 5820, 5000, 900));
    Frame其它 = makeArea("Frame其它", "其它", ui::TwipsRect(5200, 5820, 4880, 900));
    // The same rectangle as Frame期初金额. Form_Load hides this group; if both were shown, they would
    // lie on top of each other.
    Frame会员信息 = makeArea("Frame会员信息", "会员信息", ui::TwipsRect(120, 5820, 5000, 900));

    // A lambda, so that the width can be left out; the plain function pointers below carry no
    // default arguments.
    auto label = [](QWidget* parent, const QString& text, int x, int y, int w = 1000) {
        return makeLabel(parent, text, x, y, w);
    };
    const auto text = &makeText;
    const auto combo = &makeList;
    const int lx = 120, fx = 1150, fw = 3700;
    // Rows start at 300 twips and are 410 apart: row(0) is 300 and row(12) is 5220, the last that
    // fits the 5700 of Frame客户资料.
    auto row = [](int n) { return 300 + n * 410; };

    // 客户资料
    QWidget* f = Frame客户资料;
    label(f, QStringLiteral("客户名称"), lx, row(0));
    Text1 = text(f, "Text1", fx, row(0), fw);
    label(f, QStringLiteral("缩写"), lx, row(1));
    Text12 = text(f, "Text12", fx, row(1), fw);
    label(f, QStringLiteral("单位地址"), lx, row(2));
    Text2 = text(f, "Text2", fx, row(2), fw);
    label(f, QStringLiteral("邮编"), lx, row(3));
    Text6 = text(f, "Text6", fx, row(3), fw);
    label(f, QStringLiteral("省地区"), lx, row(4));
    DBCombo5 = combo(f, "DBCombo5", fx, row(4), fw);
    label(f, QStringLiteral("区县市"), lx, row(5));
    DBCombo6 = combo(f, "DBCombo6", fx, row(5), fw);
    label(f, QStringLiteral("地区市场"), lx, row(6));
    DBCombo10 = combo(f, "DBCombo10", fx, row(6), fw);
    label(f, QStringLiteral("电话"), lx, row(7));
    Text5 = text(f, "Text5", fx, row(7), fw);
    label(f, QStringLiteral("传真"), lx, row(8));
    Text13 = text(f, "Text13", fx, row(8), fw);
    label(f, QStringLiteral("网址"), lx, row(9));
    Text14 = text(f, "Text14", fx, row(9), fw);
    label(f, QStringLiteral("税号"), lx, row(10));
    Text7 = text(f, "Text7", fx, row(10), fw);
    label(f, QStringLiteral("开户行"), lx, row(11));
    Text15 = text(f, "Text15", fx, row(11), fw);
    label(f, QStringLiteral("银行帐号"), lx, row(12));
    Text16 = text(f, "Text16", fx, row(12), fw);

    // 客户定义
    f = Frame客户定义;
    label(f, QStringLiteral("客户性质"), lx, row(0));
    // 400 narrower than the other fields to make room for the picker button: the box ends at 1150
    // + 3300 = 4450, the button starts at 4490 and ends at 4850, level with the fields below.
    Text9 = text(f, "Text9", fx, row(0), fw - 400);
    Command1 = new QPushButton(QStringLiteral("?"), f);
    Command1->setObjectName("Command1");
    Command1->setGeometry(ui::TwipsRect(fx + fw - 360, row(0), 360, 340));
    label(f, QStringLiteral("客户阶段"), lx, row(1));
    DBCombo3 = combo(f, "DBCombo3", fx, row(1), fw);
    label(f, QStringLiteral("客户状态"), lx, row(2));
    DBCombo4 = combo(f, "DBCombo4", fx, row(2), fw);
    label(f, QStringLiteral("客户级别"), lx, row(3));
    DBCombo7 = combo(f, "DBCombo7", fx, row(3), fw);
    label(f, QStringLiteral("客户来源"), lx, row(4));
    DBCombo8 = combo(f, "DBCombo8", fx, row(4), fw);
    label(f, QStringLiteral("行业类别"), lx, row(5));
    DBCombo9 = combo(f, "DBCombo9", fx, row(5), fw);
    label(f, QStringLiteral("登入日期"), lx, row(6));
    DTPicker1 = new ui::DatePicker("DTPicker1", f);
    DTPicker1->setGeometry(ui::TwipsRect(fx, row(6), 1800, 340));
    label(f, QStringLiteral("业务员"), lx, row(7));
    DBCombo11 = combo(f, "DBCombo11", fx, row(7), fw);

    // 主联系人资料
    f = Frame主联系人资料;
    label(f, QStringLiteral("联系人"), lx, row(0));
    Text8 = text(f, "Text8", fx, row(0), fw);
    label(f, QStringLiteral("手机"), lx, row(1));
    Text4 = text(f, "Text4", fx, row(1), fw);
    label(f, QStringLiteral("职务"), lx, row(2));
    DBCombo2 = combo(f, "DBCombo2", fx, row(2), fw);

    // 期初金额, 其它
    Label期初金额 = label(Frame期初金额, kAmountCaption, lx, row(0), 1300);
    Label期初金额->setObjectName("Label期初金额");
    Text17 = text(Frame期初金额, "Text17", 1450, row(0), 1300);
    Label期初说明 = label(Frame期初金额, QStringLiteral("(供应商期初应付金额是负数)"), 2850, row(0), 2100);
    label(Frame其它, QStringLiteral("备注"), lx, row(0));
    Text3 = text(Frame其它, "Text3", fx, row(0), fw);

    // 会员信息: hidden, but it carries the member columns through a show and a save.
    f = Frame会员信息;
    Text10 = text(f, "Text10", 150, row(0), 1000);
    Text11 = text(f, "Text11", 1250, row(0), 800);
    Chk允许透支 = new QCheckBox(QStringLiteral("允许透支"), f);
    Chk允许透支->setObjectName("Chk允许透支");
    Chk允许透支->setGeometry(ui::TwipsRect(2150, row(0), 1100, 340));
    DBCombo1 = combo(f, "DBCombo1", 3350, row(0), 1500);

    // Each entry hands over the address of a button member, so these pointers are set by this call
    // and must not be used before it.
    makeButtons({{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
                 {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
                 {&SmartNetXpButton前面, "SmartNetXpButton前面", "向前(&P)", [this] { SmartNetXpButton前面_Click(); }},
                 {&SmartNetXpButton后面, "SmartNetXpButton后面", "向后(&N)", [this] { SmartNetXpButton后面_Click(); }},
                 {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                 {&SmartNetXpButton取消, "SmartNetXpButton取消", "取消(&Q)", [this] { SmartNetXpButton取消_Click(); }}},
                600, 6900, 1300, 1550);
    useAreas({Chk允许透支});

    // The fields in their order: Enter goes on, Up (F3 in lists and the date) goes back.
    useFields({Text1, Text12, Text2, Text6, DBCombo5, DBCombo6, DBCombo10, Text5, Text13, Text14, Text7, Text15,
               Text16, Text9, DBCombo3, DBCombo4, DBCombo7, DBCombo8, DBCombo9, DTPicker1, DBCombo11, Text8, Text4,
               DBCombo2, Text17, Text3});
    linkFields(kHelpText, kHelpCombo);
    // The amount leaves the general chain: Enter confirms the whole window instead of going on to
    // 备注, and F3 takes over the way back to DBCombo2.
    setFieldKey(Text17, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text17, Qt::Key_F3, [this] { focusField(DBCombo2); });
    setHelpLine(Text17, kHelpAmount, 1);
    setFieldKey(Text9, Qt::Key_F12, [this] { Text9_F12(); });
    setHelpLine(Text9, kHelpType, 1);

    // Each setting of the province or the district narrows the next list.
    connect(DBCombo5, &QComboBox::currentTextChanged, this, [this](const QString& t) { provinceChanged(t); });
    connect(DBCombo6, &QComboBox::currentTextChanged, this, [this](const QString& t) { districtChanged(t); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// The order matters: the connection comes first, then the lists, then the row, because SetShow
// sets the province and district texts and these look up their ids in what was loaded here.
void Frm客户编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    cust_ = OpenOrTell(CustomerDbPath());
    // Keeps the filter of the opener's list, not its ids; openerRows runs it again whenever the
    // rows are needed.
    rows_ = customers::TakeEditorRows(CustId);
    if (cust_) {
        try {
            // provinces_ is complete before DBCombo5 is filled, since a change of its text makes
            // provinceChanged search this vector for the id.
            provinces_.clear();
            for (const auto& r : cust_->query(QStringLiteral("SELECT 编号, 省地区 FROM 省地区 ORDER BY rowid")).rows)
                provinces_.push_back({r[0].toLongLong(), ValueText(r[1])});
            QStringList names;
            for (const Place& p : provinces_) names << p.name;
            DBCombo5->fill(names);
            provinceChanged(QString());  // every district and market until a province narrows them
            DBCombo3->fill(customers::ListEntries(*cust_, QStringLiteral("客户阶段")));
            DBCombo4->fill(customers::ListEntries(*cust_, QStringLiteral("客户状态")));
            DBCombo7->fill(customers::ListEntries(*cust_, QStringLiteral("客户级别")));
            DBCombo8->fill(customers::ListEntries(*cust_, QStringLiteral("客户来源")));
            DBCombo9->fill(customers::ListEntries(*cust_, QStringLiteral("行业类别")));
            DBCombo2->fill(customers::ListEntries(*cust_, QStringLiteral("职务")));
            DBCombo1->fill(customers::ListEntries(*cust_, QStringLiteral("会员类型")));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // The staff names come from another database, needed only for this list, so its connection
    // ends with this block. A failure here is told and loading goes on.
    if (auto car = OpenOrTell(CarDbPath())) {
        try {
            QStringList names;
            for (const auto& r : car->query(QStringLiteral("SELECT 姓名 FROM 员工档案 ORDER BY rowid")).rows)
                names << ValueText(r[0]);
            DBCombo11->fill(names);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    SetColor();
    // DataChanged is shared between windows and may still hold the answer of an earlier one, so it
    // starts afresh together with saved_.
    DataChanged = false;
    saved_ = false;
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QString());
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(6000));
    Frame会员信息->hide();

    // The rows are read before one of them is shown. With a CustId of 0 or less no row is shown,
    // shown_ stays empty and SetSaveTool has nothing to store.
    readIds();
    if (CustId > 0) showId(CustId);
    Text1->setFocus();
    remember(Text1);  // a window not yet active reports no focus change
}

// Offers the districts of the named province and then refreshes the markets. If provinces_ holds
// id 3 under the text t, only districts with 省地区编号 3 are listed; a half-typed name matches nothing
// and lists them all.
void Frm客户编辑::provinceChanged(const QString& t) {
    if (!cust_) return;
    // A province that names no row leaves every district offered.
    const auto p = std::find_if(provinces_.begin(), provinces_.end(), [&t](const Place& x) { return x.name == t; });
    try {
        const db::Rows rows =
            p == provinces_.end()
                ? cust_->query(QStringLiteral("SELECT 编号, 区县市 FROM 区县市 ORDER BY rowid"))
                : cust_->query(QStringLiteral("SELECT 编号, 区县市 FROM 区县市 WHERE 省地区编号 = ? ORDER BY rowid"),
                               {p->id});
        // Cleared only after the query has returned, so a failed read keeps the former districts
        // with their ids, matching the list still on offer.
        districts_.clear();
        QStringList names;
        for (const auto& r : rows.rows) {
            districts_.push_back({r[0].toLongLong(), ValueText(r[1])});
            names << districts_.back().name;
        }
        const QSignalBlocker quiet(DBCombo6);  // its text stays; only its list changes
        DBCombo6->fill(names);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Called by hand because the blocker silenced the signal. The call is needed even when the
    // district text is unchanged: the same text may now name another id, or none, in the new
    // districts_.
    districtChanged(DBCombo6->text());
}

// Offers the markets of the named district, looked up in districts_ as provinceChanged left it.
// Where two listed districts share a name, the first by rowid counts; choosing a province first
// narrows the search to its own districts.
void Frm客户编辑::districtChanged(const QString& t) {
    if (!cust_) return;
    // An empty district, or one not of the list as it stands, offers every market.
    const auto d = t.isEmpty() ? districts_.end()
                               : std::find_if(districts_.begin(), districts_.end(),
                                              [&t](const Place& x) { return x.name == t; });
    try {
        const db::Rows rows =
            d == districts_.end()
                ? cust_->query(QStringLiteral("SELECT 市场 FROM 市场 ORDER BY rowid"))
                : cust_->query(QStringLiteral("SELECT 市场 FROM 市场 WHERE 区县市编号 = ? ORDER BY rowid"), {d->id});
        QStringList names;
        for (const auto& r : rows.rows) names << ValueText(r[0]);
        const QSignalBlocker quiet(DBCombo10);
        DBCombo10->fill(names);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Replaces shown_ only once the row has been found. A missing row returns false and leaves the
// former one in place, so the fields and shown_ still belong together.
bool Frm客户编辑::readRow(qint64 id) {
    if (!cust_ || id <= 0) return false;
    std::optional<customers::Partner> row = customers::ReadPartner(*cust_, id);
    if (!row) return false;
    shown_ = std::move(row);
    return true;
}

// Fills the widgets from shown_ without reading the database. deleteRow relies on this to drop
// typed text when the user declines. With no row shown the fields stay untouched.
void Frm客户编辑::SetShow() {
    if (!shown_) return;
    const customers::Partner& r = *shown_;
    auto text = [&r](const char* column) { return r.text(QString::fromUtf8(column)); };
    Text1->setText(text("客户名称"));
    Text12->setText(text("缩写"));
    Text2->setText(text("详细地址"));
    Text6->setText(text("邮编"));
    Text5->setText(text("电话"));
    Text13->setText(text("传真"));
    Text14->setText(text("网址"));
    Text7->setText(text("税号"));
    Text15->setText(text("开户行"));
    Text16->setText(text("银行帐号"));
    Text8->setText(text("主联系人"));
    Text4->setText(text("手机号码"));
    Text3->setText(text("备注"));
    // Province before district before market: each narrows the next list.
    DBCombo5->setText(text("省地区"));
    DBCombo6->setText(text("区县市"));
    DBCombo10->setText(text("地区市场"));
    DBCombo3->setText(text("客户阶段"));
    DBCombo4->setText(text("客户状态"));
    DBCombo7->setText(text("客户级别"));
    DBCombo8->setText(text("客户来源"));
    DBCombo9->setText(text("行业类别"));
    DBCombo11->setText(text("业务员"));
    DBCombo2->setText(text("职务"));
    Text9->setText(text("客户性质"));
    // The code belongs to the name in Text9 but has no widget, so it must be carried along here or
    // a save would store the code of the row shown before.
    typeCode_ = text("客户性质代码");
    // Reads the widgets, so it has to come after all the classification fields above have been
    // set.
    rememberClassification();
    const QDate entered = r.date(QStringLiteral("登入日期"));
    // A row without a valid date shows today, and SetSaveTool then passes today on as the value of
    // the column.
    DTPicker1->setValue(entered.isValid() ? entered : QDate::currentDate());
    Text10->setText(text("会员卡编号"));
    Text11->setText(text("折扣"));
    const QVariant overdraft = r.field(QStringLiteral("允许透支"));
    // Any number but 0 counts as set, so both 1 and -1 tick the box; Null and 0 leave it empty.
    Chk允许透支->setChecked(!overdraft.isNull() && overdraft.toDouble() != 0);
    DBCombo1->setText(text("会员卡类型"));
    Text17->setText(BoxNumberText(r.number(QStringLiteral("期初金额"))));
}

// Filled by position: the order must be that of the members of Remembered. All are strings, so a
// swap would still compile and would put, say, the status into the stage of the next added row.
void Frm客户编辑::rememberClassification() {
    remembered_ = {Text9->text(),    DBCombo3->text(), DBCombo4->text(),  DBCombo7->text(), DBCombo8->text(),
                   DBCombo9->text(), DBCombo11->text(), DBCombo5->text(), DBCombo6->text(), DBCombo10->text()};
}

// False means stay on the row: the amount was refused or the database failed. True means the
// caller may go on, which includes the cases where no row is shown or the row no longer exists.
bool Frm客户编辑::SetSaveTool() {
    if (!shown_ || !cust_) return true;  // no row shown: nothing to store
    // Checked before anything is written, so a refused amount leaves the stored row wholly as it
    // was.
    const std::optional<double> amount = AmountFieldValue(Text17, kAmountCaption, kAmountRule);
    if (!amount) return false;
    // Empty or unreadable text counts as 0 rather than stopping the save, since Text11 sits in the
    // hidden group where the user could not correct it.
    const double discount = TypedNumber(Text11->text(), kAmountRule).value_or(0);
    // The counterpart of SetShow. A column added here must be set there as well, otherwise the
    // widget keeps the value of the previous row and that value is stored into this one.
    const std::pair<const char*, QVariant> columns[] = {
        {"客户名称", Text1->text()},     {"缩写", Text12->text()},        {"详细地址", Text2->text()},
        {"邮编", Text6->text()},         {"省地区", DBCombo5->text()},    {"区县市", DBCombo6->text()},
        {"地区市场", DBCombo10->text()}, {"电话", Text5->text()},         {"传真", Text13->text()},
        {"网址", Text14->text()},        {"税号", Text7->text()},         {"开户行", Text15->text()},
        {"银行帐号", Text16->text()},    {"客户性质", Text9->text()},     {"客户性质代码", typeCode_},
        {"客户阶段", DBCombo3->text()},  {"客户状态", DBCombo4->text()},  {"客户级别", DBCombo7->text()},
        {"客户来源", DBCombo8->text()},  {"行业类别", DBCombo9->text()},
        {"登入日期", DTPicker1->value()},
        {"业务员", DBCombo11->text()},   {"主联系人", Text8->text()},     {"手机号码", Text4->text()},
        {"职务", DBCombo2->text()},      {"期初金额", *amount},           {"备注", Text3->text()},
        {"会员卡编号", Text10->text()},  {"折扣", discount},              {"允许透支", Chk允许透支->isChecked()},
        {"会员卡类型", DBCombo1->text()}};
    customers::Columns values;
    for (const auto& [column, v] : columns)
        // An empty field stores the empty text, never a Null.
        values.emplace_back(QString::fromUtf8(column),
                            v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QString("")) : v);
    bool stored = false;
    try {
        stored = customers::SavePartner(*cust_, *shown_, values);  // this row only, what changed since it was shown
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    if (!stored) return true;  // gone meanwhile: nothing was written, no other row either
    saved_ = true;
    // Taken again after the write, so that a row added next starts from the values just stored and
    // not from those first shown.
    rememberClassification();
    return true;
}

bool Frm客户编辑::SetSave() {
    if (!SetSaveTool()) return false;
    readIds();
    return true;
}

// Accepting also covers a row that has vanished or was never shown; DataChanged becomes True then
// too.
bool Frm客户编辑::saveFirst() {
    if (!SetSaveTool()) return false;  // a refused amount: the row stays for correcting it
    DataChanged = true;
    return true;
}

// The focus goes to the first field only when the step succeeded; otherwise this handler leaves it
// alone.
void Frm客户编辑::SmartNetXpButton前面_Click() {
    if (step(-1)) focusField(Text1);
}

void Frm客户编辑::SmartNetXpButton后面_Click() {
    if (step(1)) focusField(Text1);
}

void Frm客户编辑::SmartNetXpButton确认_Click() { confirm(); }

// Runs the opener's filter anew on each call, so rows added or deleted meanwhile are reflected.
// Without a connection the set is empty.
std::vector<qint64> Frm客户编辑::openerRows() {
    if (!cust_) return {};
    return customers::ListIds(*cust_, rows_);
}

// Inserts a row that starts with amount 0, today's date and the classification in remembered_, so
// entering several similar customers needs less typing. Name and address fields are not carried
// over. Returns 0 when nothing was added.
qint64 Frm客户编辑::addRow() {
    readIds();  // the rows as they stand after the save
    if (!cust_) return 0;
    const Remembered& m = remembered_;
    qint64 id = 0;
    try {
        id = customers::AddPartner(*cust_, {{QStringLiteral("金额"), 0.0},
                                            {QStringLiteral("登入日期"), QDate::currentDate()},
                                            {QStringLiteral("客户性质"), m.客户性质},
                                            {QStringLiteral("客户性质代码"), typeCode_},
                                            {QStringLiteral("客户阶段"), m.客户阶段},
                                            {QStringLiteral("客户状态"), m.客户状态},
                                            {QStringLiteral("客户级别"), m.客户级别},
                                            {QStringLiteral("客户来源"), m.客户来源},
                                            {QStringLiteral("行业类别"), m.行业类别},
                                            {QStringLiteral("业务员"), m.业务员},
                                            {QStringLiteral("省地区"), m.省地区},
                                            {QStringLiteral("区县市"), m.区县市},
                                            {QStringLiteral("地区市场"), m.地区市场}});
    } catch (const std::exception& e) {
        ShowDbError(e);
        return 0;
    }
    saved_ = true;
    // Set only after the insert succeeded, so after a failure CustId keeps its former value.
    CustId = std::int32_t(id);
    return id;
}

void Frm客户编辑::SmartNetXpButton添加_Click() {
    if (add()) focusField(Text1);
}

// Needs a shown row and an open connection, as both are used without a test. Only a successful
// delete returns true; after a refusal or an error the row stays.
bool Frm客户编辑::deleteRow(qint64 id) {
    if (!AskDelete(QStringLiteral("是否确定删除<") + shown_->text(QStringLiteral("客户名称")) + QStringLiteral(">?"))) {
        SetShow();  // what was typed is dropped
        focusField(Text1);
        return false;
    }
    try {
        customers::DeletePartner(*cust_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // Both flags are needed: pickType works out DataChanged again from saved_, so a delete noted
    // in DataChanged alone would be lost after a cancelled pick.
    saved_ = true;
    DataChanged = true;
    return true;
}

void Frm客户编辑::SmartNetXpButton删除_Click() {
    if (deleteShown()) focusField(Text1);
}

void Frm客户编辑::clearFields() {
    // The date picker is neither a line edit nor a list and falls through both casts, so it is
    // reset below. The member widgets are not in the field order and are cleared by name. Emptying
    // the province also widens the district and market lists again.
    for (QWidget* w : fields())
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* c = dynamic_cast<ui::DataCombo*>(w)) c->setText(QString());
    for (QLineEdit* t : {Text10, Text11}) t->clear();
    DBCombo1->setText(QString());
    Chk允许透支->setChecked(false);
    DTPicker1->setValue(QDate::currentDate());
    typeCode_.clear();
}

void Frm客户编辑::SmartNetXpButton取消_Click() { cancel(); }

// The picker answers through DataChanged, the same variable that tells the opener about this
// window. The answer is therefore copied first. Example: a row was saved, then the pick is
// cancelled: picked is False, saved_ is True, DataChanged becomes True again and the result is
// false.
bool Frm客户编辑::pickType() {
    Frm客户类型选择::Run();
    const bool picked = DataChanged;
    // A cancelled pick must not hide from the opener what this window stored before it.
    DataChanged = picked || saved_;
    if (!picked) return false;
    // Name and code change together; setting only the name would store it with the code of the
    // former type.
    Text9->setText(CustTypeName);
    typeCode_ = CustTypeCode;
    focusField(Text9);
    // Comes after setText, so that the picked name is the text remembered for the field.
    remember(Text9);
    return true;
}

void Frm客户编辑::Command1_Click() { pickType(); }  // cancelled: the focus stays on the button

void Frm客户编辑::Text9_F12() {
    if (pickType()) return;
    focusField(Text9);  // cancelled: the field's focus handling again
    remember(Text9);
}
