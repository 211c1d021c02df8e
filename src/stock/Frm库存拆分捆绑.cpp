/*
 * Lists the split or bundle documents of a period with the lines of the current one below, and
 * adds, edits, deletes and posts them. Relist reads docs_ and fills the upper grid; the row change
 * then leads to showLines, which sets current_ from the grid row and has SetMX read lines_.
 * current_ is an index into docs_, so after a Relist it must be set anew, which ending() brings
 * about before it returns the focus. The option buttons choose the kind of document, and with it
 * the headings, the questions and the posting.
 */
#include "stock/Frm库存拆分捆绑.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "goods/InboundDocuments.h"
#include "goods/PostedMarks.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "stock/SplitBundle.h"

#include <algorithm>

using stock::SplitBundle;

namespace {
const QString kStartKey = QStringLiteral("库存拆分捆绑开始日期");
const QString kWidthKey = QStringLiteral("库存拆分捆绑");
constexpr int kGridTop = 1500, kLinesHeight = 2600;
// Document grid columns (goods::DocumentColumns from column 1).
constexpr int kColType = 2, kColCode = 3, kColNumber = 4, kColName = 5, kColDate = 6, kColWarehouse = 7, kColQty = 10,
              kColAmount = 11, kColStaff = 14, kColPosted = 15, kColComposite = 17, kColSummary = 19, kColNote = 20,
              kDocLast = 21;
// Lines grid columns (SplitBundle::LineColumns from column 1).
constexpr int kLineCode = 3, kLineName = 5, kLineQty = 11, kLinePrice = 13, kLineStock = 19, kLineLast = 24;

// SetShow applies only the first six entries, so the order matters: a new column belongs before
// 备注, and the count in SetShow has to grow with it.
constexpr GoodsWidthColumn kDocSaved[] = {{kColType, "单据类型"},  {kColCode, "明细仓库"},      {kColNumber, "单据编号"},
                                          {kColName, "客户名称"},  {kColWarehouse, "单据仓库"}, {kColSummary, "摘要"},
                                          {kColNote, "备注", true}};
constexpr GoodsWidthColumn kLineSaved[] = {{3, "编码", false}, {4, "型号", false}, {5, "名称", false}, {6, "规格", false},
                                           {7, "品牌", false}, {8, "车型", false}, {10, "产地", false}, {12, "单位", false}};
// Line headings from the renamable captions: grid column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 8}, {12, 7}};
// Line columns centred while shown: grid column and width entry.
constexpr GoodsWidthColumn kCentred[] = {{6, "规格"}, {7, "品牌"}, {8, "车型"}, {12, "单位"}, {10, "产地"}, {22, "颜色"}};

// showLines chooses between this text and the next by whether the current document is posted.
const QString kPostedHelp = QStringLiteral(" 回车:结帐     F1:帮助     空格:切换窗口     ESC:返回");
const QString kOpenHelp = QStringLiteral("回车:编辑     F1:帮助     空格:切换窗口     ESC:返回");
const QString kLineHelp = QStringLiteral("F1:帮助     空格:切换窗口     回车:库存分布     ESC:返回");

}  // namespace

void Frm库存拆分捆绑::Run() { ui::RunLoaded<Frm库存拆分捆绑>(); }

