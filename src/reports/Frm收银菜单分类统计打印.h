#pragma once
// The print preview of the category statistics table: the table copied from
// the opener as it stands (its totals row included), under the title
// "<business name>菜单分类统计表" and the date range, laid out by the print
// layout "菜单分类统计". 设置 edits the layout and redraws; 打印 sends the page to
// the layout's printer.
#include "common/ClsPrintSMflex.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>

class QPrintPreviewWidget;
class Frm收银菜单分类统计;

class Frm收银菜单分类统计打印 : public ui::Window {
public:
    explicit Frm收银菜单分类统计打印(const Frm收银菜单分类统计& from);
    static void Run(const Frm收银菜单分类统计& from);  // load, show modally, unload

    void Form_Load();
    void SetShow();    // the layout's widths and the alignments onto the copied table
    void ShowImage();  // the whole page
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton设置_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton设置, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;  // hidden: the opener's table
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    const Frm收银菜单分类统计& from_;
    QString startCaption_, endCaption_;
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    ClsPrintSMflex print_;
    bool drawn_ = false;
};
