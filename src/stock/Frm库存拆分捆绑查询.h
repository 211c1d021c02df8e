#pragma once
// The posted split documents or the posted bundle documents of a period by warehouse,
// storekeeper, number and the composite's code and name, with their lines and totals.
#include "stock/DocQueryWindow.h"

class Frm库存拆分捆绑查询 : public stock::DocQueryWindow {
public:
    Frm库存拆分捆绑查询();
    static void Run();
    static stock::DocQuery Descriptor();

    // The kind's headings over the document grid, whichever the widths or the query set.
    void SetSQL() override;
    void SetShow() override;

    bool bundle() const;
    QCheckBox *Opt拆分单, *Opt捆绑单;

private:
    void headings();
};
