#pragma once
// The KTV output station of the workstation's department (CurDept). Every 3000 ms
// it shows the lines waiting for a ticket; once started it prints one ticket per
// occupied room that has some, on the printer of the layout KTV出品单, and marks
// exactly the lines each ticket showed, once its job was accepted. A job or a store
// that fails marks nothing: it is shown in the status bar's last panel, the lines
// come again at the next tick and the polling goes on. A fresh window at every
// opening, stopped.
#include "frontdesk/KtvOutput.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Recordset.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QFrame>
#include <QPrinter>
#include <optional>
#include <vector>

class QPrintPreviewWidget;

class FrmKTV出品控制 : public ui::LaidOutWindow {
public:
    FrmKTV出品控制();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }
    void Form_DblClick();  // SaveWidth, SetShow, the layout again
    void Timer1_Timer();   // the poll
    void SmartNetXpButton开始_Click();
    void SmartNetXpButton设置_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton1_Click() {}

    // The window's procedures.
    // Draws the room's ticket. While Printing it takes the ticket number and keeps
    // the lines drawn; it draws nothing and takes no number when the room has no
    // line waiting by then (false).
    bool Pop打印_Click(const QString& room);
    void PrintTool(const std::vector<KtvLine>& lines);
    void PrinterText(const QString& text);
    void SetPrintTrue(const QString& room);  // marks the lines the ticket showed
    void SetPrinterDevice();
    void SaveWidth();
    void SetShow();

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton开始, *SmartNetXpButton设置, *SmartNetXpButton返回, *SmartNetXpButton1;
    ui::FlexGrid* MSFlexGrid1;
    QPrintPreviewWidget* VSPrinter1;
    ui::Timer* Timer1;

    QStringList Dat收银表;                // the occupied rooms' 台号 as the last poll read them
    std::optional<db::Recordset> Dat已点表;  // the department's lines waiting for a ticket

    bool Started = false;
    bool Printing = false;
    QString TicketNo;
    int GridWidth = 0;

    // A ticket sent to the printer during the last tick.
    struct SentTicket {
        QString room, number;
        QString file;               // the PDF written in print-folder mode
        QStringList text;           // its lines as printed
        std::vector<qint64> drawn;  // the lines it showed
        std::vector<qint64> marked; // those of them marked with its number
        std::vector<qint64> belowZero{};  // of those, the ones confirmed though their stock is now below zero
    };
    const std::vector<SentTicket>& sent() const { return sent_; }
    // The preview: the ticket drawn last; null once discarded.
    const print::Document* document() const { return hasDoc_ ? &doc_ : nullptr; }
    QStringList ticketText() const { return text_; }
    QString printerName() const { return device_; }  // "" for the default printer
    KtvLayout layout() const { return layout_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void placeControls() override;
    void onEscape() override {}  // the station closes only by 返回

private:
    bool readPending();               // rooms and lines again; false after showing why
    bool printRoom(const QString& room);  // false when its job or its marking failed
    void showFailure(const QString& text);
    void centreColumns(std::initializer_list<int> cols);

    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool hasDoc_ = false;
    QStringList text_;
    KtvLayout layout_;
    QString device_;                 // the printer selected; "" for the default printer
    std::vector<qint64> drawn_;      // the lines of the ticket being printed
    std::vector<qint64> marked_;     // those SetPrintTrue marked
    std::vector<NamedLine> belowZero_;  // of those, the ones whose stock is now below zero
    QStringList belowZeroNotes_;     // this tick's rooms with dishes gone below zero, for the status bar
    std::vector<SentTicket> sent_;
    bool following_ = false;
};
