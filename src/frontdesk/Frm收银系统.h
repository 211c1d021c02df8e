#pragma once
// The cashier's table board: one department's tables as a list, the selected
// table's ordered lines and running bill, and the buttons its state allows.
#include "frontdesk/BillFigures.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <optional>

struct ReceivedRefusal;

// The line marks: 1 tick, 2 cross, 3 red dot.
const QPixmap& BoardMark(int kind);

class Frm收银系统 : public ui::Window {
public:
    static Frm收银系统& Instance();
    static void Run();

    // False, after telling why, when a file the board needs cannot be read: the board stays closed.
    bool Form_Load();

    // The Parts' routines.
    void SetSQL();
    void ShowFrame();
    void SetNetwork();
    void SetCurDepartExt();
    void ShowSelectedTable();
    void SetShow();
    void ValuePrice();
    void ShowColorMenu();
    void ShowColor();
    void Adjst();
    void SetZhangNo();
    void SetYUTodaty();  // the business day's reservations marked on the department's tables
    void ClearYUDing();  // the current table's reservation has arrived
    void CleatMainTool();  // frees the table list's current row
    void CleatMain();      // ... and reads the list again
    // Layout, colours and column widths.
    void Layout();
    void SetWidth();
    void SetWidth5();
    void SaveWidth();
    void SetColor();
    int listWidth() const { return listWidth_; }
    // The graphic board and the banquet markers.
    void SmartNetXpButton导航_Click();
    void DrawNomal();
    void ShowColorMan();
    int Get_MSFlexGridNo() const;
    void SetMsflexGridNo(int k);
    void MSFlexGrid3_RowColChange();
    void DrawOne();
    void DrawOneStyle(const QString& state);
    void SetRowCol();
    void BackRowCol();
    void ActiveMSFlex();
    void DrawColorTitle();
    void ShowButtonTitle();

    // Handlers.
    void Chk楼面_Click(int index);
    void Opt合并_Click();
    void Opt明细_Click();
    void SmartNetXpButton切换_Click();
    void MSFlexGrid1_DblClick();
    bool MSFlexGrid1_KeyDown(int key);
    void MSFlexGrid2_DblClick();  // on the cell under the mouse
    void MSFlexGrid2_DblClickAt(int row, int col);
    void SmartNetXpButton点菜_Click();
    void SmartNetXpButton帐单_Click();
    void SmartNetXpButton赠送_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton明细_Click();
    void SmartNetXpButton返回_Click();
    // Open and close: the table action's targets, with the opening and closing steps of the board.
    void SmartNetXpButton开机_Click();
    // Tells an opened table's room computer, with the message; false when it cannot be reached.
    bool SetStartRoom(const QString& tableNo, const QString& path);
    void SmartNetXpButton结帐_Click();
    void SmartNetXpButton清台_Click();
    void SmartNetXpButton换台_Click();
    // The entry boxes of the amount received (Text9), the discount (Text8) and the table number (Text2):
    // a button opens its box, Enter stores or moves, leaving the box closes it.
    void SmartNetXpButton实收_Click();
    void SmartNetXpButton折扣_Click();
    void SmartNetXpButton台号_Click();
    bool Text9_KeyDown(int key);  // true for the keys the box acts on
    bool Text8_KeyDown(int key);
    bool Text2_KeyDown(int key);
    void EntryBox_GotFocus(QLineEdit* box);
    void EntryBox_LostFocus(QLineEdit* box);

    // The time the room fee is charged to; the clock unless a test fixes it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    ui::FlexGrid* MSFlexGrid1;  // the table list
    ui::FlexGrid* MSFlexGrid2;  // the selected table's lines, one per line
    ui::FlexGrid* MSFlexGrid5;  // ... merged per dish
    ui::FlexGrid* MSFlexGrid3;  // the graphic board
    ui::FlexGrid* MSFlexGrid4;  // its colour legend
    QGroupBox* Frame5;
    QRadioButton *Opt明细, *Opt合并;
    QGroupBox* Frame4;
    QLabel* Label部门;
    ui::DataCombo* DBCombo1;
    ui::XpButton* SmartNetXpButton切换;
    QGroupBox* Frame6;  // "楼面设置"
    std::array<QCheckBox*, 4> Chk楼面;
    QGroupBox* Frame1;
    ui::XpButton* SmartNetXpButton台号;
    QLineEdit *Text2, *Text15;
    QGroupBox* Frame2;  // the bill figures
    QLabel *Label9, *Label10, *Label3, *Label2, *Label11, *Label6, *Label12, *Label13;
    QLineEdit *Text10, *Text4, *Text8, *Text6, *Text9;
    ui::XpButton *SmartNetXpButton折扣, *SmartNetXpButton实收;
    QGroupBox* Frame3;  // function buttons
    ui::XpButton *SmartNetXpButton开机, *SmartNetXpButton点菜, *SmartNetXpButton结帐, *SmartNetXpButton清台,
        *SmartNetXpButton帐单, *SmartNetXpButton赠送, *SmartNetXpButton换台, *SmartNetXpButton编辑,
        *SmartNetXpButton明细, *SmartNetXpButton返回, *SmartNetXpButton导航, *SmartNetXpButton银箱;
    ui::Timer* Timer1;

