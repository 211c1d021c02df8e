#pragma once
// The member cards of 会员表 with their stored balances: cards are added (the
// editor opens on the new card at once), edited, topped up and deleted with
// their top-ups and charges. The grid shows the card columns by position; its
// widths are kept under the grid name "会员管理".
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QFrame>
#include <QStringList>
#include <optional>

class Frm会员管理 : public ui::LaidOutWindow {
public:
    Frm会员管理();
    static void Run();  // load, show modally, unload

    // The columns of 会员表 the grid shows, in their positions 1 to 13.
    static const QStringList& GridColumns();

    void Form_Load();
    void Form_Resize() { layOut(); }
    void Form_DblClick();

    void SaveWidth();
    void SetShow();
    void SetSQL();
    void Adjst();
    void SetLastLine();
    void SetValue();
    void DeleteTool();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton系统初始化_Click();  // 添加
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton充值_Click();
    void SmartNetXpButton返回_Click();

    int preferredGridWidth() const { return gridWidth_; }  // twips

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton系统初始化, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton充值,
        *SmartNetXpButton返回;
    ui::FlexGrid* MSFlexGrid1;

    std::optional<db::Recordset> Dat会员;

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void placeControls() override;

private:
    bool hasRows() const { return Dat会员 && Dat会员->recordCount() > 0; }
    bool followCurrent();         // the record source on the grid's row; false when there is none
    qint64 currentId() const;     // 编号 of the current card
    void selectCard(qint64 id);   // the grid's row of that card, when listed
    void editCurrent();           // 编辑 on the current card
    // Deletes the card with its top-ups and charges and stays on the row (the new last row when it was last).
    void removeCard(qint64 id, int row, int top, bool justAdded);
    void keepPlace(int row, int top);  // after a re-read: the remembered rows again
    // After an editor: re-read when it changed, the place kept (always or after a change), the grid current.
    void backFromEditor(int row, int top, bool keepPlaceAlways);

    bool following_ = false;
    int gridWidth_ = 500;  // preferred grid width, twips
};
