/*
 * Builds a one-table print page from a copy of the opener's grid and shows it in a preview.
 * Form_Load copies the cells and date captions once, then calls ShowImage, which loads the layout,
 * sets the column widths through SetShow and lets ClsPrintSMflex draw into doc_. Because ShowImage
 * works on the copy, it can be repeated after a layout change without asking the opener again.
 * drawn_ tells the preview and the print button whether doc_ holds a finished page.
 */
#include "reports/Frm收银菜单分类统计打印.h"

#include "common/ListEditing.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/SlipWindow.h"
#include "platform/print/SlipPreview.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银菜单分类统计.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {

// Used both to load the layout and as the PrintKey for the settings dialog; the two must agree, or
// a saved change would not be the one read back.
const char* kLayout = "菜单分类统计";
constexpr int kMinWidth = 12000;
// Has to match the opener's column count, 5 fields plus column 0.
constexpr int kCols = 6;
constexpr int kCentreTop = 3, kRightTop = 6;

}  // namespace

// The window keeps a reference to the opener, which must therefore outlive it; the modal run sees
// to that.
void Frm收银菜单分类统计打印::Run(const Frm收银菜单分类统计& from) { ui::RunLoaded<Frm收银菜单分类统计打印>(from); }

Frm收银菜单分类统计打印::Frm收银菜单分类统计打印(const Frm收银菜单分类统计& from)
    : ui::Window("Frm收银菜单分类统计打印", QStringLiteral("单分类统计打印")), from_(from),
      printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));
    Frame1 = AddSlipFrame(this);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 100, 500));
    const auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), Frame1);
        b->setGeometry(ui::TwipsRect(x, 100, 1095, 300));
        return b;
    };
    SmartNetXpButton打印 = button("SmartNetXpButton打印", "打印(&P)", 120);
    SmartNetXpButton设置 = button("SmartNetXpButton设置", "设置(&S)", 1335);
    SmartNetXpButton退出 = button("SmartNetXpButton退出", "返回(&Q)", 2550);
    // The preview asks for the page through this function and gets null until a drawing is
    // complete. ShowImage assigns to doc_ in place, so the pointer stays valid across redraws.
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return drawn_ ? &doc_ : nullptr; });
    VSPrinter1->setGeometry(ui::TwipsRect(120, 600, kMinWidth - 300, 7800));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->hide();

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm收银菜单分类统计打印::Form_Load() {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton设置, SmartNetXpButton退出}) b->setFaceColor(MenuColor);

    // The table and the dates as the opener shows them now.
    const ui::FlexGrid* grid = from_.MSFlexGrid2;
    startCaption_ = from_.Cmd开始日期->caption();
    endCaption_ = from_.Cmd结束日期->caption();
    MSFlexGrid2->setCols(kCols);
    // At least one row is kept, even if the opener's grid has none; the copy loop then does
    // nothing.
    MSFlexGrid2->setRows(std::max(1, grid->rows()));
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 1; c < kCols; ++c) MSFlexGrid2->setTextMatrix(r, c, grid->textMatrix(r, c));
    ShowImage();
}

// Reads CashPrintWidths, so LoadCashPrintWidth has to come first. Negative widths become 0. The
// code column gets width 0, and 毛利 shares the width of 金额, so one setting moves both columns.
void Frm收银菜单分类统计打印::SetShow() {
    const auto width = [](const char* name) { return std::max<int>(0, CashPrintWidths.widths[name]); };
    MSFlexGrid2->setColWidthTwips(0, 0);
    MSFlexGrid2->setColWidthTwips(1, width("名称"));
    MSFlexGrid2->setColWidthTwips(2, 0);
    MSFlexGrid2->setColWidthTwips(3, width("数量"));
    MSFlexGrid2->setColWidthTwips(4, width("金额"));
    MSFlexGrid2->setColWidthTwips(5, width("金额"));
    MSFlexGrid2->setColAlignmentCode(2, kCentreTop);
    for (int c = 3; c < kCols; ++c) MSFlexGrid2->setColAlignmentCode(c, kRightTop);
}

void Frm收银菜单分类统计打印::ShowImage() {
    // Cleared first and set only after PrintMSFlex returns: an exception in between leaves it
    // false, and then the preview gets no page and the print button does nothing.
    drawn_ = false;
    doc_ = print::Document();
    doc_.setTitle(QStringLiteral("菜单分类统计"));
    LoadCashPrintWidth(QString::fromUtf8(kLayout));
    SetShow();
    // A fresh object, so nothing from the previous drawing carries over into this one.
    print_ = ClsPrintSMflex();
    print_.MSFlex = MSFlexGrid2;
    print_.VSPt = &doc_;
    print_.SetInit();
    doc_.setMargins(0, std::max<int>(0, PrintPage.上眉), 0, 0);
    print_.TitleSize = std::int16_t(PrintPage.标题大小);
    print_.MSFontSize = PrintPage.字大小;
    print_.TopTitle = ShopName + QStringLiteral("菜单分类统计表");
    print_.NextTitle = QStringLiteral("开始日期:") + startCaption_ + QStringLiteral("     结束日期:") + endCaption_;
    print_.PrintMSFlex();
    drawn_ = true;
    // Has to follow drawn_ = true, or the preview's function would still return null.
    print::ShowSlipPreview(VSPrinter1);
}

void Frm收银菜单分类统计打印::SmartNetXpButton打印_Click() {
    if (!drawn_) return;
    // The printer comes from the layout; printer_ is not used here.
    PrintOrTell(doc_, CashPrintWidths.打印机);
}

void Frm收银菜单分类统计打印::SmartNetXpButton设置_Click() {
    PrintKey = QString::fromUtf8(kLayout);
    // DataChanged is a shared flag, so a true left by another window would otherwise cause a
    // redraw. When it is still false after the dialog, the page on show stays.
    DataChanged = false;  // only a save in the layout dialog counts
    try {
        Frm打印参数::Run();
        if (!DataChanged) return;
        LoadCashPrintWidth(QString::fromUtf8(kLayout));
        ShowImage();
    } catch (const std::exception& e) {
        ShowDbError(e);  // a failing redraw ends the redraw; the window stays open
    }
}

void Frm收银菜单分类统计打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

// The resize to the minimum width brings a nested resize event, which ends there because the width
// is no longer too small. At 12000 twips the frame gets 11900 and the preview 11700, as in the
// constructor. Maximized and full-screen windows keep the width the system gave them.
void Frm收银菜单分类统计打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < ui::TwipsToPixelsX(kMinWidth))
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    VSPrinter1->resize(std::max(0, width() - ui::TwipsToPixelsX(300)), std::max(0, height() - ui::TwipsToPixelsY(1200)));
}
