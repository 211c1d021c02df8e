#include "setup/Frm系统设置控制收款类型.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
const char* kTable = "付款方式";
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
const char* kHelpText1 = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2050;
}  // namespace

Frm系统设置控制收款类型& Frm系统设置控制收款类型::Instance() {
    static Frm系统设置控制收款类型* w = new Frm系统设置控制收款类型();
    return *w;
}

void Frm系统设置控制收款类型::Run() {
    Frm系统设置控制收款类型& w = Instance();
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm系统设置控制收款类型::Frm系统设置控制收款类型()
    : ui::Window("Frm系统设置控制收款类型", QStringLiteral("收款类型定义")) {
    setFixedSize(ui::TwipsToPixelsX(3510), ui::TwipsToPixelsY(4995));
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(9);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setGeometry(ui::TwipsRect(0, 0, 3510, 750));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    int x = 120;
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, SmartNetXpButton返回}) {
        b->setGeometry(ui::TwipsRect(x, 120, 780, 550));
        x += 820;
    }

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(ui::TwipsRect(307, 840, 2895, 495));
    Label1 = new QLabel(QStringLiteral("类型"), Frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(ui::TwipsRect(180, 150, 600, 255));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(15);
    Text1->setGeometry(ui::TwipsRect(840, 110, 1900, 300));
    Label1->setFont(song);
    Text1->setFont(song);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(307, 1440, 2895, 2895));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(MSFlexGrid1, kHelpTopic);
    setHelpTopic(Text1, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(Text1, QString::fromUtf8(kHelpText1));

    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton添加);

    // Entering the field, by key or by mouse, selects its whole text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1) Text1->selectAll();
    });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { ui::Window::focusField(Text1); }, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置控制收款类型::Form_Load() {
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    // One twip is less than a pixel; a width of 0 would make the panel stretch.
    statusBar()->setPanelWidth(1, std::max(1, ui::TwipsToPixelsX(1)));
    statusBar()->setPanelText(2, {});
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(5000));

    SetColor();
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);

    Dat收款类型.reset();
    car_.reset();
    Text1->clear();
    // Without the file every action does nothing.
    car_ = OpenOrTell(CarDbPath());
    refresh();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm系统设置控制收款类型::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, SmartNetXpButton返回}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
}

void Frm系统设置控制收款类型::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 2);
}

void Frm系统设置控制收款类型::bindGrid() {
    BindRecords(MSFlexGrid1, Dat收款类型, following_);
    // Fixed widths at every reading; none are stored.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2500);
}

void Frm系统设置控制收款类型::refresh() {
    LoadTable(Dat收款类型, car_, QString::fromUtf8(kTable));
    bindGrid();
}

void Frm系统设置控制收款类型::focusGrid() { MSFlexGrid1->setFocus(); }

void Frm系统设置控制收款类型::MSFlexGrid1_RowColChange() {
    if (following_ || !FollowGridRow(MSFlexGrid1, Dat收款类型)) return;
    following_ = true;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Text1->setText(Dat收款类型->text("付款方式"));
    Adjst();
    following_ = false;
}

// The grid takes these colours itself on focus in and out.
void Frm系统设置控制收款类型::MSFlexGrid1_GotFocus() { MSFlexGrid1->applyFocusColours(true); }
void Frm系统设置控制收款类型::MSFlexGrid1_LostFocus() { MSFlexGrid1->applyFocusColours(false); }

void Frm系统设置控制收款类型::SmartNetXpButton添加_Click() {
    if (!car_) return;
    qint64 id = 0;
    try {
        // Stored blank at once, so what is typed goes into a row that exists.
        db::Recordset rs = db::Recordset::table(car_, QString::fromUtf8(kTable));
        rs.addNew();
        rs.setField("付款方式", QString(""));
        rs.update();
        id = rs.lastAddedId();
    } catch (const std::exception& e) {
        ShowDbError(e);
        refresh();
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    refresh();
    if (!Dat收款类型 || Dat收款类型->recordCount() == 0) return;
    // Ours is the last row unless another workstation added one meanwhile.
    const int found = Dat收款类型->positionOf(id);
    MSFlexGrid1->setRow((found >= 0 ? found : Dat收款类型->recordCount() - 1) + 1);
    MSFlexGrid1_RowColChange();
    ui::Window::focusField(Text1);
}

void Frm系统设置控制收款类型::SmartNetXpButton确认_Click() {
    if (!Dat收款类型 || Dat收款类型->recordCount() == 0 || !Dat收款类型->hasCurrent()) return;
    const int row = MSFlexGrid1->row();
    try {
        Dat收款类型->edit();
        Dat收款类型->setField("付款方式", Text1->text());
        Dat收款类型->update();
    } catch (const std::exception& e) {
        Dat收款类型->cancelUpdate();
        ShowDbError(e);
    }
    refresh();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置控制收款类型::SmartNetXpButton删除_Click() {
    if (!Dat收款类型 || !Dat收款类型->hasCurrent()) return;
    const int r = MSFlexGrid1->row();
    // Named by the stored value: that is the row deleted, whatever the field holds now.
    const QString name = Dat收款类型->text("付款方式");
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除当前") + name + QStringLiteral("?"),
                                 QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        // The field keeps what it shows, so an unconfirmed change can still be confirmed.
        focusGrid();
        return;
    }
    try {
        Dat收款类型->deleteCurrent();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    StayOnRow(MSFlexGrid1, r);
    focusGrid();
    MSFlexGrid1_RowColChange();
}

void Frm系统设置控制收款类型::SmartNetXpButton返回_Click() {
    Dat收款类型.reset();
    car_.reset();
    reject();
}
