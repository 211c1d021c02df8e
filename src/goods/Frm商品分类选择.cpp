/*
 * Passes the choice back through two shared variables: Run empties PickedCatName and PickedCatCode
 * before the window is shown, and picked or cancelled overwrites them later, so the caller has to
 * read them after Run returns.
 */
#include "goods/Frm商品分类选择.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"

void Frm商品分类选择::Run() {
    Frm商品分类选择 w;
    w.Form_Load();
    // Closed any way but 确认, the caller keeps the item's category.
    PickedCatName.clear();
    PickedCatCode.clear();
    ui::ShowModal(&w);
}

Frm商品分类选择::Frm商品分类选择() : CodeTreePicker("Frm商品分类选择", QStringLiteral("商品分类选择")) {}

std::vector<codetree::Node> Frm商品分类选择::pickerRows() {
    auto c = db::Connection::open(CarDbPath());
    return codetree::Load(*c, QStringLiteral("商品分类"), codetree::Order::ByKey);
}

void Frm商品分类选择::picked(const QString& name, const QString& key) {
    PickedCatName = name;
    PickedCatCode = key;
}

void Frm商品分类选择::cancelled() {
    PickedCatName.clear();
    PickedCatCode.clear();
}
