#include "frontdesk/Frm打印ORDER单.h"

#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/SlipWindow.h"
#include "frontdesk/DishPicking.h"
#include "frontdesk/OrderLines.h"
#include "platform/print/SlipPreview.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
constexpr int kMinWidth = 12000;
const QString kCounter = QStringLiteral("菜单编号");

void tell(const QString& text) { ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning); }
}  // namespace

Frm打印ORDER单& Frm打印ORDER单::Instance() { return ui::KeptWindow([] { return new Frm打印ORDER单(); }); }

void Frm打印ORDER单::Run() {
    Frm打印ORDER单& w = Instance();
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm打印ORDER单::Frm打印ORDER单()
    : ui::Window("Frm打印ORDER单", QStringLiteral("打印出品单")), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));

    Frame1 = AddSlipFrame(this);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 100, 500));
    const SlipButtons buttons = AddSlipButtons(Frame1);
    SmartNetXpButton打印 = buttons.print;
    SmartNetXpButton设置 = buttons.setup;
    SmartNetXpButton取消 = buttons.cancel;

    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return tickets_.empty() ? nullptr : &doc_; });
    VSPrinter1->setGeometry(ui::TwipsRect(0, 600, kMinWidth - 500, 7200));

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
}

void Frm打印ORDER单::Form_Load() {
    ColourSlipWindow(this, Frame1, {SmartNetXpButton打印, SmartNetXpButton设置, SmartNetXpButton取消});
    if (width() < ui::TwipsToPixelsX(kMinWidth)) resize(ui::TwipsToPixelsX(kMinWidth), height());
    Form_Resize();  // a hidden window gets its resize event only when shown

    table_ = OrderTable{TableId, TableNo, SessionId, WorkDept};
    tableNo_.clear();
    tickets_.clear();
    doc_ = print::Document();
    try {
        tableNo_ = TicketTableNo(table_);
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
    ShowImage();
}

void Frm打印ORDER单::draw(const std::vector<QString>& numbers, const QDateTime& at) {
    doc_ = NewTicketDocument(TicketKind::Local);
    for (std::size_t i = 0; i < tickets_.size(); ++i)
        DrawTicket(doc_, tickets_[i], {table_.dept, tableNo_, numbers[i], at}, TicketKind::Local);
    print::ShowSlipPreview(VSPrinter1);
}

void Frm打印ORDER单::ShowImage() {
    try {
        std::vector<StationTicket> stations = TicketStations();
        if (stations.empty()) return;  // the preview stays as it was
        LoadCashPrintWidth(kOrderTicketLayout);
        PrintKey = kOrderTicketLayout;
        tickets_.clear();
        for (StationTicket& t : stations) {
            ReadStationTicket(table_, t);
            if (!t.empty()) tickets_.push_back(std::move(t));
        }
        // Nothing is taken for the preview, so every page shows the same next number.
        const QString next = NextCashNo(kCounter);
        draw(std::vector<QString>(tickets_.size(), next), QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
}

void Frm打印ORDER单::SmartNetXpButton打印_Click() {
    std::vector<QString> numbers;
    const QDateTime now = QDateTime::currentDateTime();
    try {
        // What is open now is printed, not what the preview showed.
        LoadCashPrintWidth(kOrderTicketLayout);
        tickets_ = ReadStationTickets(table_);
        if (tickets_.empty()) {  // no page, no sheet
            closeWindow();
            return;
        }
        // No page goes out for an order its stock cannot serve.
        std::vector<qint64> ids;
        for (const StationTicket& t : tickets_) ids.insert(ids.end(), t.lineIds.begin(), t.lineIds.end());
        CheckLinesStock(ids);
        db::UnitOfWork u(MenuDbPath());
        for (std::size_t i = 0; i < tickets_.size(); ++i) numbers.push_back(ReserveCashNo(u.db(), kCounter));
        u.commit();
        draw(numbers, now);
    } catch (const StockShortError& e) {
        TellStockShort(e.lines);
        ShowImage();
        return;
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
        return;
    }
    try {
        print::printTo(doc_, CashPrintWidths.打印机);
    } catch (const print::Error& e) {
        // Nothing came out: no line is stamped, and the cashier may print again.
        tell(e.message());
        ShowImage();
        return;
    }
    try {
        // The pages went out as one job: their lines are stamped together, confirmed and their stock taken.
        std::vector<TicketLines> pages;
        for (std::size_t i = 0; i < tickets_.size(); ++i) pages.push_back({numbers[i], tickets_[i].lineIds});
        // Out on paper, so served: confirmed even where another workstation took the stock since the check.
        TellConfirmed(StampTickets(pages, BusinessDateAt(now), now));
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
    closeWindow();
}

void Frm打印ORDER单::SmartNetXpButton取消_Click() { closeWindow(); }

void Frm打印ORDER单::closeWindow() {
    hide();
    reject();
}

void Frm打印ORDER单::SmartNetXpButton设置_Click() {
    PrintKey = kOrderTicketLayout;
    try {
        Frm打印参数::Run();
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
    ShowImage();  // reloads the layout, so a saved change shows at once
}

void Frm打印ORDER单::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm打印ORDER单::Form_Resize() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < ui::TwipsToPixelsX(kMinWidth))
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    VSPrinter1->resize(std::max(0, width() - ui::TwipsToPixelsX(500)),
                       std::max(0, height() - ui::TwipsToPixelsY(1200)));
}
