/*
 * Shows the catalogue of backups in a grid and runs the commands of the backups namespace on it.
 * Dat备份 holds the records and current_ is an index into them; record i stands on grid row i + 1,
 * because row 0 is the header. Restoring and deleting take the backup's number from current_ and
 * not from the grid, so markCurrent() must follow a change of row. Adding and deleting read the
 * catalogue again, which rebinds the grid and brings current_ back into range.
 */
#include "app/Frm备份管理.h"

#include "app/Backups.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr Colour kMarkColour = 0xFF8080;  // red 128, green 128, blue 255

// The hourglass for as long as a command copies.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    // Called early so that a message box does not appear under the hourglass, and again by the
    // destructor. Qt keeps override cursors on a stack, so on makes the second call do nothing; a
    // second pop could take away a cursor set elsewhere.
    void restore() {
        if (on) QApplication::restoreOverrideCursor();
        on = false;
    }
    bool on = true;
};

void info(const QString& text) { ui::Msg(text, QString(), ui::Icon::Information); }

bool confirm(const QString& text) {
    return ui::Msg(text, QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) ==
           ui::Answer::Yes;
}

}  // namespace

Frm备份管理& Frm备份管理::Instance() { return ui::KeptWindow([] { return new Frm备份管理(); }); }

void Frm备份管理::Run() { ui::ShowLoaded(Instance()); }

Frm备份管理::Frm备份管理() : ui::Window("Frm备份管理", QStringLiteral("备份管理")) {
    resize(ui::TwipsToPixelsX(11000), ui::TwipsToPixelsY(6600));
    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setAutoFillBackground(true);
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加备份(&A)"), Frame2);
    SmartNetXpButton恢复备份 = new ui::XpButton("SmartNetXpButton恢复备份", QStringLiteral("恢复备份(&H)"), Frame2);
    SmartNetXpButton删除备份 = new ui::XpButton("SmartNetXpButton删除备份", QStringLiteral("删除备份(&D)"), Frame2);
    SmartNetXpButton数据库修复 = new ui::XpButton("SmartNetXpButton数据库修复", QStringLiteral("数据库修复(&R)"), Frame2);
    SmartNetXpButton数据库压缩 = new ui::XpButton("SmartNetXpButton数据库压缩", QStringLiteral("数据库压缩(&P)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame2);
    auto* strip = new QHBoxLayout(Frame2);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton恢复备份, SmartNetXpButton删除备份,
                            SmartNetXpButton数据库修复, SmartNetXpButton数据库压缩, SmartNetXpButton返回})
        strip->addWidget(b);
    strip->addStretch();

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame2);
    outer->addWidget(MSFlexGrid1, 1);
    setTabOrder(MSFlexGrid1, SmartNetXpButton添加);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton恢复备份->onClick = [this] { SmartNetXpButton恢复备份_Click(); };
    SmartNetXpButton删除备份->onClick = [this] { SmartNetXpButton删除备份_Click(); };
    SmartNetXpButton数据库修复->onClick = [this] { SmartNetXpButton数据库修复_Click(); };
    SmartNetXpButton数据库压缩->onClick = [this] { SmartNetXpButton数据库压缩_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm备份管理::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    limit_ = backups::kLimit;
    readCatalogue();
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    // With an empty catalogue there is only the header row, and no row is selected.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    markCurrent();
    MSFlexGrid1->setFocus();
}

void Frm备份管理::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton恢复备份, SmartNetXpButton删除备份,
                            SmartNetXpButton数据库修复, SmartNetXpButton数据库压缩, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm备份管理::readCatalogue() {
    // Replaced before the bind, so that a row change raised while binding is checked against the
    // new number of records.
    Dat备份 = backups::Catalogue();
    MSFlexGrid1->bind(Dat备份.columns, Dat备份.rows);
    // Columns 1 to 5 are visible. Column 0 holds the backup's number, which currentNumber() reads,
    // and is hidden like those from 6 on. The loop stops at the shorter of the grid and this
    // table.
    static const int widths[] = {0, 700, 1000, 1000, 800, 6000, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < MSFlexGrid1->cols() && c < int(std::size(widths)); ++c)
        MSFlexGrid1->setColWidthTwips(c, widths[c]);
    // Keeps the index valid after the list shrinks: 4 becomes 3 when four records are left, and -1
    // becomes 0 once there is a record. The empty case is split off because std::clamp needs its
    // upper bound not to be below the lower one.
    current_ = Dat备份.empty() ? -1 : std::clamp(current_, 0, int(Dat备份.size()) - 1);
}

void Frm备份管理::Adjst() {
    // Columns 0 to 5 match the widths set in readCatalogue(); showing another column there means
    // extending this range.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 5);
}

void Frm备份管理::markCurrent() {
    // marking_ stops recursion: if marking the row raises onRowColChange, the nested call returns
    // here.
    if (Dat备份.empty() || marking_) return;
    const ScopedFlag marking(marking_);
    // Grid row 3 is record 2. On the header row the result is -1, and current_ keeps its last
    // value.
    const int r = MSFlexGrid1->row() - 1;
    if (r >= 0 && r < int(Dat备份.size())) {
        current_ = r;
        MSFlexGrid1->setSelectionColours(kMarkColour);
        Adjst();
    }
}

void Frm备份管理::MSFlexGrid1_RowColChange() { markCurrent(); }

