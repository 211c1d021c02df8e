#pragma once
// The frame of the read-only document views: the header frame with its labels and
// boxes in rows of five slots, the lines grid and the 表栏 and 返回 buttons under it,
// the looks at load, the row mark, the column dialog and closing, which keep the
// grid's widths under the view's key. A view lays out its own header, reads its
// document and keeps its own column tables (SetShow, SaveWidth).
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

// A header box's row and first slot (2200 twips each, the box 900 right of its label) and the slots it spans.
struct HeaderPlace {
    int row, slot, span;
};

class DocumentViewFrame : public ui::Window {
public:
    // frameCaption: the header frame's; lineColumns: the grid's columns after its fixed one;
    // lastMarked: the last column the row mark covers.
    DocumentViewFrame(const QString& objectName, const QString& caption, const char* frameCaption, QString widthKey,
                      int lineColumns, int lastMarked);

    virtual void SetShow() = 0;
    virtual void SaveWidth() = 0;
    void Adjst();
    void MSFlexGrid1_RowColChange();  // the row mark
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton退出_Click();

    QGroupBox* Frame1;
    std::array<QLabel*, 24> Label{};    // Label1 ... Label23 where the header has them
    std::array<QLineEdit*, 15> Text{};  // Text1 ... Text14
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton选择, *SmartNetXpButton退出;

protected:
    // Label<label> with its caption and the read-only box Text<text>, aligned as given.
    void addHeaderBox(int label, const char* caption, int text, HeaderPlace at, Qt::Alignment align);
    // The window's and buttons' colour, the header's, the grid's font and colours.
    void LoadLooks();
    const QString& widthKey() const { return widthKey_; }
    void onEscape() override {}  // Esc leaves from the grid only, keeping the widths

private:
    QString widthKey_;
    int lastMarked_;
};
