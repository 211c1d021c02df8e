#pragma once
// The modes (DocMode) of the 进库表 documents that the line quantity dialog tells apart. They
// live on the goods floor so that every editor opening that dialog (purchasing's documents,
// stock's split/bundle) reaches them without reading another area's headers; purchasing's
// table of modes (DocumentKinds) marks its rows by them.
namespace goods {

// Internal in/out: a line's prices show locked and are written back as shown.
inline constexpr int kInternalInOutMode = 4;
// Losses and overflows: a line takes its quantity alone, its prices kept.
inline constexpr int kLossOverflowMode = 5;

}  // namespace goods
