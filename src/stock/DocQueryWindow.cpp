#include "stock/DocQueryWindow.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/WidthDialog.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>

namespace stock {

namespace {

QRect tw(const QRect& r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); }
constexpr int kPageRows = 200;

}  // namespace

// ---- shared by both frames

QWidget* MakeFilterBox(QWidget* frame, const FilterBox& f) {
    if (f.label) ui::NewLabel(f.label, f.caption, frame, tw(f.labelAt));
    if (f.list == Lookup::None) return ui::NewField(f.name, 0, frame, tw(f.at));
    auto* combo = new ui::DataCombo(QString::fromUtf8(f.name), true, frame);
    combo->setGeometry(tw(f.at));
    return combo;
}

void FillFilterList(QWidget* box, Lookup list) {
    auto* combo = dynamic_cast<ui::DataCombo*>(box);
    if (!combo) return;
    switch (list) {
    case Lookup::None: break;
    case Lookup::Warehouses: lookup::FillOrTell(combo, [] { return lookup::Warehouses(); }); break;
    case Lookup::Staff: lookup::FillOrTell(combo, [] { return lookup::StaffNames(); }); break;
    case Lookup::Departments:
        // The departments that requisitions name: 部门 of car.mdb.
        lookup::FillOrTell(combo, [] { return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 部门 FROM 部门 ORDER BY 编号")); });
        break;
    }
}

std::vector<QCheckBox*> MakeKindBoxes(BackOfficeReport* w, QGroupBox* frame, const KindOptions& k) {
    std::vector<QCheckBox*> made;
    for (const KindBox& b : k.boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), frame);
        box->setObjectName(QString::fromUtf8(b.name));
        box->setGeometry(tw(b.at));
        box->setChecked(true);
        QObject::connect(box, &QCheckBox::clicked, w, [w] { w->SetSQL(); });
        made.push_back(box);
    }
    return made;
}

void ChooseKinds(Criteria& c, const std::vector<std::pair<const KindBox*, QCheckBox*>>& boxes, const KindOptions& k,
                 bool detail) {
    for (const auto& [b, box] : boxes) {
        if (box->isChecked()) c.kinds << b->kind;
        else if (k.excludeUnticked && detail) c.excluded << b->kind;
    }
    if (c.kinds.isEmpty() && k.noneMeansAll)
        for (const auto& [b, box] : boxes) c.kinds << b->kind;
}

QFrame* MakeDateFrame(BackOfficeReport* w, const DateLayout& d, QLabel** startLabel, QLabel** endLabel,
                      ui::XpButton** all) {
    QFrame* f = ui::NewFrame(w, "Frame5", tw(d.frame));
    *startLabel = ui::NewLabel("Label1", "开始日期", f, tw(d.startLabel));
    w->makeDateButtonIn("Cmd开始日期", f)->setGeometry(tw(d.start));
    *endLabel = ui::NewLabel("Label2", "结束日期", f, tw(d.endLabel));
    w->makeDateButtonIn("Cmd结束日期", f)->setGeometry(tw(d.end));
    *all = ui::NewButton("SmartNetXpButton显示所有日期", "&A", f, tw(d.all));
    (*all)->setToolTip(QStringLiteral("所有日期"));
    w->useWideDates({f, *startLabel, *endLabel, *all});
    return f;
}

int DashTwips(const QWidget* w) { return ui::PixelsToTwipsX(QFontMetrics(w->font()).horizontalAdvance('-')); }

std::shared_ptr<KeysetPager> BindPaged(ui::FlexGrid* grid, const std::shared_ptr<db::Connection>& car,
                                       const ReportQuery& list, const QStringList& selected, const QStringList& keys,
                                       const QStringList& headings, qint64 count, const std::vector<Column>& columns) {
    std::vector<int> at;
    for (const QString& k : keys) at.push_back(int(selected.indexOf(k)));
    auto pager = std::make_shared<KeysetPager>(list, keys, at, kPageRows);
    pager->setCount(count);
    const auto fetch = [pager, car, columns](int p) {
        std::vector<std::vector<QVariant>> rows = pager->page(*car, p).rows;
        FormatAmounts(rows, columns);
        return rows;
    };
    // The first page read now, so a failure is the query's.
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    if (count > 0) *first = fetch(0);
    const auto handler = std::exchange(grid->onRowColChange, nullptr);
    grid->bindPaged(headings, int(count), kPageRows, [fetch, first](int p) {
        if (p == 0 && !first->empty()) {
            std::vector<std::vector<QVariant>> rows;
            rows.swap(*first);
            return rows;
        }
        return fetch(p);
    });
    grid->onRowColChange = handler;
    return pager;
}

// ---- the document query frame

namespace {

BackOfficeParams frameParams(const DocQuery& d) {
    BackOfficeParams p;
    p.startKey = d.startKey;
    p.gridName = d.gridName;
    p.helpPanel = 5;
    return p;
}

}  // namespace

