#include "purchasing/Frm汽配进货单查询.h"

#include "common/DateRange.h"
#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货单查询打印.h"
#include "purchasing/PostedMarks.h"

#include <QFontMetrics>

namespace {

constexpr int kGridTop = 1680, kPageRows = 200;
constexpr int kColId = 1, kColType = 2, kColOrderNo = 3, kColNo = 4, kColSupplier = 5, kColDate = 6, kColStore = 7,
              kColPaid = 8, kColItems = 9, kColQty = 10, kColPayable = 11, kColClerk = 14, kColSettled = 16,
              kColSummary = 19, kColNote = 20;
constexpr int kAlignCentre = 4;

BackOfficeParams frameParams() {
    BackOfficeParams p;
    p.startKey = QStringLiteral("采购入库单查询开始日期");
    p.gridName = QStringLiteral("采购单查询");
    return p;
}

const QString kGridHelp = QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回");

}  // namespace

void Frm汽配进货单查询::Run() { ui::RunLoaded<Frm汽配进货单查询>(); }

Frm汽配进货单查询::Frm汽配进货单查询()
    : BackOfficeReport("Frm汽配进货单查询", QStringLiteral("商品采购入库单查询"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 7140, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)",
                 [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(7200, 0, 4760, 500));  // within the 12000 of the window
    ui::NewLabel("Label5", "开始日期", Frame5, ui::TwipsRect(60, 130, 800, 300));
    makeDateButton("Cmd开始日期", Frame5)->setGeometry(ui::TwipsRect(860, 50, 1400, 400));
    ui::NewLabel("Label6", "结束日期", Frame5, ui::TwipsRect(2320, 130, 800, 300));
    makeDateButton("Cmd结束日期", Frame5)->setGeometry(ui::TwipsRect(3100, 50, 1300, 400));
    SmartNetXpButton显示所有日期 =
        ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame5, ui::TwipsRect(4420, 50, 300, 400));
    SmartNetXpButton显示所有日期->setToolTip(QStringLiteral("所有日期"));
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 600, 6915, 975));
    ui::NewLabel("Label1", "采购单号", Frame1, ui::TwipsRect(100, 260, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(900, 220, 1500, 330));
    ui::NewLabel("Label2", "供 应 商", Frame1, ui::TwipsRect(2500, 260, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3300, 220, 1800, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(5120, 220, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    ui::NewLabel("Label3", "仓  库", Frame1, ui::TwipsRect(100, 620, 800, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(900, 580, 1500, 330));
    ui::NewLabel("Label4", "业务员", Frame1, ui::TwipsRect(2500, 620, 800, 300));
    DBCombo4 = new ui::DataCombo("DBCombo4", true, Frame1);
    DBCombo4->setGeometry(ui::TwipsRect(3300, 580, 1800, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(5550, 200, 1250, 340));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(5550, 570, 1250, 340));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(7200, 600, 1000, 975));
    Chk进货 = new QCheckBox(QStringLiteral("进货"), Frame3);
    Chk进货->setObjectName("Chk进货");
    Chk进货->setGeometry(ui::TwipsRect(120, 200, 800, 300));
    Chk退货 = new QCheckBox(QStringLiteral("退货"), Frame3);
    Chk退货->setObjectName("Chk退货");
    Chk退货->setGeometry(ui::TwipsRect(120, 560, 800, 300));
    for (QCheckBox* b : {Chk进货, Chk退货}) QObject::connect(b, &QCheckBox::clicked, this, [this] { SetSQL(); });

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(8280, 600, 1100, 975));
    Opt结清 = ui::NewOption("Opt结清", "结清", Frame4, ui::TwipsRect(120, 120, 900, 270));
    Opt未结清 = ui::NewOption("Opt未结清", "未结清", Frame4, ui::TwipsRect(120, 390, 900, 270));
    Opt全部 = ui::NewOption("Opt全部", "全部", Frame4, ui::TwipsRect(120, 660, 900, 270));
    for (QRadioButton* o : {Opt结清, Opt未结清, Opt全部})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop类型, "pop类型", "类型", [this] { Sort_Click("类型"); }},
                     {&pop进货单号, "pop进货单号", "采购入库单号", [this] { Sort_Click("采购入库单号"); }},
                     {&pop供应商, "pop供应商", "供应商", [this] { Sort_Click("供应商"); }},
                     {&pop日期, "pop日期", "日期", [this] { Sort_Click("日期"); }},
                     {&pop仓库, "pop仓库", "仓库", [this] { Sort_Click("仓库"); }},
                     {&pop仓管员, "pop仓管员", "仓管员", [this] { Sort_Click("仓管员"); }},
                     {&pop业务员, "pop业务员", "业务员", [this] { Sort_Click("业务员"); }}});

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(purchasing::QueryColumns().size() + 1);
    useGrid(grid, 20, [this] { Text1->setFocus(); });
    useWidths({{0, nullptr},
               {kColId, nullptr},
               {kColType, "单据类型"},
               {kColOrderNo, nullptr},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColStore, "单据仓库"},
               {12, nullptr},
               {13, nullptr},
               {15, nullptr},
               {17, nullptr},
               {18, nullptr},
               {kColSummary, "摘要"},
               {kColNote, "备注"}},
              {{kColType, "单据类型"},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColStore, "单据仓库"},
               {kColSummary, "摘要"},
               {kColNote, "备注"}},
              true);
    useFrames({Frame2}, {Frame1, Frame3, Frame4, Frame5});
    selectOnFocus(Text1);
    selectOnFocus(Text2);

    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(MSFlexGrid1, kGridHelp, 7);
    setHelpLine(Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), 7);
    setHelpLine(Text2, QStringLiteral("回车:下一项     F1:帮助     F12:选择供应商     F2:切换窗口     F3:上一项"), 7);
    setHelpLine(DBCombo2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单"), 7);
    setHelpLine(DBCombo4, QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单"), 7);
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_Down, to(Text2));
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Return, to(DBCombo2));
    setFieldKey(Text2, Qt::Key_F12, [this] {
        Command1_Click();
        Text2->selectAll();
    });
    setFieldKey(Text2, Qt::Key_F3, to(Text1));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo2, Qt::Key_Return, to(DBCombo4));
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo4, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo4, Qt::Key_Delete, [this] { DBCombo4->setText({}); });
    setFieldKey(DBCombo4, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo4, Qt::Key_F2, toGrid);
}

