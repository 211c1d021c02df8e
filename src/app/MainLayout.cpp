#include "app/MainLayout.h"

namespace {
// Fills each column downwards before the next: G has offset 6, so column 1, row 2, at left 2280,
// top 2160. The letter must be A to P, as the caller checks; any other would index past the
// arrays.
QRect grid1(char l) {
    const int i = l - 'A';
    const int col = i / 4, row = i % 4;
    const int lefts[] = {360, 2280, 4200, 6120}, tops[] = {720, 1440, 2160, 2880};
    int w = 1665, h = 525;
    if (l == 'M') w = 1635;
    if (l == 'O' || l == 'P') { w = 1695; h = 555; }
    return {lefts[col], tops[row], w, h};
}
}  // namespace

QRect FunctionButtonRect(int group, char l) {
    switch (group) {
    case 1:
        return l >= 'A' && l <= 'P' ? grid1(l) : QRect();
    case 2:
        switch (l) {
        case 'A': return {1320, 600, 1200, 855};
        case 'B': return {3120, 600, 1200, 855};
        case 'C': return {4800, 600, 1200, 855};
        case 'D': return {6480, 600, 1200, 855};
        case 'E': return {3120, 1920, 1200, 855};
        case 'F': return {4800, 1920, 1200, 855};
        case 'H': return {240, 360, 1410, 300};
        case 'I': return {1800, 360, 1770, 300};
        case 'J': return {3720, 360, 1410, 300};
        case 'K': return {5280, 360, 1410, 300};
        case 'L': return {6840, 360, 1725, 300};
        }
        return {};
    case 3: {
        if (l < 'A' || l > 'H') return {};
        // Fills row by row, unlike group 1: F has offset 5, so left 3120, top 2280.
        const int i = l - 'A', lefts[] = {1560, 3120, 4680, 6240};
        return {lefts[i % 4], i < 4 ? 960 : 2280, 1200, 855};
    }
    case 4:
        switch (l) {
        case 'A': return {1920, 480, 1125, 1095};
        case 'B': return {3960, 480, 1125, 1095};
        case 'C': return {6000, 480, 1125, 1095};
        case 'D': return {1920, 1800, 1125, 1095};
        // F stands before E on the screen, so an offset from the letter would swap the two.
        case 'F': return {3960, 1800, 1125, 1095};
        case 'E': return {6000, 1800, 1125, 1095};
        case 'G': return {240, 120, 1530, 300};
        case 'I': return {2040, 120, 1770, 300};
        case 'K': return {4080, 120, 1725, 300};
        case 'M': return {6120, 120, 1725, 300};
        case 'H': return {240, 480, 1530, 300};
        case 'J': return {2040, 480, 1770, 300};
        case 'L': return {4080, 480, 1725, 300};
        case 'N': return {6120, 480, 1725, 300};
        }
        return {};
    case 5: {
        if (l >= 'A' && l <= 'J') {
            const int i = l - 'A', lefts[] = {960, 2400, 3840, 5280, 6720};
            return {lefts[i % 5], i < 5 ? 480 : 1680, l == 'J' ? 1335 : 1215, 855};
        }
        if (l >= 'K' && l <= 'V') {
            // These run down columns of three: P has offset 5, so column 1, row 2, at left 2280,
            // top 915, width 1725.
            const int i = l - 'K', lefts[] = {720, 2280, 4200, 6120}, widths[] = {1410, 1725, 1725, 1605};
            const int tops[] = {180, 555, 915};
            return {lefts[i / 3], tops[i % 3], widths[i / 3], 300};
        }
        return {};
    }
    case 6:
        switch (l) {
        case 'A': return {2160, 600, 1320, 855};
        case 'B': return {4080, 600, 1305, 855};
        case 'C': return {5880, 600, 1365, 855};
        case 'E': return {1200, 1800, 1365, 855};
        case 'F': return {3120, 1800, 1365, 855};
        case 'G': return {4920, 1800, 1365, 855};
        case 'H': return {6720, 1800, 1365, 855};
        case 'K': return {240, 195, 1965, 300};
        case 'M': return {2520, 195, 1890, 300};
        case 'O': return {4800, 195, 1770, 300};
        case 'Q': return {6960, 195, 1725, 300};
        case 'N': return {2520, 600, 1365, 300};
        case 'P': return {4800, 600, 1770, 300};
        case 'L': return {240, 630, 1965, 300};
        }
        return {};
    }
    return {};
}