Frm库存拆分捆绑::Frm库存拆分捆绑()
    : PagedListWindow("Frm库存拆分捆绑", QStringLiteral("库存拆分捆绑"),
                      {.gridTop = kGridTop, .lastMarked = kDocLast, .idColumn = 1, .linesHeight = kLinesHeight}) {
    Frame2 = makeButtonBar(
        "Frame2",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton拆分, "SmartNetXpButton拆分", "拆分(&R)", [this] { SmartNetXpButton拆分_Click(); }},
         {&SmartNetXpButton帮助, "SmartNetXpButton帮助", "帮助(&H)", [this] { ui::ShowWindowHelp(this); }},
         {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QString(), 760);
    Opt拆分单 = ui::NewOption("Opt拆分单", "拆分单", Frame1, ui::TwipsRect(200, 320, 1000, 300));
    Opt捆绑单 = ui::NewOption("Opt捆绑单", "捆绑单", Frame1, ui::TwipsRect(1300, 320, 1000, 300));
    // setChecked does not emit clicked, so choosing the default kind starts no query here.
    Opt拆分单->setChecked(true);
    for (QRadioButton* o : {Opt拆分单, Opt捆绑单}) QObject::connect(o, &QRadioButton::clicked, this, [this] { Opt_Click(); });
    std::tie(Label1, DTPicker开始, Label2, DTPicker结束) = NewPeriodPickers(
        Frame1, "Label1", "Label2",
        {{2600, 320, 800, 300}, {3440, 260, 1600, 360}, {5240, 320, 800, 300}, {6080, 260, 1600, 360}});

    // One column more than there are fields: column 0 is not bound, and field i stands in column i
    // + 1.
    makeGrid()->setCols(int(goods::DocumentColumns().size()) + 1);
    MSFlexGrid2 = makeLinesGrid("MSFlexGrid2");
    MSFlexGrid2->setCols(int(SplitBundle::LineColumns().size()) + 1);
    MSFlexGrid2->setColumnFormat(kLinePrice, AmountText);
    MSFlexGrid2->onRowColChange = [this] { MSFlexGrid2_RowColChange(); };

    useGridKeys([this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton退出_Click(); });
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
    // Space goes down to the lines when the document has some, and the lines grid's own Space
    // comes back through ending(). Without lines the focus stays with the documents.
    setFieldKey(MSFlexGrid1, Qt::Key_Space, [this] {
        if (listed() == 0) return;
        if (lines_.empty()) {
            ending();
            return;
        }
        MSFlexGrid2->setFocus();
        MSFlexGrid2_RowColChange();
    });
    OnGridEnterEscape(MSFlexGrid2, [] {}, [this] { SmartNetXpButton退出_Click(); });
    setFieldKey(MSFlexGrid2, Qt::Key_Space, [this] { ending(); });
    setHelpLine(MSFlexGrid1, kOpenHelp, 2);
    setHelpLine(MSFlexGrid2, kLineHelp, 2);
}

void Frm库存拆分捆绑::Form_Load() {
    LoadLooks(MainWindowState == 2);
    usePanels(3, {{QString(), 20}, {QString(), 6000}, {QString(), 8000}});
    showPeriod(DTPicker开始, DTPicker结束, kStartKey);
    // The window reads its lists through this one connection. If it could not be opened, Relist
    // and SetMX skip their reads and both grids stay empty.
    car_ = OpenOrTell(CarDbPath());
    SetShow();
}

// ---- the documents ----

void Frm库存拆分捆绑::Relist() {
    // Emptied first, so that a missing connection or a failed query leaves no rows of the earlier
    // list. current_ is not touched here and may point into the old list until the next row
    // change.
    docs_ = {};
    if (car_) {
        try {
            docs_ = SplitBundle::Documents(*car_, {bundle(), DTPicker开始->value(), DTPicker结束->value()});
        } catch (const std::exception& e) {
            ShowDbError(e);
            docs_ = {};
        }
    }
    setListed(int(docs_.size()));
    ShowColor();
    // Written after ShowColor, because its bind sets the headings from the plain field names. The
    // kind supplies the captions, so switching the option renames them together with the posting
    // button.
    const stock::SplitBundleKind& k = stock::KindOf(bundle());
    const std::pair<int, QString> headings[] = {{kColCode, k.codeCaption()},    {kColNumber, k.numberCaption()},
                                                {kColName, k.nameCaption()},    {kColQty, QStringLiteral("数量")},
                                                {kColAmount, QStringLiteral("金额")}, {kColPosted, k.word}};
    for (const auto& [col, text] : headings) MSFlexGrid1->setTextMatrix(0, col, text);
    SmartNetXpButton拆分->setText(k.postButton());
    for (int c : {kColType, kColDate, kColWarehouse, kColStaff, kColPosted}) MSFlexGrid1->setColAlignmentCode(c, 4);
}

