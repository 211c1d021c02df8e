#pragma once
// The business statistics as a narrow text report: the business name, the
// amount per category, the discount, free-bill and time-charge totals, the
// takings, the amount per payment type and, when there is one, the deposits.
// Drawn once at loading from the statistics window that opens it.
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>

class QPrintPreviewWidget;
class Frm收银营业统计;

class Frm收银营业统计打印 : public ui::Window {
public:
    explicit Frm收银营业统计打印(const Frm收银营业统计& from);
    static void Run(const Frm收银营业统计& from);  // load, show modally, unload

    void Form_Load();
    void ShowImage();
    void PrinterText(const QString& text);
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;
    ui::FlexGrid* MSFlexGrid1;  // hidden: the category grid as it stood at loading

    // The page: narrow, as the report is about 30 characters wide.
    static constexpr int kPageWidth = 5000, kPageHeight = 8000;

private:
    QString amountLine(QString label, const QString& amount) const;
    void rule();

    const Frm收银营业统计& from_;
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
};
