#pragma once
// The summary-code tree of the cash book: codes are added, named in place,
// removed with their branches (never the first node), and the whole tree is
// stored at once.
#include "common/CodeTreeEditor.h"

class Frm内部帐务摘要编辑 : public CodeTreeEditor {
public:
    Frm内部帐务摘要编辑();
    static void Run();  // load, show modally, unload
};
