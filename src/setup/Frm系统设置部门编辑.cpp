#include "setup/Frm系统设置部门编辑.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
const char* kTable = "部门表";
const char* kHelpGrid = "回车:编辑     ESC:返回";
const char* kHelpText1 = "回车:下一项     F2:切换窗口";
const char* kHelpText2 = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2000;
constexpr std::uint32_t kSelFocused = 0xFF8080;  // red 128, green 128, blue 255
constexpr std::uint32_t kSelIdle = 0xFFC0C0;     // red 192, green 192, blue 255

QRect twips(int x, int y, int w, int h) {
    return {ui::TwipsToPixelsX(x), ui::TwipsToPixelsY(y), ui::TwipsToPixelsX(w), ui::TwipsToPixelsY(h)};
}

void fail(const std::exception& e) { ui::Msg(db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning); }
}  // namespace

Frm系统设置部门编辑& Frm系统设置部门编辑::Instance() {
    static Frm系统设置部门编辑* w = new Frm系统设置部门编辑();
    return *w;
}

void Frm系统设置部门编辑::Run() {
    Frm系统设置部门编辑& w = Instance();
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm系统设置部门编辑::Frm系统设置部门编辑() : ui::Window("Frm系统设置部门编辑", QStringLiteral("部门编辑")) {
    setFixedSize(ui::TwipsToPixelsX(4110), ui::TwipsToPixelsY(5580));
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(9);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setGeometry(twips(0, 0, 4110, 750));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    int x = 240;
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, SmartNetXpButton返回}) {
        b->setGeometry(twips(x, 120, 700, 550));
        x += 920;
    }

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(twips(547, 840, 3015, 855));
    Label1 = new QLabel(QStringLiteral("部门"), Frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(twips(240, 150, 600, 255));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(15);
    Text1->setGeometry(twips(900, 120, 1900, 300));
    Label2 = new QLabel(QStringLiteral("后缀"), Frame1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(twips(240, 500, 600, 255));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName("Text2");
    Text2->setMaxLength(15);
    Text2->setGeometry(twips(900, 470, 1900, 300));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Text1, Text2}) w->setFont(song);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(twips(547, 1800, 3015, 3135));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid1, Text1, Text2}) setHelpTopic(w, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(Text1, QString::fromUtf8(kHelpText1));
    setHelpLine(Text2, QString::fromUtf8(kHelpText2));

    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, SmartNetXpButton添加);

    // Entering a field, by key or by mouse, selects its whole text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1 || now == Text2) static_cast<QLineEdit*>(now)->selectAll();
    });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        if (mods & ~Qt::KeypadModifier) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::Window::focusField(Text1);
            return true;
        }
        if (key == Qt::Key_Escape) {
            SmartNetXpButton返回_Click();
            return true;
        }
        return false;
    };
    setFieldKey(Text1, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });
    setFieldKey(Text2, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text2, Qt::Key_F2, [this] { focusGrid(); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置部门编辑::Form_Load() {
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    // One twip is less than a pixel; a width of 0 would make the panel stretch.
    statusBar()->setPanelWidth(1, std::max(1, ui::TwipsToPixelsX(1)));
    statusBar()->setPanelText(2, {});
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(5000));

    SetColor();
    ui::SetBackColor(this, FormBackColor);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);

    Dat部门.reset();
    cash_.reset();
    Text1->clear();
    Text2->clear();
    try {
        cash_ = db::Connection::open(CashDbPath());
    } catch (const std::exception& e) {
        // The window still opens, on an empty list; every action then does nothing.
        fail(e);
    }
    refresh();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm系统设置部门编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, SmartNetXpButton返回}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
}

void Frm系统设置部门编辑::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 3);
}

void Frm系统设置部门编辑::bindGrid() {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    if (Dat部门) {
        columns = Dat部门->fields();
        rows = Dat部门->rows();
        Dat部门->moveFirst();
    }
    following_ = true;
    MSFlexGrid1->bind(columns, rows);
    following_ = false;
    // Fixed widths at every reading; none are stored.
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2000);
    MSFlexGrid1->setColWidthTwips(3, 800);
}

