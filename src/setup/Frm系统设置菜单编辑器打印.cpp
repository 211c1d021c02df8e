/*
 * Prints the dishes selected by DishListWhere: they are read once per opening into rows_, laid out
 * as one table in doc_, and painted by the preview widget. Form_Load reads the rows and then calls
 * ShowImage, which rebuilds doc_ from rows_ and the shared layout settings. A save in the layout
 * dialog leads back to ShowImage alone, so the dishes are not queried again. drawn_ says whether
 * doc_ holds a table; the preview, the print button and the print handler depend on it.
 */
#include "setup/Frm系统设置菜单编辑器打印.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置菜单编辑表.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
// Names the layout both when its widths are loaded and when the layout dialog is told what to edit
// through PrintKey, so a save there changes what ShowImage loads.
const char* kLayout = "菜单表";
// In twips; Form_Resize holds an ordinary window to this width.
constexpr int kMinWidth = 12000;

}  // namespace

Frm系统设置菜单编辑器打印& Frm系统设置菜单编辑器打印::Instance() { return ui::KeptWindow([] { return new Frm系统设置菜单编辑器打印(); }); }

void Frm系统设置菜单编辑器打印::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置菜单编辑器打印::Frm系统设置菜单编辑器打印()
    : ui::Window("Frm系统设置菜单编辑器打印", QStringLiteral("菜单打印")), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 100, 500));
    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), Frame1);
        b->setGeometry(ui::TwipsRect(x, 100, 1050, 300));
        return b;
    };
    SmartNetXpButton打印 = button("SmartNetXpButton打印", "打印(&P)", 120);
    SmartNetXpButton设置 = button("SmartNetXpButton设置", "设置(&S)", 1290);
    SmartNetXpButton退出 = button("SmartNetXpButton退出", "退出(&Q)", 2460);

    // The preview never needs a real printer, only the page geometry.
    printer_.setOutputFormat(QPrinter::PdfFormat);
    VSPrinter1 = new QPrintPreviewWidget(&printer_, this);
    VSPrinter1->setObjectName("VSPrinter1");
    VSPrinter1->setGeometry(ui::TwipsRect(0, 600, kMinWidth, 7200));
    // updatePreview ends up here. Without a table nothing is rendered, so an empty list leaves the
    // preview blank.
    QObject::connect(VSPrinter1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (drawn_) doc_.render(*p);
    });

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm系统设置菜单编辑器打印::Form_Load() {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    // A size of 0 or less keeps the window's own font.
    if (GridFontSize > 0) {
        QFont f = font();
        f.setPointSize(GridFontSize);
        setFont(f);
    }
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton设置, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
    Form_Resize();  // a hidden window gets its resize event only when shown
    readRows();
    // Must follow readRows, since the table is built from rows_ and the title from dept_.
    ShowImage();
}

void Frm系统设置菜单编辑器打印::readRows() {
    rows_.clear();
    // The heading names the department of the rows printed, not whatever the
    // editor's box holds since its last query.
    dept_ = DishListWhere.dept;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        db::Params p;
        const QString sql = DishListSql(DishListWhere, p, QStringLiteral("名称, 编号, 单位, 单价, 分类"));
        for (const auto& r : menu->query(sql, p).rows) {
            // A dish without a price prints an empty cell, while a stored 0 still goes through
            // FormatAmount.
            const QString price = r[3].isNull() || r[3].toString().isEmpty() ? QString() : FormatAmount(r[3].toDouble());
            rows_.push_back({r[0].toString(), r[1].toString(), r[2].toString(), price, r[4].toString()});
        }
    } catch (const std::exception& e) {
        // A failure halfway leaves no rows, so a partial list is never previewed or printed.
        rows_.clear();
        TellFailure(e);
    }
}

