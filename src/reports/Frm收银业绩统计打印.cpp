#include "reports/Frm收银业绩统计打印.h"

#include "common/PrintLayouts.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/SlipWindow.h"
#include "platform/print/SlipPreview.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银业绩统计.h"

#include <QPrintPreviewWidget>

namespace {

constexpr int kLeft = 300, kTop = 1000;

}  // namespace

void Frm收银业绩统计打印::Run(const Frm收银业绩统计& from) { ui::RunLoaded<Frm收银业绩统计打印>(from); }

Frm收银业绩统计打印::Frm收银业绩统计打印(const Frm收银业绩统计& from)
    : ui::Window("Frm收银业绩统计打印", QStringLiteral("业绩统计打印")), from_(from), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(9000));
    Frame1 = AddSlipFrame(this);
    Frame1->setGeometry(ui::TwipsRect(0, 0, 12000 - 20, 600));
    SmartNetXpButton打印 = ui::NewButton("SmartNetXpButton打印", "打印(&P)", Frame1, ui::TwipsRect(120, 100, 1300, 400));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame1, ui::TwipsRect(1520, 100, 1300, 400));
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return drawn_ ? &doc_ : nullptr; });
    VSPrinter1->setGeometry(ui::TwipsRect(100, 700, 12000 - 200, 9000 - 1200));

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm收银业绩统计打印::Form_Load() {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
    // The window's own queries again, with their bound values.
    auto lib = db::Connection::open(LibDbPath());
    Dat经办人 = reports::RunStaffQuery(*lib, reports::PrintSQL, true);
    Dat业务员 = reports::RunStaffQuery(*lib, reports::ListWhere, true);
    ShowImage();
}

void Frm收银业绩统计打印::table(const QString& nameHeading, const std::vector<reports::StaffRow>& rows, int top) {
    const int h = doc_.textHeight();
    doc_.setX(kLeft);
    doc_.setY(top);
    print::Table t;
    t.columns = {{800, print::Align::Center}, {1200, print::Align::Right}, {1200, print::Align::Right}};
    t.header = {nameHeading, QStringLiteral("金额"), QStringLiteral("提成额")};
    for (const reports::StaffRow& r : rows) t.rows.push_back({r.name, r.amount, r.commission});
    t.rowHeight = h + 50;
    t.borders = print::Borders::Grid;
    doc_.table(t);
}

void Frm收银业绩统计打印::ShowImage() {
    if (Dat经办人.empty() && Dat业务员.empty()) return;
    doc_ = print::Document();
    doc_.setTitle(QStringLiteral("业绩统计"));
    doc_.setMargins(kLeft, 720, 720, 720);
    doc_.setX(kLeft);
    doc_.setY(kTop);
    if (from_.Opt服务员->isChecked()) {
        if (!Dat经办人.empty()) {
            doc_.setFontSize(10);
            doc_.text(kLeft, kTop, QStringLiteral("经办人业绩统计"));
            table(QStringLiteral("经办人"), Dat经办人, kTop + doc_.textHeight() + 150);
        }
    } else if (from_.Option业务员->isChecked() && !Dat业务员.empty()) {
        doc_.setFontSize(10);
        doc_.text(kLeft, kTop + 500, QStringLiteral("业务员业绩统计"));
        table(QStringLiteral("业务员"), Dat业务员, kTop + 500 + doc_.textHeight() + 100);
    }
    drawn_ = true;
    print::ShowSlipPreview(VSPrinter1);
}

void Frm收银业绩统计打印::SmartNetXpButton打印_Click() {
    drawn_ = false;
    ShowImage();
    PrintOrTell(doc_);
    ShowImage();
}

void Frm收银业绩统计打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm收银业绩统计打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    const int W = std::max(12000, ui::PixelsToTwipsX(width()));
    if (ui::PixelsToTwipsX(width()) < 12000 && !(windowState() & Qt::WindowMaximized))
        resize(ui::TwipsToPixelsX(12000), height());
    Frame1->resize(ui::TwipsToPixelsX(W - 20), Frame1->height());
    VSPrinter1->resize(ui::TwipsToPixelsX(W - 200), std::max(0, height() - ui::TwipsToPixelsY(1200)));
}
