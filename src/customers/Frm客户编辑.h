#pragma once
// The customer editor: one row of 客户表 at a time, walking the rows of the
// opener's list from the row CustId names. Every way out by a button but 取消
// stores the row shown; DataChanged tells the opener that something was stored
// or deleted, and CustId names the row 添加 made last.
#include "common/RecordEditor.h"
#include "customers/Customers.h"
#include "platform/db/Database.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

class Frm客户编辑 : public RecordEditorWindow {
public:
    Frm客户编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow() override;  // the current row into the fields
    bool SetSaveTool();       // the fields into the current row; false when nothing could be stored
    bool SetSave();           // SetSaveTool, then the row set read again

    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton前面_Click();
    void SmartNetXpButton后面_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void Command1_Click();  // the type picker
    void Text9_F12();

    QGroupBox *Frame客户资料, *Frame客户定义, *Frame主联系人资料, *Frame期初金额, *Frame其它, *Frame会员信息;
    QLineEdit *Text1, *Text12, *Text2, *Text6, *Text5, *Text13, *Text14, *Text7, *Text15, *Text16, *Text9, *Text8,
        *Text4, *Text17, *Text3, *Text10, *Text11;
    ui::DataCombo *DBCombo5, *DBCombo6, *DBCombo10, *DBCombo3, *DBCombo4, *DBCombo7, *DBCombo8, *DBCombo9, *DBCombo11,
        *DBCombo2, *DBCombo1;
    ui::DatePicker* DTPicker1;
    QCheckBox* Chk允许透支;
    QPushButton* Command1;
    QLabel *Label期初金额, *Label期初说明;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton前面, *SmartNetXpButton后面,
        *SmartNetXpButton确认, *SmartNetXpButton取消;

    QString typeCode() const { return typeCode_; }

protected:
    std::vector<qint64> openerRows() override;
    bool readRow(qint64 id) override;
    void forgetRow() override { shown_.reset(); }
    bool saveFirst() override;
    qint64 addRow() override;
    bool deleteRow(qint64 id) override;
    void noRowLeft() override { clearFields(); }  // nothing shown
    void stepMissed(qint64, int) override { showId(shownId()); }  // gone meanwhile: stay on the saved row

private:
    struct Remembered {  // what a row added next takes over
        QString 客户性质, 客户阶段, 客户状态, 客户级别, 客户来源, 行业类别, 业务员, 省地区, 区县市, 地区市场;
    };
    struct Place {
        qint64 id;
        QString name;
    };
    bool pickType();  // the type picker; whether a type was picked
    void rememberClassification();
    void clearFields();  // after the last row was deleted: nothing shown
    void provinceChanged(const QString& text);
    void districtChanged(const QString& text);

    std::shared_ptr<db::Connection> cust_;
    customers::ListFilter rows_;             // the opener's list
    std::optional<customers::Partner> shown_;  // the shown row as read
    std::vector<Place> provinces_, districts_;
    QString typeCode_;
    Remembered remembered_;
    bool saved_ = false;  // something was stored or deleted since the window opened
};