void Frm系统设置菜单编辑器打印::ShowImage() {
    // Starts from an empty document, because every call adds the header, footer and table again.
    doc_ = print::Document();
    drawn_ = false;
    if (!rows_.empty()) {
        try {
            LoadCashPrintWidth(QString::fromUtf8(kLayout));
        } catch (const std::exception& e) {
            // After telling the failure the drawing goes on with the layout settings already in
            // memory.
            TellFailure(e);
        }
        doc_.setTitle(QStringLiteral("菜单打印"));
        // Only the top margin comes from the layout, with a negative one taken as 0; the other
        // three stay at the document's defaults.
        doc_.setMargins(doc_.leftMargin(), std::max<int>(0, PrintPage.上眉), doc_.rightMargin(), doc_.bottomMargin());

        print::Font head = doc_.font();
        head.bold = true;
        if (PrintPage.标题大小 > 0) head.size = PrintPage.标题大小;
        const QString title = VenueName + QStringLiteral("菜单表:") + dept_;
        // The title is captured by value because the document calls this while rendering, after
        // ShowImage has returned.
        doc_.setHeader([title](int, int) { return title; }, head);
        doc_.setFooter([](int page, int) { return QStringLiteral("第%1页").arg(page); }, head);

        print::Font body = doc_.font();
        body.bold = false;
        // As with the heading size, 0 keeps the document's default.
        if (PrintPage.字大小 > 0) body.size = PrintPage.字大小;
        doc_.setFont(body);

        auto width = [](const char* name) { return std::max<int>(0, CashPrintWidths.widths[name]); };
        print::Table t;
        // The columns follow the cell order of readRows. The price column is headed 价格 but takes
        // its width from the layout entry 金额.
        t.columns = {{width("名称"), print::Align::Left},
                     {width("编号"), print::Align::Center},
                     {width("单位"), print::Align::Center},
                     {width("金额"), print::Align::Right},
                     {width("分类"), print::Align::Center}};
        t.header = {QStringLiteral("名称"), QStringLiteral("编号"), QStringLiteral("单位"), QStringLiteral("价格"),
                    QStringLiteral("分类")};
        t.rows = rows_;
        t.rowHeight = 0;  // a line of the body font plus 100
        t.borders = print::Borders::Grid;
        doc_.table(t);
        drawn_ = true;
    }
    SmartNetXpButton打印->setEnabled(drawn_);
    VSPrinter1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    VSPrinter1->setZoomFactor(1.0);
    VSPrinter1->updatePreview();
}

void Frm系统设置菜单编辑器打印::SmartNetXpButton设置_Click() {
    PrintKey = QString::fromUtf8(kLayout);
    DataChanged = false;  // only a save in the layout dialog counts
    try {
        Frm打印参数::Run();
    } catch (const std::exception& e) {
        TellFailure(e);
        return;
    }
    if (!DataChanged) return;
    // ShowImage loads the layout only when there are rows; loading it here applies the saved
    // settings for an empty list too.
    try {
        LoadCashPrintWidth(QString::fromUtf8(kLayout));
    } catch (const std::exception& e) {
        TellFailure(e);
    }
    ShowImage();
}

void Frm系统设置菜单编辑器打印::SmartNetXpButton打印_Click() {
    if (!drawn_) return;
    // The printer is the one named in the layout; printer_ serves the preview alone.
    PrintOrTell(doc_, CashPrintWidths.打印机);
}

void Frm系统设置菜单编辑器打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm系统设置菜单编辑器打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm系统设置菜单编辑器打印::Form_Resize() {
    // The resize below comes back through resizeEvent; by then the width is no longer too small,
    // so it does not repeat. At 15 twips a pixel the minimum is 12000 / 15 = 800 pixels.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        width() < ui::TwipsToPixelsX(kMinWidth)) {
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    }
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    // The preview starts 600 twips down and is 1200 twips shorter than the window, which leaves
    // 600 twips free beneath it. A very low window gives height 0, not a negative one.
    VSPrinter1->setGeometry(0, VSPrinter1->y(), width(), std::max(0, height() - ui::TwipsToPixelsY(1200)));
}