DocQueryWindow::DocQueryWindow(DocQuery d)
    : BackOfficeReport(QString::fromUtf8(d.objectName), d.caption, frameParams(d)), d_(std::move(d)) {
    resize(ui::TwipsToPixelsX(d_.client.width()), ui::TwipsToPixelsY(d_.client.height()));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", tw(d_.frame2));
    GoodsButton = ui::NewButton(d_.goodsButton.name, d_.goodsButton.caption, Frame2, tw(d_.goodsButton.at));
    GoodsButton->onClick = [this] { GoodsButton_Click(); };
    SmartNetXpButton宽度 = ui::NewButton("SmartNetXpButton宽度", "表栏(&W)", Frame2, tw(d_.widthButton.at));
    SmartNetXpButton宽度->onClick = [this] { SmartNetXpButton宽度_Click(); };
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, tw(d_.closeButton.at));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", tw(d_.frame1));
    for (const FilterBox& f : d_.filters) {
        QWidget* box = MakeFilterBox(Frame1, f);
        boxes_.push_back({&f, box});
        if (f.pickButton) {
            ui::XpButton* b = ui::NewButton(f.pickButton, "?", Frame1, tw(f.pickAt));
            auto* line = qobject_cast<QLineEdit*>(box);
            b->onClick = [this, line, p = f.picker] { PickButton_Click(line, p); };
        }
    }
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, tw(d_.queryAt));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, tw(d_.clearAt));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    if (!d_.kinds.boxes.empty()) {
        Frame3 = ui::NewGroup(this, "Frame3", "", tw(d_.kinds.frame));
        const std::vector<QCheckBox*> made = MakeKindBoxes(this, Frame3, d_.kinds);
        for (std::size_t i = 0; i < made.size(); ++i) kindBoxes_.push_back({&d_.kinds.boxes[i], made[i]});
    }

    // Made after the bar, so it stands in front of it.
    Frame5 = MakeDateFrame(this, d_.dates, &Label1, &Label2, &SmartNetXpButton显示所有日期);
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(int(d_.docColumns.size()) + 1);
    grid->setGeometry(tw(d_.docGridAt));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setAllowUserResizing(true);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(int(d_.lineColumns.size()) + 1);
    MSFlexGrid2->setGeometry(tw(d_.lineGridAt));
    MSFlexGrid2->setFocusPolicy(Qt::ClickFocus);

    QWidget* first = boxes_.empty() ? nullptr : boxes_.front().second;
    useReportGrid(grid, d_.docLast, first, QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回"));
    std::vector<ReportField> fields;
    for (const auto& [f, box] : boxes_) {
        ReportField r{box, f->help, f->down, f->up, {}};
        if (f->picker != Picker::None) {
            auto* line = qobject_cast<QLineEdit*>(box);
            r.pick = [this, line, p = f->picker] { PickButton_Click(line, p); };
        }
        fields.push_back(r);
    }
    useFilters(std::move(fields));
    useFrames({Frame2}, {Frame5, Frame1, Frame3});
    grid->setFocus();
}

QWidget* DocQueryWindow::filter(const char* name) const {
    for (const auto& [f, box] : boxes_)
        if (qstrcmp(f->name, name) == 0) return box;
    return nullptr;
}
QLineEdit* DocQueryWindow::text(const char* name) const { return qobject_cast<QLineEdit*>(filter(name)); }
ui::DataCombo* DocQueryWindow::combo(const char* name) const { return dynamic_cast<ui::DataCombo*>(filter(name)); }
QCheckBox* DocQueryWindow::kindBox(const char* name) const {
    for (const auto& [k, box] : kindBoxes_)
        if (qstrcmp(k->name, name) == 0) return box;
    return nullptr;
}

void DocQueryWindow::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(5, {{QStringLiteral("总数量"), 800},
                               {QString(), 600},
                               {QStringLiteral("总金额"), 900},
                               {QString(), 1200},
                               {QString(), 9000}});
    SetShow();
    for (const auto& [f, box] : boxes_) FillFilterList(box, f->list);
    LoadDates();
    order_.clear();
    SetSQL();
}

int DocQueryWindow::dash() const { return DashTwips(this); }

