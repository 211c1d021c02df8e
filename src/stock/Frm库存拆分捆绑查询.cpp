/*
 * Describes the split and bundle query as data and hands it to DocQueryWindow, which runs the
 * window from that description. Descriptor() supplies the tables, grid columns, filters and
 * positions before the base is constructed; the constructor then turns the two kind boxes into an
 * exclusive choice. That choice also decides three headings of the document grid, so SetSQL and
 * SetShow let the base do its work first and then write the headings of the checked kind over it.
 */
#include "stock/Frm库存拆分捆绑查询.h"

#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "stock/SplitBundle.h"

#include <QButtonGroup>

using namespace stock;

namespace {
const QString kCombo = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
const QString kText = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口");
// Document grid positions whose heading follows the kind.
constexpr int kColCode = 3, kColNumber = 4, kColName = 5;

// Whether a column's width is stored follows from its width kind: a Slot column names the slot its
// width lives in and gets store = true, while a Dashes column is sized by its count of dashes and
// gets false. So column(6, Width::Dashes, nullptr, 11, ...) is never stored.
Column column(int pos, Width w, const char* slot, double dashes, Align a, QString heading = {}, int caption = -1) {
    Column c;
    c.pos = pos;
    c.width = w;
    c.slot = slot;
    c.dashes = dashes;
    c.align = a;
    c.heading = std::move(heading);
    c.caption = caption;
    c.store = w == Width::Slot;
    return c;
}
}  // namespace

