#pragma once
// Which columns a back-office grid shows: one box per field of GoodsWidths;
// confirming turns the ticks into widths and saves them under GridKey.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <vector>

class Frm常用数据宽度 : public ui::Window {
public:
    static Frm常用数据宽度& Instance();
    static void Run();

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    struct Box {
        QCheckBox* chk;
        const char* field;     // field of GoodsWidths
        int captionIndex;      // element of ItemCaptions, 0 when the word is fixed
        QString word;          // fixed word when not ticked
        QString tickedWord;    // word before the width when ticked
        int defaultWidth;      // width when ticked from 0
    };
    std::vector<Box> boxes;
    QGroupBox *Frame1, *Frame2;
    QWidget* Frame11;
    QLabel* Label19;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;

private:
    Frm常用数据宽度();
    QString caption(const Box& b, bool ticked, int width) const;
};
