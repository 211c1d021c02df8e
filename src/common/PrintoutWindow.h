#pragma once
// The one frame of a printout window: the button strip Frame1 with 打印, 设置宽度
// (only with a print layout) and 返回, the preview VSPrinter1 below it, the resize
// rule, the load's looks and the three buttons. A printout hands in its drawing
// (ShowImage) and its preparation; it draws from what its opener handed over.
#include "common/ListPrintout.h"
#include "platform/db/Database.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QPrinter>
#include <QString>
#include <functional>

class QFrame;
class QPrintPreviewWidget;

// Twips, as designed.
struct PrintoutParams {
    QString layoutKey{};       // the row of 打印宽度; empty: a fixed layout and no 设置宽度
    int previewLeft = 0;
    int previewTop = 600;
    int stripMargin = 100;     // strip width = window width - this
    int widthMargin = 500;     // preview width = window width - this
    int heightMargin = 1200;   // preview height = window height - this
    bool ownBackground = false;  // FormBackColor at load; else the standard window colour
};

class PrintoutWindow : public ui::Window {
public:
    static constexpr int kMinWidth = 12000;

    PrintoutWindow(const QString& objectName, const QString& caption, PrintoutParams params);

    // Draws the whole report and hands it to showDocument (or showList); returning
    // without it keeps what the preview shows.
    virtual void ShowImage() = 0;

    // Load: window state, background, colours, LoadRows, Prepare, the size, ShowImage.
    void Form_Load();
    void Form_Resize();
    void SetColor();  // the strip and its buttons in MenuColor
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton设置宽度_Click();
    void SmartNetXpButton退出_Click();

    const PrintoutParams& printoutParams() const { return params_; }
    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }  // false: nothing to preview or print

    QFrame* Frame1;
    ui::XpButton* SmartNetXpButton打印;
    ui::XpButton* SmartNetXpButton设置宽度 = nullptr;  // only with a layout key
    ui::XpButton* SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;

protected:
    // What the printout reads or copies once at load (its rows), before Prepare.
    virtual void LoadRows() {}
    // The preparation that follows the layout (SetWidth, SetSQL): at load, and again after
    // the layout dialog stored a layout, before the redraw.
    virtual void Prepare() {}

    // The drawn document becomes the window's, shown at 100 %.
    void showDocument(print::Document doc);
    // The document `draw` draws shown (false: nothing to show, the preview keeps what it
    // shows); a failure is told.
    void showDrawn(const std::function<bool(print::Document&)>& draw);
    // `read` on car.mdb; false after telling a failure.
    static bool readCar(const std::function<void(db::Connection&)>& read);
    // The common list document drawn and shown; a missing layout row is told and nothing drawn.
    void showList(const ListPrintoutShape& shape, const ListPrintoutData& data);
    void discardDocument();

    void resizeEvent(QResizeEvent* e) override;

private:
    PrintoutParams params_;
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
};
