#include "common/WidthDialog.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/dialogs/Frm常用数据宽度.h"

bool EditGoodsWidths(const QString& key) {
    GridKey = key;
    DataChanged = false;
    try {
        // The dialog edits the grid's own widths, not those another window loaded since.
        if (!GoodsWidthsHeld(key)) LoadGoodsWidth(key);
        Frm常用数据宽度::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    return DataChanged;
}
