#pragma once
// The bill of one table occupancy (BillMode 1 live, else a reprint of a settled one):
// a preview of 结帐单, printed once per press on the layout's printer. Its one result
// is BillNo: "" until a copy came out, then the number it carries.
#include "frontdesk/BillPrint.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>

class QPrintPreviewWidget;

class Frm帐单 : public ui::Window {
public:
    static Frm帐单& Instance();
    static void Run();  // Form_Load, then modal

    void Form_Load();
    void Form_Resize();
    // Draws the bill as the variables and lines stand now.
    void ShowImage();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton设置_Click();

    // What the preview shows and where 打印 sends it.
    const print::Document& document() const { return bill_.doc; }
    const QString& printer() const { return bill_.printer; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton取消, *SmartNetXpButton设置;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Frm帐单();
    bool draw();  // false when it could not be drawn (told)

    QPrinter printer_;  // page geometry for the preview only
    BillPrintout bill_;
    bool drawn_ = false;
};