// Must stay static and free of window state: the constructor calls it to build the base's
// argument, when no member of this class exists yet.
DocQuery Frm库存拆分捆绑查询::Descriptor() {
    // The split captions are only the starting text of the three kind-dependent columns;
    // headings() replaces them once a kind can be read.
    const SplitBundleKind& split = KindOf(false);
    DocQuery d;
    d.objectName = "Frm库存拆分捆绑查询";
    d.caption = QStringLiteral("拆分捆绑查询");
    d.client = {11790, 9360};
    // The two placeholders take the split type and then the bundle type, so the source covers both
    // kinds. The kind boxes below carry the same two values.
    d.source = {QStringLiteral("进库表"), QStringLiteral("进货明细"), QStringLiteral("入库"), QStringLiteral("进货价"),
                QStringLiteral("进库表.类型 IN (?, ?)"), {KindOf(false).type, KindOf(true).type}};
    d.docColumns = InHeaderColumns();
    d.lineColumns = InLineColumns();
    // Built apart from the list because column() has no parameter for the amount flag; price below
    // is built apart for the same reason.
    Column amount = column(11, Width::Dashes, nullptr, MoneyChars, Align::General, QStringLiteral("金额"));
    amount.amount = true;
    d.docGrid = {column(2, Width::Slot, "单据类型", 0, Align::Centre),
                 column(kColCode, Width::Slot, "明细仓库", 0, Align::General, split.codeCaption()),
                 column(kColNumber, Width::Slot, "单据编号", 0, Align::General, split.numberCaption()),
                 column(kColName, Width::Slot, "客户名称", 0, Align::General, split.nameCaption()),
                 column(6, Width::Dashes, nullptr, 11, Align::Centre),
                 column(7, Width::Slot, "单据仓库", 0, Align::Centre),
                 column(10, Width::Dashes, nullptr, QtyChars, Align::General, QStringLiteral("数量")),
                 amount,
                 column(13, Width::Dashes, nullptr, 10, Align::Centre),
                 column(19, Width::Slot, "摘要", 0, Align::General)};
    Column price = column(13, Width::Dashes, nullptr, MoneyChars, Align::General);
    price.amount = true;
    // The last argument is the caption's index, which does not follow the column order: column 10
    // takes caption 8 and column 12 takes caption 7, the same pairs the editor's grid uses.
    d.lineGrid = {column(3, Width::Slot, "编码", 0, Align::General, {}, 1),
                  column(4, Width::Slot, "型号", 0, Align::General, {}, 2),
                  column(5, Width::Slot, "名称", 0, Align::General, {}, 3),
                  column(6, Width::Slot, "规格", 0, Align::CentreShown, {}, 4),
                  column(7, Width::Slot, "品牌", 0, Align::CentreShown, {}, 5),
                  column(8, Width::Slot, "车型", 0, Align::CentreShown, {}, 6),
                  column(10, Width::Slot, "产地", 0, Align::CentreShown, {}, 8),
                  column(11, Width::Dashes, nullptr, QtyChars, Align::General),
                  column(12, Width::Slot, "单位", 0, Align::CentreShown, {}, 7),
                  price};
    d.startKey = QStringLiteral("库存拆分捆绑查询开始日期");
    d.gridName = QStringLiteral("库存拆分捆绑查询");
    d.frame2 = {50, 0, 6900, 500};
    d.goodsButton = {"SmartNetXpButton商品", "", {0, 0, 0, 0}};  // none in this window
    d.widthButton = {"SmartNetXpButton宽度", "表栏(&W)", {120, 120, 1050, 300}};
    d.closeButton = {"SmartNetXpButton退出", "返回(&Q)", {1200, 120, 1050, 300}};
    d.dates = {{6960, 0, 4815, 500}, {120, 180, 720, 180}, {960, 100, 1095, 300},
               {2160, 180, 720, 180}, {3000, 100, 1095, 300}, {4200, 120, 495, 285}};
    d.kinds.frame = {120, 600, 1300, 1000};
    d.kinds.boxes = {{"Opt拆分单", "拆分单", KindOf(false).type, {150, 240, 1000, 270}},
                     {"Opt捆绑单", "捆绑单", KindOf(true).type, {150, 600, 1000, 270}}};
    d.frame1 = {1500, 600, 10095, 1000};
    d.widenCriteria = false;
    // The composite's code and name are looked for in 订货单号 and 供应商, because the editor stores them
    // in those columns of 进库表. The number and the code match from their beginning, the name
    // wherever the typed text occurs in it.
    d.filters = {
        {"DBCombo1", "Label3", "仓    库", {120, 300, 720, 180}, {900, 195, 1600, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kCombo},
        {"DBCombo2", "Label4", "仓 管 员", {2650, 300, 720, 180}, {3430, 195, 1600, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kCombo},
        {"Text1", "Label5", "拆分单据编号", {5200, 300, 1080, 180}, {6330, 240, 1600, 270}, QStringLiteral("进库表.采购单号"),
         Match::Prefix, Lookup::None, kText, true, true},
        {"Text2", "Label6", "拆分商品编码", {120, 660, 1080, 180}, {1250, 600, 1600, 270}, QStringLiteral("进库表.订货单号"),
         Match::Prefix, Lookup::None, kText, true, true},
        {"Text3", "Label7", "拆分商品名称", {3000, 660, 1080, 180}, {4130, 600, 2200, 270}, QStringLiteral("进库表.供应商"),
         Match::Contains, Lookup::None, kText, true, true},
    };
    d.queryAt = {7300, 580, 1050, 300};
    d.clearAt = {8500, 580, 1050, 300};
    d.docGridAt = {240, 1700, 11355, 3600};
    d.lineGridAt = {240, 5450, 11415, 2295};
    d.queryOnResize = true;
    return d;
}

Frm库存拆分捆绑查询::Frm库存拆分捆绑查询() : DocQueryWindow(Descriptor()) {
    GoodsButton->setVisible(false);
    Frame1->setTitle(QStringLiteral("查询"));
    // One kind at a time.
    Opt拆分单 = kindBox("Opt拆分单");
    // bundle() reads this pointer, so headings() may run only after this line.
    Opt捆绑单 = kindBox("Opt捆绑单");
    // Check boxes are not exclusive by themselves. In the exclusive group, checking one clears the
    // other and a click on the checked one does not clear it, so exactly one kind is chosen and
    // bundle() needs to look at one box only. The window owns the group as its parent.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(Opt拆分单);
    group->addButton(Opt捆绑单);
    Opt拆分单->setChecked(true);
    Opt捆绑单->setChecked(false);
    // Replaces the click handler with an empty one: pressing this button changes nothing in this
    // window.
    SmartNetXpButton显示所有日期->onClick = [] {};
}

void Frm库存拆分捆绑查询::Run() { ui::RunLoaded<Frm库存拆分捆绑查询>(); }

bool Frm库存拆分捆绑查询::bundle() const { return Opt捆绑单->isChecked(); }

// Row 0 is the heading row. The three positions must be those Descriptor() gave the code, number
// and name columns.
void Frm库存拆分捆绑查询::headings() {
    const SplitBundleKind& k = KindOf(bundle());
    MSFlexGrid1->setTextMatrix(0, kColCode, k.codeCaption());
    MSFlexGrid1->setTextMatrix(0, kColNumber, k.numberCaption());
    MSFlexGrid1->setTextMatrix(0, kColName, k.nameCaption());
}

void Frm库存拆分捆绑查询::SetSQL() {
    DocQueryWindow::SetSQL();
    headings();
}

void Frm库存拆分捆绑查询::SetShow() {
    DocQueryWindow::SetShow();
    headings();
}
