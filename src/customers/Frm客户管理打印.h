#pragma once
// The customer list printout "客户表": the rows of the list's last query
// (customers::LastListFilter) in its order, the first 31 columns of 客户表 with
// the list's widths, in a preview that prints on request.
#include "common/PrintoutWindow.h"
#include "customers/Customers.h"

#include <QStringList>
#include <vector>

namespace customers {
// The printed width of each of the first 31 columns of 客户表 from CustomerWidths:
// 编号, 备注 and the two columns around it are never printed; a column the
// chooser does not offer (negative width) prints as hidden.
std::vector<int> PrintColumnWidths();
}  // namespace customers

class Frm客户管理打印 : public PrintoutWindow {
public:
    Frm客户管理打印();
    static void Run();  // load, show modally, unload

    void ShowImage() override;

protected:
    void LoadRows() override;

private:
    QStringList header_;
    std::vector<QStringList> rows_;
};
