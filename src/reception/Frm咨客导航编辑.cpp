/*
 * Takes four numbers and a shape from the user and keeps them in public members for whoever opened
 * the window. Form_Load empties the boxes and clears the shared DataChanged, 确认 fills the members
 * and sets it, and 取消 clears it again. The members are meaningful only after a confirmation, since
 * opening the window does not reset them.
 */
#include "reception/Frm咨客导航编辑.h"

#include "common/Convert.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

Frm咨客导航编辑& Frm咨客导航编辑::Instance() { return ui::KeptWindow([] { return new Frm咨客导航编辑(); }); }

void Frm咨客导航编辑::Run() { ui::ShowLoaded(Instance()); }

Frm咨客导航编辑::Frm咨客导航编辑() : ui::Window("Frm咨客导航编辑", QStringLiteral("咨客导航编辑"), true) {
    setFixedSize(ui::TwipsToPixelsX(4320), ui::TwipsToPixelsY(3480));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 4320, 540));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame2, ui::TwipsRect(120, 100, 1050, 340));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "取消(&Q)", Frame2, ui::TwipsRect(1260, 100, 1050, 340));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 640, 4080, 2160));
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    QLineEdit** fields[] = {&Text1, &Text2, &Text3, &Text4};
    const char* captions[] = {"宽度", "高度", "  X=", "  Y="};
    // The arrays hold addresses of the members, so one loop creates all four pairs. Rows are 460
    // twips apart, which puts the labels at 240, 700, 1160 and 1620.
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(captions[i]), Frame1);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        (*labels[i])->setGeometry(ui::TwipsRect(180, 240 + i * 460, 600, 300));
        *fields[i] = new QLineEdit(Frame1);
        (*fields[i])->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        (*fields[i])->setGeometry(ui::TwipsRect(840, 220 + i * 460, 1300, 330));
    }
    // The options sit at 700 and 1160, level with the second and third label, so a change of the
    // row step has to be made here too.
    Opt矩形 = ui::NewOption("Opt矩形", "矩形", Frame1, ui::TwipsRect(2460, 240 + 460, 1200, 300));
    Opt圆形 = ui::NewOption("Opt圆形", "圆形", Frame1, ui::TwipsRect(2460, 240 + 2 * 460, 1200, 300));

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setPanelCount(1);
    setHelpLine(Text1, QStringLiteral("回车:下一项"), 1);
    setHelpLine(Text2, QStringLiteral("回车:确认"), 1);

    ui::SetTabChain({Text1, Text2, Text3, Text4, Opt矩形, Opt圆形, SmartNetXpButton确认, SmartNetXpButton返回});

    // Return and Down do the same: from the width to the height, and from the height straight to
    // 确认. X and Y are reached by Tab or mouse.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Down)}) {
        setFieldKey(Text1, key, [this] { ui::Window::focusField(Text2); });
        setFieldKey(Text2, key, [this] { SmartNetXpButton确认_Click(); });
    }
    setFieldKey(Text2, Qt::Key_Up, [this] { ui::Window::focusField(Text1); });
    // Enter in the other two fields does nothing.
    for (QLineEdit* t : {Text3, Text4}) setFieldKey(t, Qt::Key_Return, [] {});

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm咨客导航编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
    // Without a choice by the user the shape is read as 0.
    Opt矩形->setChecked(true);
    DataChanged = false;
    SetColor();
    Text1->setFocus();
}

void Frm咨客导航编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Opt矩形, AreaColor);
    ui::SetBackColor(Opt圆形, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

void Frm咨客导航编辑::SmartNetXpButton确认_Click() {
    // All four read before any is handed back: one too large to be a number is told and changes nothing.
    const std::pair<QLineEdit*, const char*> boxes[] = {{Text1, "宽度"}, {Text2, "高度"}, {Text3, "X"}, {Text4, "Y"}};
    double typed[4];
    // Say the width and height are read and X is refused: the loop returns at i = 2, the window
    // stays open and the four members keep their former values.
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = LeadingFieldNumber(boxes[i].first, QString::fromUtf8(boxes[i].second));
        if (!v) return;
        typed[i] = *v;
    }
    宽度 = typed[0];
    高度 = typed[1];
    X = typed[2];
    Y = typed[3];
    // The two options exclude each other and one is checked on loading, so "not rectangle" can
    // only mean circle.
    shape = Opt矩形->isChecked() ? 0 : 1;
    DataChanged = true;
    accept();
}

// The numbers of the last confirmation stay in the members; DataChanged alone tells the caller not
// to take them.
void Frm咨客导航编辑::SmartNetXpButton返回_Click() {
    DataChanged = false;
    reject();
}
