#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>

// Choosing layouts for photos: which orders of the photos to try in a layout's
// boxes, and whether a layout's boxes suit the photos by shape. A permutation is
// the numbers 1..n in some order.
//
//   TKRUtils::getMaxNumber(4)          ->  24
//   TKRUtils::sortIndexArray(5, 3)     ->  {3, 2, 1}
namespace TKRUtils {

// How many orders of n photos are tried: n! capped at 1000; 0 for n of 0 or less.
int getMaxNumber(int n);
// The index-th (from 0) permutation of 1..n in lexicographic order; empty when n
// is 0 or less or index is not below getMaxNumber(n).
QList<int> sortIndexArray(int index, int nObjectCnt);
// A random permutation of 1..n: from 1..n in order, 3n exchanges of two
// positions each drawn modulo n. The index is not used. Empty for n of 0 or less.
QList<int> sortIndexArray2(int index, int nObjectCnt);
// Whether boxes (maps with "rect", a QRectF, and "degree", in degrees) fit the
// shape counts ("square", "vertical", "horizontal"; missing ones count 0). The
// counts must match exactly; with isOpacity a horizontal slot may also take a
// square photo, and a vertical slot a square one. A negative count never fits.
// A box without a usable "rect" counts as an empty rectangle, a "degree" that is
// no number as 0.
bool refineBoxWithOpacityAspectRatio(const QVariantList& boxes, const QVariantMap& shapeDic, bool isOpacity);

} // namespace TKRUtils

namespace foundation {

// Seeds the generator behind TKRUtils::sortIndexArray2, so that its sequence of
// permutations repeats; it seeds itself from the clock once otherwise.
void seedPermutationRandom(std::uint64_t seed);

} // namespace foundation
