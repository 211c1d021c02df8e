#pragma once
// The main window: the program's start window, the password login, six
// groups of function buttons reached by mouse, digit and letter keys, the
// toolbar (about, re-login, help, exit).
#include "app/FunctionButtons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QToolBar>
#include <array>
#include <map>
#include <memory>

namespace monthsums {
class CatchUp;
}
namespace backups {
class SharedFilesCheck;
}

class FrmCash : public QMainWindow {
public:
    static FrmCash& Instance();

    // Start-up: the settings readers and the operation mode. False when a
    // reader failed; the message has been shown and the program should end.
    bool Form_Load();
    // The first login, as the first resize asks for it. False: nobody logged in, the program ends.
    bool FirstLogin();
    // mode 1: the first login (clears the operator first); mode 2: re-login (keeps him on Esc).
    bool ReturnToo(int mode);
    void Relogin();
    void ExitSystem();
    void ShowGroup(int group);
    void Layout();
    void SetColor();
    void Text1_KeyDown(int vbKey, Qt::KeyboardModifiers mods);
    void VerticalMenu1_ItemClick(int menu, int item);
    void Toolbar1_ButtonClick(const QString& key);
    void TransImg1_Click();
    void Launch(const FunctionButton& b);

    // The closed months' sums brought up to date in the background, their progress in the
    // status bar's last panel; started after the first login.
    void StartMonthSums();
    monthsums::CatchUp* monthSums() const { return monthSums_.get(); }
    // The shared files checked whole in the background after each login of a person with
    // 系统设置; a damaged one is told once, with the way to restore it.
    void StartFileCheck();
    backups::SharedFilesCheck* fileCheck() const { return fileCheck_.get(); }
    static constexpr int kMonthSumsPanel = 9;

    ui::XpButton* button(int group, char letter) const;
    int visibleGroup() const;  // in the order the keys test the frames
    bool ended() const { return ended_; }

    QToolBar* Toolbar1;
    QListWidget* VerticalMenu1;
    QLabel *Label1, *Label2, *TransImg1;
    std::array<QGroupBox*, 7> groups{};  // 1 to 6
    std::array<QWidget*, 7> inner{};     // inner frames of groups 2, 4, 5, 6
    QLineEdit *Text1, *Text2;
    ui::StatusBar* StatusBar1;
    bool LoadFlag = false;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FrmCash();
    void endProgram();
    std::map<std::pair<int, char>, ui::XpButton*> buttons_;
    std::unique_ptr<monthsums::CatchUp> monthSums_;
    std::unique_ptr<backups::SharedFilesCheck> fileCheck_;
    bool loginDue_ = false;
    QString mountWarning_;  // told once, after the first login
    bool ended_ = false;
};

// The about box.
class Frm软件版本 : public ui::Window {
public:
    static Frm软件版本& Instance();
    static void Run();
    void Form_Load();
    QLabel *Label2;
    QLineEdit* Text6;
    QGroupBox* Frame1;
    ui::XpButton* SmartNetXpButton确认;

private:
    Frm软件版本();
};