// Needs a valid current_; the restore and delete handlers return early when the catalogue is empty
// or the index is negative.
qint64 Frm备份管理::currentNumber() const { return Dat备份.rows[std::size_t(current_)][0].toLongLong(); }

QString Frm备份管理::currentWhen() const {
    const auto& r = Dat备份.rows[std::size_t(current_)];
    return r[1].toString() + "," + r[2].toString();
}

// Restoring, deleting and compacting ask this first. On refusal it has already shown the message
// and put the focus back, so the caller only has to return.
bool Frm备份管理::mayChange() {
    if (HasRight(QStringLiteral("系统设置"))) return true;
    ui::Msg(RefusalText(QStringLiteral("系统设置")), QStringLiteral("提示"), ui::Icon::Information);
    MSFlexGrid1->setFocus();
    return false;
}

void Frm备份管理::SmartNetXpButton添加_Click() {
    // The oldest backup goes only once the new one is complete.
    bool dropOldest = false;
    // The question comes when one more backup would pass the limit: with a limit of 15 and 15
    // records, the new one would be the sixteenth. Answering no cancels the whole command.
    if (int(Dat备份.size()) >= limit_) {
        if (!confirm(QStringLiteral("超过最大备份数 %1,删除最早备份?").arg(limit_))) {
            MSFlexGrid1->setFocus();
            return;
        }
        dropOldest = true;
    }
    BusyCursor busy;
    qint64 n = 0;
    try {
        // The number returned is what finds the new record after the catalogue is read again. A
        // failure leaves before DropOldest(), so no old backup is lost for a copy that did not
        // succeed.
        n = backups::Take(CurEmployeeName);
    } catch (const db::Error& e) {
        busy.restore();
        info(QStringLiteral("数据备份失败!\n") + e.message());
        MSFlexGrid1->setFocus();
        return;
    }
    if (dropOldest) backups::DropOldest(limit_);
    readCatalogue();
    int p = -1;
    for (int i = 0; i < int(Dat备份.size()); ++i)
        if (Dat备份.rows[std::size_t(i)][0].toLongLong() == n) p = i;
    if (p >= 0) {
        MSFlexGrid1->setRow(p + 1);
        // Keeps earlier rows in view above the new one: for p = 14 the selected row is 15 and the
        // top row 4. For p = 5 the result would be negative, so 1 is used, the first row below the
        // header.
        MSFlexGrid1->setTopRow(std::max(1, p - 10));
        markCurrent();
    }
    busy.restore();
    info(QStringLiteral("数据备份成功!"));
    MSFlexGrid1->setFocus();
}

void Frm备份管理::SmartNetXpButton恢复备份_Click() {
    // With no record there is no number to pass on, and indexing with -1 would read outside the
    // rows.
    if (Dat备份.empty() || current_ < 0) return;
    if (!mayChange()) return;
    if (confirm(QStringLiteral("是否确定恢复<") + currentWhen() + QStringLiteral(">备份?"))) {
        BusyCursor busy;
        try {
            backups::Restore(currentNumber());
            busy.restore();
            info(QStringLiteral("数据恢复成功!"));
        } catch (const db::Error& e) {
            busy.restore();
            info(QStringLiteral("数据恢复失败!\n") + e.message());
        }
        markCurrent();
    }
    MSFlexGrid1->setFocus();
}

void Frm备份管理::SmartNetXpButton删除备份_Click() {
    if (Dat备份.empty() || current_ < 0) return;
    if (!mayChange()) return;
    // Row and scroll position are taken before the reload rebinds the grid, so the view can stay
    // where it was.
    int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    if (!confirm(QStringLiteral("是否确定删除<") + currentWhen() + QStringLiteral(">备份?"))) {
        MSFlexGrid1->setFocus();
        return;
    }
    backups::Remove(currentNumber());
    // The backup is already removed at this point, so a failed reload is logged and not reported
    // as a failed delete.
    try {
        readCatalogue();
    } catch (const db::Error& e) {
        qCWarning(lcApp, "backup list not read again after a delete: %s", e.what());
    }
    // The row number of the last record. If row 5 of five is deleted, last is 4 and the selection
    // moves up to row 4; if the only backup is deleted, last is 0 and no row is selected.
    const int last = MSFlexGrid1->rows() - 1;
    if (row > last) row = last;
    if (row >= 1) {
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTopRow(std::min(top, last));
    }
    MSFlexGrid1->setFocus();
    markCurrent();
}

void Frm备份管理::SmartNetXpButton数据库修复_Click() {
    try {
        backups::Repair(ProgramFolder() + "/mdb/lib.mdb");
        info(QStringLiteral("修复成功!"));
    } catch (const db::Error& e) {
        info(QStringLiteral("修复失败!\n") + e.message());
    }
}

void Frm备份管理::SmartNetXpButton数据库压缩_Click() {
    if (!mayChange()) return;
    BusyCursor busy;
    // The files are handled one after the other, and the first failure ends the command. If the
    // second one fails, lib.mdb has already been compacted and stays so.
    for (const QString& file : {QStringLiteral("lib.mdb"), QStringLiteral("菜单表.mdb")}) {
        try {
            backups::Compact(ProgramFolder() + "/mdb/" + file);
        } catch (const db::Error& e) {
            busy.restore();
            info(QStringLiteral("压缩失败!\n") + e.message());
            return;
        }
    }
    busy.restore();
    info(QStringLiteral("压缩成功!"));
}

void Frm备份管理::SmartNetXpButton返回_Click() { accept(); }