void Frm库存拆分捆绑::SetSQL() {
    // Relist alone keeps neither row nor lines up to date; callers that must first restore a row
    // use it without ending() and call that afterwards.
    Relist();
    ending();
}

void Frm库存拆分捆绑::ShowColor() {
    // The documents bound with their posted marks and amounts as shown; docs_ keeps them as read.
    const int n = int(docs_.size());
    // Without this, the row moving during the bind would read lines for a list only half set up.
    const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
    // The whole list is a single page: 30 documents give one page of 30. An empty list still gets
    // a page size of 1, never 0. The marks go on a copy because posted() reads the stored value
    // from docs_.
    MSFlexGrid1->bindPaged(goods::DocumentColumns(), n, std::max(1, n), [this, rows = docs_.rows](int) {
        auto page = rows;
        goods::MarkPage(MSFlexGrid1, 1, page, kColPosted, {kColAmount});
        return page;
    });
}

int Frm库存拆分捆绑::positionOf(qint64 id) {
    // Field 0 is the document's id. The result counts from 0, so the grid row is one higher; -1
    // means the document is not listed, for instance because its date is outside the period.
    for (std::size_t i = 0; i < docs_.size(); ++i)
        if (docs_.rows[i][0].toLongLong() == id) return int(i);
    return -1;
}

void Frm库存拆分捆绑::SetLastLine() {
    if (listed() == 0) return;
    MSFlexGrid1->setRow(listed());
    // Leaves ten rows above the last one: with 50 documents the top row is 40, and with up to 11
    // it is 1.
    MSFlexGrid1->setTopRow(std::max(1, listed() - 10));
}

void Frm库存拆分捆绑::SetFlag(bool enabled) {
    SmartNetXpButton删除->setEnabled(enabled);
    SmartNetXpButton拆分->setEnabled(enabled);
}

QString Frm库存拆分捆绑::documentText(const QString& column) const {
    // Gives empty text both without a current document and for a column the query did not return.
    if (current_ < 0) return {};
    const int k = docs_.columnIndex(column);
    return k < 0 ? QString() : ValueText(docs_.rows[std::size_t(current_)][std::size_t(k)]);
}

bool Frm库存拆分捆绑::posted() const {
    // Also false when there is no current document, so callers that need one test current_ as
    // well.
    return current_ >= 0 &&
           StoredYes(docs_.rows[std::size_t(current_)][std::size_t(docs_.columnIndex(QStringLiteral("入库")))]);
}

void Frm库存拆分捆绑::showLines(qint64 id) {
    const int r = MSFlexGrid1->row();
    // Grid row 1 is docs_ position 0. An id of 0 or a row outside the list means no document, and
    // SetMX then empties the lines.
    current_ = id != 0 && r >= 1 && r <= listed() ? r - 1 : -1;
    // Only an unposted document can be deleted or posted, so both buttons go off for a posted one
    // or for none.
    SetFlag(current_ >= 0 && !posted());
    if (current_ >= 0) statusBar()->setPanelText(2, posted() ? kPostedHelp : kOpenHelp);
    SetMX();
}

void Frm库存拆分捆绑::ending() {
    // Called directly because the handler was off while the grid was bound, and the row number may
    // be the same although another document now stands there.
    Grid_RowColChange();
    if (listed() > 0) MSFlexGrid1->setSelectionColours(ListSelFocused);
    MSFlexGrid1->setFocus();
}

// ---- the lines ----

void Frm库存拆分捆绑::SetMX() {
    // Cleared before reading, so that without a document the lower grid shows nothing of the
    // previous one.
    lines_ = {};
    if (current_ >= 0 && car_)
        lines_ = readLines([&] { return SplitBundle::Lines(*car_, docs_.rows[std::size_t(current_)][0].toLongLong()); });
    {
        // Each row change of the lines grid queries the stock, so the handler stays off during the
        // bind and is run once by hand below.
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        MSFlexGrid2->bind(SplitBundle::LineColumns(), lines_.rows);
        ShowItemName();
        // The widths stay with the grid's columns; the entries read last decide the centring.
        for (const GoodsWidthColumn& s : kCentred)
            if (GoodsWidths[QString::fromUtf8(s.entry)] != 0) MSFlexGrid2->setColAlignmentCode(s.col, 4);
    }
    if (!lines_.empty()) MSFlexGrid2->setRow(1);
    // Also needed when there are no lines: it then clears the stock text left in panel 3.
    MSFlexGrid2_RowColChange();
}

