#pragma once
// Prints a grid as a table under a page title and a subtitle, into a document
// the caller has started: grid column 0 is left out, the heading row prints
// as the first row of the table.
#include <QString>
#include <cstdint>

namespace ui { class FlexGrid; }
namespace print { class Document; }

class ClsPrintSMflex {
public:
    ui::FlexGrid* MSFlex = nullptr;
    print::Document* VSPt = nullptr;
    QString TopTitle;
    QString NextTitle;
    std::int16_t TitleSize = 0;
    std::int16_t MSFontSize = 0;

    void SetInit();      // position and all four margins to 0
    void PrintMSFlex();  // the titles and the grid
};
