#pragma once
// The local order tickets of the order-entry table (TableId, TableNo, WorkDept):
// a preview with one page per output station that has open lines, printed as one
// document on the layout's printer. Only printing numbers the pages and confirms
// their lines, once the job was accepted; the stock stays.
#include "frontdesk/OrderTickets.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>
#include <vector>

class QPrintPreviewWidget;

class Frm打印ORDER单 : public ui::Window {
public:
    static Frm打印ORDER单& Instance();
    static void Run();  // Form_Load, then modal

    void Form_Load();
    void Form_Resize();
    // The preview: every page shows the next ticket number, none is taken.
    void ShowImage();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton设置_Click();

    // What the preview shows: one page per station ticket.
    const print::Document& document() const { return doc_; }
    const std::vector<StationTicket>& tickets() const { return tickets_; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton取消, *SmartNetXpButton设置;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm打印ORDER单();
    // The tickets of the table as they stand, numbered from `numbers` (one per ticket).
    void draw(const std::vector<QString>& numbers, const QDateTime& at);
    void closeWindow();

    QPrinter printer_;  // page geometry for the preview only
    OrderTable table_;
    QString tableNo_;  // of the 台面表 row found at load
    std::vector<StationTicket> tickets_;
    print::Document doc_;
};