    // The refresh tick and the rooms' service calls.
    void Timer1_Timer();
    void PollServiceCalls();  // marks the rooms with a pending call; silent when 服务.mdb cannot be read
    void markServiceCalls();  // ... as last read
    void MSFlexGrid1_MouseDown(Qt::MouseButton button, int row, int col);
    void MSFlexGrid3_MouseDown(Qt::MouseButton button, int row, int col);
    void pop取消服务_Click();
    class QMenu* pop选项;  // "选项", shown only at the mouse
    QAction* pop取消服务;
    // Shows the pop-up menu; tests put a driver here, and in test mode nothing is shown by default.
    std::function<void(QMenu*, const QPoint&)> showPopup;

    std::optional<db::Recordset> Dat收银, Dat部门, Dat楼面, Dat已点菜单, Dat已点菜统计;
    bool GraphicView = false;
    int TableCount = 0;
    int BoardCols = 1;
    BillFigures figures;  // of the selected table, as ValuePrice left them

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm收银系统();
    void queryTables(const QStringList& floors);
    // What a tick read of the tables: the whole list, or the list rows (1-based) read again in place.
    struct TablesRead {
        bool whole = false;
        std::vector<int> rows;
    };
    TablesRead readChangedTables();
    bool showTablesAgain(const std::vector<int>& tables);
    void markBanquetTable(int k);
    void drawCell(int k);
    int callTable(const QString& room) const;
    void markServiceCall(int k);
    void bindTables();
    void queryLines();
    db::Recordset noLines();
    void drawChangedCells();
    QStringList chosenFloors() const;
    bool positionSelected();  // the table list on the shown view's table; false for an empty list
    void setTableVars();
    QString selectedState() const;
    bool refused(const QString& right);
    int tablePosition(const QString& tableNo) const;
    void selectTableAt(int p);  // told, timer re-armed
    void openThenRun(const QString& className, const QString& function,
                     std::initializer_list<std::function<void()>> after);
    void setEnabledIfChanged(ui::XpButton* b, bool on);
    // The entry boxes.
    void wireEntryBoxes();
    void resetEntryBoxes();  // closed, in the colours the board opens with
    void openEntryBox(QLineEdit* box);
    void closeEntryBox(QLineEdit* box);
    void refuseEntry(QLineEdit* box, const QString& message, const QString& boxText);
    void typeReceivedAgain(const ReceivedRefusal& refusal);
    void focusBoard();

    // One connection per file the tick watches: a file is read again only when it changed since the
    // board last read it, by another workstation's commit or by a write of this one.
    std::shared_ptr<db::Connection> cash_, menu_, service_;
    struct Seen {
        const void* connection = nullptr;
        qint64 version = -1, own = -1;
        bool operator==(const Seen&) const = default;
    };
    // The file's state now; its connection opened again when the file at the path is another one.
    static Seen seenNow(std::shared_ptr<db::Connection>& c, const QString& path);
    bool serviceCallsChanged();  // reads the calls again when 服务.mdb changed; true when they differ
    Seen cashSeen_, menuSeen_, serviceSeen_;
    qint64 tablesMark_ = -1;  // the tables' change mark taken before the list was read, -1 for none
    std::optional<QStringList> calls_;  // the rooms' pending calls as last read
    qint64 linesSession_ = -1;          // the occupancy whose lines the line grids show, -1 for none
    bool following_ = false;
    bool laying_ = false;
    QStringList floors_;  // the floor filter of the current list query
    int listWidth_ = 0;
    struct {
        int listRow = 1, listTop = 1, boardRow = 0, boardCol = 1, boardTop = 0;
    } saved_;
};