void DocQueryWindow::SetShow() {
    try {
        LoadGoodsWidth(d_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    ApplyColumns(MSFlexGrid1, d_.docGrid, dash());
    ApplyColumns(MSFlexGrid2, d_.lineGrid, dash());
}

void DocQueryWindow::SaveWidth() {
    ReadBackColumns(MSFlexGrid1, d_.docGrid);
    ReadBackColumns(MSFlexGrid2, d_.lineGrid);
    try {
        SaveGoodsWidth(d_.gridName);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void DocQueryWindow::Adjst() {
    if (!MSFlexGrid1 || MSFlexGrid1->rows() <= 1) return;
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, d_.docLast);
}

Criteria DocQueryWindow::criteria() const {
    Criteria c;
    c.from = startDate();
    c.to = endDate();
    for (const auto& [f, box] : boxes_) {
        QString value;
        if (auto* line = qobject_cast<QLineEdit*>(box)) value = line->text();
        else if (auto* combo = dynamic_cast<ui::DataCombo*>(box)) value = combo->text();
        c.conditions.push_back({f->column, f->match, value});
    }
    ChooseKinds(c, kindBoxes_, d_.kinds);
    return c;
}

void DocQueryWindow::query() {
    const Criteria c = criteria();
    if (!c.from.isValid() || !c.to.isValid()) throw db::Error(QStringLiteral("日期错误"));
    auto car = db::Connection::open(CarDbPath());
    const DocumentTotals t = DocumentTotalsOf(*car, d_.source, c);
    QStringList keys = order_;
    keys << d_.source.h("编号");
    pager_ = BindPaged(MSFlexGrid1, car, Documents(d_.source, d_.docColumns, c), d_.docColumns, keys,
                       Headings(d_.docColumns, d_.docGrid), t.count, d_.docGrid);
    car_ = car;
    totals_ = t;
}

void DocQueryWindow::showEmpty() {
    totals_ = {};
    pager_.reset();
    const auto handler = std::exchange(MSFlexGrid1->onRowColChange, nullptr);
    MSFlexGrid1->bind(Headings(d_.docColumns, d_.docGrid), {});
    MSFlexGrid1->onRowColChange = handler;
}

void DocQueryWindow::SetSQL() {
    if (!runOrRetry([this] { query(); })) showEmpty();
    ApplyColumns(MSFlexGrid1, d_.docGrid, dash());
    ValuePrice();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (totals_.count == 0) moveToRow(0);
    if (isVisible()) MSFlexGrid1->setFocus();
}

void DocQueryWindow::ValuePrice() {
    // The exact sums, whatever their decimals.
    statusBar()->setPanelText(2, NumberText(totals_.quantity));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
}

bool DocQueryWindow::moveToRow(int gridRow) {
    if (totals_.count == 0 || gridRow < 1 || gridRow > totals_.count) {
        MSFlexGrid2->setVisible(false);
        return false;
    }
    MSFlexGrid2->setVisible(true);
    SetMX();
    return true;
}

void DocQueryWindow::SetMX() {
    const qint64 id = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), 1).trimmed().toLongLong();
    std::vector<std::vector<QVariant>> rows;
    try {
        auto car = db::Connection::open(CarDbPath());
        rows = DocumentLines(*car, d_.source, d_.lineColumns, id).rows;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    FormatAmounts(rows, d_.lineGrid);
    MSFlexGrid2->bind(Headings(d_.lineColumns, d_.lineGrid), rows);
    ApplyColumns(MSFlexGrid2, d_.lineGrid, dash());
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->markRow(1, 0, d_.lineLast);
}

void DocQueryWindow::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void DocQueryWindow::SmartNetXpButton显示所有日期_Click() {
    if (!d_.sortAfterAllDates.isEmpty()) order_ = d_.sortAfterAllDates;
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto car = db::Connection::open(CarDbPath());
        bounds = KindDates(*car, d_.source, criteria());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The first and last date of the family's documents, whatever the year.
    setDateCaptions(bounds);
    SmartNetXpButton清空_Click();
}

void DocQueryWindow::SmartNetXpButton宽度_Click() {
    if (d_.keepWidthsBeforeDialog) SaveWidth();
    if (EditGoodsWidths(d_.gridName)) SetShow();
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void DocQueryWindow::GoodsButton_Click() {
    try {
        OpenWindow(d_.goodsWindow, d_.goodsCaption);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void DocQueryWindow::PickButton_Click(QLineEdit* box, Picker picker) {
    if (picker == Picker::Goods) pickGoods(box);
    else if (picker == Picker::Partner) pickSupplier(box, 1);
}

void DocQueryWindow::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int datesW = ui::PixelsToTwipsX(Frame5->width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130 - (d_.frame2LessDates ? datesW : 0))), Frame2->height());
    if (d_.widenCriteria) Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 300)), Frame1->height());
    const int top = ui::PixelsToTwipsY(MSFlexGrid1->y()), linesH = ui::PixelsToTwipsY(MSFlexGrid2->height());
    const int gridW = std::max(0, W - 600);
    MSFlexGrid1->resize(ui::TwipsToPixelsX(gridW), ui::TwipsToPixelsY(std::max(0, H - top - 1000 - linesH)));
    if (d_.datesAtRight && !wideDates()) Frame5->move(ui::TwipsToPixelsX(std::max(0, W - datesW - 130)), Frame5->y());
    MSFlexGrid2->setGeometry(MSFlexGrid2->x(), ui::TwipsToPixelsY(std::max(0, H - linesH - d_.linesBottom)),
                             ui::TwipsToPixelsX(gridW), MSFlexGrid2->height());
    if (d_.wideDates) placeWideDates(Frame3);
    else Frame5->raise();
    if (d_.queryOnResize && car_) SetSQL();
}

}  // namespace stock
