#pragma once
// A document header's labels and read-only boxes, laid out in rows of five slots.
#include <QLabel>
#include <QLineEdit>
#include <utility>

// Its row and first slot (2200 twips each, the box 900 right of its label), and the slots it spans.
struct HeaderPlace {
    int row, slot, span;
};
// Label<label> with its caption and the read-only box Text<text>, aligned as given.
std::pair<QLabel*, QLineEdit*> NewHeaderBox(QWidget* frame, int label, const char* caption, int text, HeaderPlace at,
                                            Qt::Alignment align);
