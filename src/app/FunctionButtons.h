#pragma once
// The main window's function buttons: one table of (group, letter, caption,
// rights in order, sound, values set before the window opens, window to open).
// Every button runs the same guarded launch through this table.
#include <QString>
#include <optional>
#include <vector>

struct RightCheck {
    const char* column;  // the right column of 员工档案
    const char* word;    // the word in "您没有<word>的权限"
    bool exclamation;    // the refusal text ends with "!"
};

enum class Precondition { None, KtvOutputOn };
enum class AfterClose { Nothing, ReapplyColours };

struct FunctionButton {
    int group;                 // 1 系统设置 ... 6 帐务处理
    char letter;               // the key letter, the first character of the caption
    const char* word;          // the control is SmartNetXpButton + word
    const char* caption;       // exactly as shown, trailing blanks included
    bool inner;                // in the group's inner frame
    std::vector<RightCheck> rights;
    bool alertSound = false;
    bool focusAfterRefusal = true;
    std::optional<int> docMode = std::nullopt;
    std::optional<int> docId = std::nullopt;
    const char* window = "";   // the window class it opens (the window registry's key)
    Precondition precondition = Precondition::None;
    bool keyPresses = true;    // false: only a click presses it (D.出品控制)
    bool focusAfterClose = true;
    AfterClose afterClose = AfterClose::Nothing;
};

const std::vector<FunctionButton>& FunctionButtons();
const FunctionButton* FindFunctionButton(int group, char letter);
