#pragma once
// Edits one front-desk print layout (a row of 餐饮打印宽度 named by PrintKey):
// font sizes, margins, the widths the layout uses, line count and printer.
#include "common/dialogs/WidthFields.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

class Frm打印参数 : public ui::Window {
public:
    static Frm打印参数& Instance();
    static void Run();

    void Form_Load();
    void SetXY();
    void SetShow();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    struct Field : WidthField {
        bool alwaysShown;
        bool keepNegative;  // margins keep a negative value (it hides the field next time)
    };
    std::vector<Field> fields;
    QLabel* Label4;
    QGroupBox* Frame2;
    QComboBox* Combo1;
    QLabel *Label13, *Label14;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

    QLineEdit* box(const QString& column) const;

private:
    Frm打印参数();
    int col_ = 0, row_ = 0, x_ = 0, y_ = 0;
};
