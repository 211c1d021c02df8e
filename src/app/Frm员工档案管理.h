#pragma once
// The staff list: add, edit (in Frm员工档案编辑) and delete staff rows.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QStringList>
#include <vector>

class Frm员工档案管理 : public ui::Window {
public:
    static Frm员工档案管理& Instance();
    static void Run();

    // The grid's columns by position; the password's place holds an empty column.
    static const QStringList& GridColumns();

    void Form_Load();
    void Form_DblClick();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton返回_Click();

    void SaveWidth();
    void SetShow();
    void Adjst();
    void SetLastLine();
    void SetColor();

    int totalWidth() const { return totalWidth_; }  // twips

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton返回;
    ui::FlexGrid* MSFlexGrid1;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Frm员工档案管理();
    void SetSQL();             // query the rows again
    void followRow();          // the current record follows the grid row
    void layOut();
    bool editRow();            // opens the editor on the current row; true when it stored
    qint64 currentId() const;  // 0 without a current row

    QString carPath_;
    std::vector<qint64> ids_;
    std::vector<QString> names_;
    int totalWidth_ = 500;
    bool following_ = false;
};
