#pragma once
// The split documents or the bundle documents of a date range, posted or not, with the
// current document's component lines under them: a document added and opened in the editor,
// edited, deleted with its lines while unposted, and posted into the goods stock, all through
// stock::SplitBundle.
#include "common/PagedList.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QRadioButton>
#include <memory>

class Frm库存拆分捆绑 : public PagedListWindow {
public:
    Frm库存拆分捆绑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL();
    void SetMX();
    void ShowColor();
    void ShowItemName();
    void SetShow();
    void SaveWidth();
    void SetLastLine();
    void Adjst2();
    void SetFlag(bool enabled);

    void Opt_Click() { SetSQL(); }
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton拆分_Click();
    void SmartNetXpButton拆分_Tool() { post(false); }
    void SmartNetXpButton捆绑_Tool() { post(true); }
    void SmartNetXpButton退出_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid2_RowColChange();

    bool bundle() const { return Opt捆绑单->isChecked(); }
    int lineCount() const { return int(lines_.size()); }
    QString documentText(const QString& column) const;  // of the current document
    bool posted() const;                                // the current document's 入库

    QFrame* Frame2;
    QGroupBox* Frame1;
    QRadioButton *Opt拆分单, *Opt捆绑单;
    QLabel *Label1, *Label2;
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton编辑, *SmartNetXpButton删除, *SmartNetXpButton拆分,
        *SmartNetXpButton帮助, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;

protected:
    void Relist() override;
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void showLines(qint64 id) override;
    void Layout(int width, int height, int gridHeight) override;

private:
    void post(bool bundle);
    void ending();  // the document selection, the document grid focused

    std::shared_ptr<db::Connection> car_;
    db::Rows docs_, lines_;
    int current_ = -1;  // the current document's place in docs_
};