void Frm系统设置部门编辑::refresh() {
    if (cash_) {
        try {
            Dat部门 = db::Recordset::table(cash_, QString::fromUtf8(kTable));
        } catch (const std::exception& e) {
            Dat部门.reset();
            fail(e);
        }
    }
    bindGrid();
}

void Frm系统设置部门编辑::focusGrid() { MSFlexGrid1->setFocus(); }

void Frm系统设置部门编辑::MSFlexGrid1_RowColChange() {
    if (following_) return;
    if (!Dat部门 || Dat部门->recordCount() == 0) return;
    const int n = MSFlexGrid1->row();
    if (n < 1 || n > Dat部门->recordCount()) return;
    following_ = true;
    Dat部门->moveFirst();
    Dat部门->move(n - 1);
    MSFlexGrid1->setSelectionColours(kSelFocused);
    Text1->setText(Dat部门->text("部门"));
    Text2->setText(Dat部门->text("后缀"));
    Adjst();
    following_ = false;
}

void Frm系统设置部门编辑::MSFlexGrid1_GotFocus() {
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    MSFlexGrid1->setSelectionColours(kSelFocused);
}

void Frm系统设置部门编辑::MSFlexGrid1_LostFocus() {
    MSFlexGrid1->setBackColor(GridIdleColor);
    MSFlexGrid1->setBackColorBkg(GridIdleColor);
    MSFlexGrid1->setSelectionColours(kSelIdle);
}

void Frm系统设置部门编辑::SmartNetXpButton添加_Click() {
    if (!cash_) return;
    qint64 id = 0;
    try {
        // Stored blank at once, so what is typed goes into a row that exists.
        db::Recordset rs = db::Recordset::table(cash_, QString::fromUtf8(kTable));
        rs.addNew();
        rs.setField("部门", QString(""));
        rs.update();
        id = rs.lastAddedId();
    } catch (const std::exception& e) {
        fail(e);
        refresh();
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    refresh();
    if (!Dat部门 || Dat部门->recordCount() == 0) return;
    // Ours is the last row unless another workstation added one meanwhile.
    int pos = Dat部门->recordCount() - 1;
    for (int i = pos; i >= 0; --i) {
        Dat部门->move(i);
        if (Dat部门->rowId() == id) {
            pos = i;
            break;
        }
    }
    MSFlexGrid1->setRow(pos + 1);
    MSFlexGrid1_RowColChange();
    ui::Window::focusField(Text1);
}

void Frm系统设置部门编辑::SmartNetXpButton确认_Click() {
    if (!Dat部门 || Dat部门->recordCount() == 0 || !Dat部门->hasCurrent()) return;
    const int row = MSFlexGrid1->row();
    try {
        Dat部门->edit();
        Dat部门->setField("部门", Text1->text());
        Dat部门->setField("后缀", Text2->text());
        Dat部门->update();
    } catch (const std::exception& e) {
        Dat部门->cancelUpdate();
        fail(e);
    }
    refresh();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(std::clamp(row, 1, MSFlexGrid1->rows() - 1));
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置部门编辑::SmartNetXpButton删除_Click() {
    if (!Dat部门 || Dat部门->recordCount() == 0 || !Dat部门->hasCurrent()) return;
    int r = MSFlexGrid1->row();
    // Named by the stored value: that is the row deleted, whatever the field holds now.
    const QString name = Dat部门->text("部门");
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + name + QStringLiteral(">?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    try {
        Dat部门->deleteCurrent();
    } catch (const std::exception& e) {
        fail(e);
    }
    refresh();
    const int last = MSFlexGrid1->rows() - 1;
    if (r > last) r = last;
    if (r >= 1) MSFlexGrid1->setRow(r);
    focusGrid();
    MSFlexGrid1_RowColChange();
}

void Frm系统设置部门编辑::SmartNetXpButton返回_Click() {
    Dat部门.reset();
    cash_.reset();
    reject();
}
