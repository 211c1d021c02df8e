#pragma once
// The printed order tickets of the department's unsettled tables (CurDept): the
// list, the chosen ticket's preview in the layout 本地ORDER单 with its lines summed
// per dish, and a reprint on the printer of the ticket's output station (本地打印)
// or of the layout (网络打印). A reprint stamps nothing and takes no number. A
// fresh window at every opening.
#include "frontdesk/KtvOutput.h"
#include "platform/db/Recordset.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <optional>

class QPrintPreviewWidget;

class Frm出品历史记录 : public ui::LaidOutWindow {
public:
    Frm出品历史记录();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }

    // The window's routines.
    void SetSQL();
    void Adjst();
    void ShowImage();
    void SetPrinterDevice();
    void SetColor();
    // The selection steps for the list's current row: its ticket read and drawn.
    void SelectTicket();

    // Handlers.
    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton开始_Click();    // 本地打印: the station's printer
    void SmartNetXpButton网络打印_Click();  // the layout's printer
    void SmartNetXpButton设置_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton开始, *SmartNetXpButton网络打印, *SmartNetXpButton设置, *SmartNetXpButton返回;
    QGroupBox* Frame2;  // "查询条件"
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Text1, *Text2;  // 台号, 出品单号: not used by the list
    ui::DataCombo* DBCombo1;   // 部门: not used by the list
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::FlexGrid* MSFlexGrid1;
    QPrintPreviewWidget* VSPrinter1;

    std::shared_ptr<const db::Rows> Dat已打印表;  // the list as read, shown by the grid as it is; null unread
    std::optional<db::Recordset> Dat部门;
    HistoryTicket Dat已点表;   // the selected ticket's lines, summed per dish, and its header
    OutputStation Dat出品;     // its output station

    bool UseLayoutPrinter = true;

    // The preview: the ticket drawn last; null while none is.
    const print::Document* document() const { return hasDoc_ ? &doc_ : nullptr; }
    QString printerName() const { return device_; }  // "" for the default printer
    QString lastPrinted() const { return lastFile_; }  // the PDF of the last reprint in print-folder mode

protected:
    void onEscape() override {}  // Esc leaves from the list only
    bool eventFilter(QObject* o, QEvent* e) override;
    void placeControls() override;

private:
    void printTicket();  // the printing steps of both print buttons
    void loadLayout();
    void closeWindow();

    QPrinter printer_;  // page geometry for the preview only
    std::shared_ptr<db::Connection> menu_;
    print::Document doc_;
    bool hasDoc_ = false;
    bool selected_ = false;    // the list's current row has its ticket read
    QString layoutPrinter_;    // 打印机 of the layout as last loaded
    QString device_;           // the printer selected; "" for the default printer
    QString lastFile_;
    bool following_ = false;
};
