#pragma once
// Edits one back-office print layout (a row of 打印宽度 named by PrintKey):
// margins, font sizes, the widths the layout uses, and its printer.
#include "common/dialogs/WidthFields.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

class Frm常用数据打印宽度 : public ui::Window {
public:
    static Frm常用数据打印宽度& Instance();
    static void Run();

    void Form_Load();
    void SetXY();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    struct Field : WidthField {
        int captionIndex;  // ItemCaptions element for the label, 0 for a fixed label
        bool always;
        bool never;
    };
    std::vector<Field> fields;
    QWidget* Frame2;
    QGroupBox* Frame1;
    QLabel *Label14, *Label27, *Label28;
    QComboBox* Combo1;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;

    QLineEdit* box(const QString& column) const;

private:
    Frm常用数据打印宽度();
    int col_ = 0, row_ = 0, x_ = 0, y_ = 0;
    qint64 rowId_ = 0;
};