void Frm汽配进货单查询::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(7, {{QStringLiteral("总数量"), 800},
                               {QString(), 600},
                               {QStringLiteral("应付金额"), 900},
                               {QString(), 1200},
                               {QStringLiteral("实付金额"), 900},
                               {QString(), 1200},
                               {QString(), 9000}});
    SetShow();
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    lookup::FillOrTell(DBCombo4, [] { return lookup::StaffNames(); });
    LoadDates();
    Chk进货->setChecked(true);
    Chk退货->setChecked(true);
    Opt全部->setChecked(true);
    order_.clear();
    SetSQL();
}

void Frm汽配进货单查询::SetShow() {
    BackOfficeReport::SetShow();
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColPaid, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColItems, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColPayable, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, NameChars * w);
    MSFlexGrid1->setColWidthTwips(kColSettled, 5 * w);
}

purchasing::DocumentFilter Frm汽配进货单查询::filter() const {
    purchasing::DocumentFilter f;
    f.from = startDate();
    f.to = endDate();
    f.receipts = Chk进货->isChecked();
    f.returns = Chk退货->isChecked();
    f.settlement = Opt未结清->isChecked() ? purchasing::Settlement::Unsettled
                   : Opt结清->isChecked() ? purchasing::Settlement::Settled
                                         : purchasing::Settlement::All;
    f.warehouse = DBCombo2->text();
    f.number = Text1->text();
    f.supplier = Text2->text();
    f.clerk = DBCombo4->text();
    return f;
}