void Frm库存拆分捆绑::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

// With no lines the mark ends at column 0 instead of covering an empty row.
void Frm库存拆分捆绑::Adjst2() { MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, lines_.empty() ? 0 : kLineLast); }

void Frm库存拆分捆绑::MSFlexGrid2_RowColChange() {
    const int r = MSFlexGrid2->row();
    if (lines_.empty() || r < 1 || r > int(lines_.size())) {
        statusBar()->setPanelText(3, {});
        return;
    }
    // Stays empty when the query fails, so the panel does not keep the stock of the line chosen
    // before.
    QString text;
    try {
        if (car_)
            text = SplitBundle::StockLine(*car_, MSFlexGrid2->textMatrix(r, kLineStock).toLongLong(),
                                          documentText(QStringLiteral("供应商编号")).toLongLong(),
                                          documentText(QStringLiteral("仓库")), documentText(QStringLiteral("供应商")));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    statusBar()->setPanelText(3, text);
    MSFlexGrid2->setSelectionColours(ListSelFocused);
    Adjst2();
}

// ---- widths ----

void Frm库存拆分捆绑::SetShow() {
    // Hiding the current cell's column moves the cell: no row change meanwhile.
    const ui::HandlerOff rowsOff(MSFlexGrid1->onRowColChange);
    const ui::HandlerOff linesOff(MSFlexGrid2->onRowColChange);
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    ShowGoodsWidths(*MSFlexGrid1, std::span(kDocSaved).first(6));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColStaff, 10 * w);
    MSFlexGrid1->setColWidthTwips(kColPosted, 5 * w);
    ShowGoodsWidths(*MSFlexGrid2, kLineSaved);
    // Must follow ShowGoodsWidths, which has just applied the 车型 entry to this column; the 0 keeps
    // it hidden.
    MSFlexGrid2->setColWidthTwips(8, 0);
    MSFlexGrid2->setColWidthTwips(kLineQty, QtyChars * w);
    MSFlexGrid2->setColWidthTwips(kLinePrice, MoneyChars * w);
}

void Frm库存拆分捆绑::SaveWidth() {
    // Only the document grid's widths are taken over; the lines grid is shown by the stored
    // entries but does not change them here.
    KeepGoodsWidths(*MSFlexGrid1, kDocSaved);
    SaveGoodsGridWidths(kWidthKey);
}

// ---- the buttons ----

