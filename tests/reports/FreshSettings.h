#pragma once
// The settings of a fresh program folder: the shipped 参数表 rows read as the
// start-up reads them, and the shared values put back as they were when the
// test ends, so the next test starts from what it expects.
#include "common/Settings.h"
#include "common/SharedVars.h"

#include <tuple>

namespace fresh {

// What LoadParams writes, and the department a window takes from it.
inline auto SharedSettings() {
    return std::tie(CurDept, WorkDept, CurWarehouse, NetAllowed, Decimals, GridFontSize, QueryDays, DayEndTime,
                    RefreshInterval, SalesCommission, VodUser, BillPrintGifts, SlipParam, SlipWidth, KtvOutputOn,
                    DishInputMode, QtyChars, MoneyChars, NameChars);
}

template <class... T>
std::tuple<T...> Copy(const std::tuple<T&...>& refs) {
    return refs;
}

}  // namespace fresh

class FreshSettings {
public:
    FreshSettings() { LoadParams(); }
    ~FreshSettings() { fresh::SharedSettings() = kept_; }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

private:
    decltype(fresh::Copy(fresh::SharedSettings())) kept_ = fresh::Copy(fresh::SharedSettings());
};