bool Frm汽配进货单查询::query(const purchasing::DocumentFilter& f) {
    purchasing::ListTotals t;
    std::shared_ptr<db::Connection> c;
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    try {
        if (!f.from.isValid() || !f.to.isValid()) throw std::runtime_error("日期错误");
        c = db::Connection::open(CarDbPath());
        t = purchasing::DocumentTotals(*c, f);
        if (t.count > 0) *first = purchasing::DocumentList(f, order_).limit(kPageRows).run(*c).rows;
    } catch (const std::exception&) {
        return false;
    }
    listed_ = f;
    totals_ = t;
    car_ = c;
    const purchasing::DocumentFilter listed = f;
    const QString order = order_;
    ui::FlexGrid* grid = MSFlexGrid1;
    const auto handler = std::exchange(MSFlexGrid1->onRowColChange, nullptr);
    MSFlexGrid1->bindPaged(purchasing::QueryColumns(), int(t.count), kPageRows, [c, listed, order, grid, first](int p) {
        std::vector<std::vector<QVariant>> rows;
        if (p == 0 && !first->empty()) rows.swap(*first);
        else if (c) rows = purchasing::DocumentList(listed, order).limit(kPageRows).offset(p * kPageRows).run(*c).rows;
        purchasing::MarkPage(grid, 1 + p * kPageRows, rows, kColSettled, {kColPaid, kColPayable});
        return rows;
    });
    MSFlexGrid1->onRowColChange = handler;
    MSFlexGrid1->setTextMatrix(0, kColPayable, QStringLiteral("应付金额"));
    MSFlexGrid1->setTextMatrix(0, kColPaid, QStringLiteral("实付金额"));
    for (int col : {kColType, kColDate, kColStore, kColItems, kColQty, kColClerk})
        MSFlexGrid1->setColAlignmentCode(col, kAlignCentre);
    ValuePrice();
    return true;
}

void Frm汽配进货单查询::SetSQL() {
    if (!query(filter())) {
        // Once more without the typed filters; failing again, the list is told empty.
        clearFilters();
        if (!query(filter())) {
            try {
                throw std::runtime_error("进库表");
            } catch (const std::exception& e) {
                ShowDbError(e);
            }
            car_.reset();
            totals_ = {};
            const auto handler = std::exchange(MSFlexGrid1->onRowColChange, nullptr);
            MSFlexGrid1->bind(purchasing::QueryColumns(), {});
            MSFlexGrid1->onRowColChange = handler;
            ValuePrice();
        }
    }
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配进货单查询::ValuePrice() {
    // The exact sum, shown as numbers show: two documents of 1.5 give 3.
    statusBar()->setPanelText(2, NumberText(totals_.quantity));
    statusBar()->setPanelText(4, FormatAmount(totals_.payable));
    statusBar()->setPanelText(6, FormatAmount(totals_.paid));
}

void Frm汽配进货单查询::clearFilters() {
    DBCombo2->setText({});
    Text1->clear();
    Text2->clear();
    DBCombo4->setText({});
}

void Frm汽配进货单查询::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void Frm汽配进货单查询::SmartNetXpButton显示所有日期_Click() {
    order_ = purchasing::DocumentSort(QStringLiteral("所有日期"));
    clearFilters();
    purchasing::DocumentFilter f = filter();
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = purchasing::DocumentDateBounds(*c, f);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    Cmd开始日期->setCaption(bounds ? bounds->first.toString(Qt::ISODate) : today);
    Cmd结束日期->setCaption(bounds ? bounds->second.toString(Qt::ISODate) : today);
    SetSQL();
}

void Frm汽配进货单查询::Sort_Click(const QString& item) {
    order_ = purchasing::DocumentSort(item);
    SetSQL();
}

void Frm汽配进货单查询::SmartNetXpButton明细_Click() {
    if (totals_.count == 0) return;
    DocId = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kColId).toInt();
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    SetShow();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货单查询::SmartNetXpButton打印_Click() {
    if (totals_.count == 0) return;
    setEnabled(false);
    SaveWidth();
    Frm汽配进货单查询打印::Run({listed_, order_, Cmd开始日期->caption(), Cmd结束日期->caption(),
                                statusBar()->panelText(2), statusBar()->panelText(4)});
    setEnabled(true);
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货单查询::Command1_Click() {
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text2->setText(PartnerName);
}

bool Frm汽配进货单查询::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.count; }

void Frm汽配进货单查询::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int listW = std::min(fittedWidth(), std::max(0, W - 400));
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, listW, std::max(0, H - kGridTop - bar - 100)));
}