void Frm库存拆分捆绑::SmartNetXpButton添加_Click() {
    // Stays 0 if the document could not be created, and no editor opens then. Once Add has
    // returned, a failure of MarkNewRow is reported but the editor still opens on the new
    // document.
    qint64 id = 0;
    try {
        id = SplitBundle::Add(bundle(), CurWarehouse).id;
        MarkNewRow(QStringLiteral("进库表"), id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Relist();
    SetLastLine();
    if (id != 0) {
        // The editor on the new document, listed or not.
        openEditor(id, false);
        // openEditor has read the list again, so the position is looked up afresh; a document no
        // longer listed leaves the last row chosen.
        if (const int p = positionOf(id); p >= 0) showRow(p + 1);
        else SetLastLine();
    }
    ending();
}

std::optional<qint64> Frm库存拆分捆绑::openEditor(qint64 id, bool) {
    // The document is handed over through this shared variable, so it has to be set before the
    // window opens.
    DocId = std::int32_t(id);
    OpenWindow(QStringLiteral("Frm库存拆分捆绑编辑"), QStringLiteral("库存拆分捆绑编辑"));
    // Read again whatever the editor did; the frame puts back the row and top row noted.
    Relist();
    return std::nullopt;
}

void Frm库存拆分捆绑::SmartNetXpButton编辑_Click() {
    if (listed() == 0) {
        ending();
        return;
    }
    editRow(currentId());
    ending();
}

void Frm库存拆分捆绑::MSFlexGrid1_DblClick() {
    // A double-click on a posted document does nothing.
    if (listed() > 0 && current_ >= 0 && !posted()) SmartNetXpButton编辑_Click();
}

void Frm库存拆分捆绑::SmartNetXpButton删除_Click() {
    // The same condition that SetFlag applies to the button, checked again for calls that come
    // another way.
    if (current_ < 0 || posted()) return;
    const stock::SplitBundleKind& k = stock::KindOf(bundle());
    deleteCurrent([&](int) { return AskDelete(k.deleteQuestion(documentText(QStringLiteral("采购单号")))); },
                  [](qint64 id) {
                      try {
                          SplitBundle::Delete(id);  // a posted one stays, as the list shows it next
                      } catch (const std::exception& e) {
                          ShowDbError(e);
                      }
                  });
    ending();
}

void Frm库存拆分捆绑::SmartNetXpButton拆分_Click() {
    // One button serves both kinds; its caption was set by Relist for the same option that is
    // tested here.
    if (bundle()) SmartNetXpButton捆绑_Tool();
    else SmartNetXpButton拆分_Tool();
}

void Frm库存拆分捆绑::post(bool asBundle) {
    // Posting goes through the checks in a fixed order: lines present, goods and warehouse in the
    // plan, the user's right, any other refusal of the plan, then the question. The plan is made
    // before asking, so nobody confirms a posting that is already known to be refused.
    if (listed() == 0 || current_ < 0 || lines_.empty()) {
        Tell(goods::kNoGoodsMessage);
        ending();
        return;
    }
    const qint64 id = currentId();
    // Noted before Relist binds the grid again, so that keepPlace can return to the same row and
    // scroll position.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    stock::SplitPlan plan;
    try {
        // car_ is set at this point: without a connection no document is listed, and the check
        // above has already returned.
        plan = SplitBundle::Plan(*car_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        ending();
        return;
    }
    // Tells the plan's message if it has one, reads the list again and returns to the noted row.
    // Despite its name it also finishes a successful posting.
    const auto refused = [&](const stock::SplitPlan& p) {
        if (!p.message.isEmpty()) Tell(p.message);
        Relist();
        keepPlace(row, top);
        ending();
    };
    // These two refusals are told before the right is checked, the remaining ones only to a user
    // who may post.
    if (plan.status == stock::SplitStatus::NoGoods || plan.status == stock::SplitStatus::NoWarehouse) {
        refused(plan);
        return;
    }
    if (!HasRight(QStringLiteral("汽配审核"))) {
        Tell(goods::kNoPostRightMessage);
        ending();
        return;
    }
    if (!plan.done()) {
        refused(plan);
        return;
    }
    const stock::SplitBundleKind& k = stock::KindOf(asBundle);
    // Any answer but Yes leaves the document unposted, and nothing is read again since nothing
    // changed.
    if (ui::Msg(k.question(), k.questionTitle(), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) !=
        ui::Answer::Yes) {
        ending();
        return;
    }
    // Planned again in the posting itself: another workstation may have posted or changed it meanwhile.
    try {
        plan = SplitBundle::Post(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Reached after success, refusal and error alike, so the list shows what is really stored. If
    // Post threw, plan is still the one made before the question.
    refused(plan);
}

void Frm库存拆分捆绑::SmartNetXpButton退出_Click() {
    // Widths and start date are stored before the window closes; the end date is not kept.
    SaveWidth();
    keepPeriodStart(DTPicker开始, kStartKey);
    hide();
    accept();
}

void Frm库存拆分捆绑::Layout(int, int, int) {
    // Form_Load lists nothing, so the first layout brings the documents. The widths are applied
    // first, then the list is read, again at each later layout.
    SetShow();
    SetSQL();
}
