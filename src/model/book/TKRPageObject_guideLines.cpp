/*
 * Keeps the page's vertical and horizontal guide lines in two lists of positions, finds the line
 * under a point, and writes the lines to a text file. Lines have no identity beyond their index,
 * so an undo step is right only if the list is as the step left it. Adding, inserting, removing,
 * moving and replacing lines register the inverse call, which registers its own inverse in turn
 * and so gives redo. Clearing the lists and tracking a line being dragged register nothing.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "platform/AtomicFile.h"

#include <cmath>

namespace {

bool inList(const QList<double>& list, qint64 index) { return index >= 0 && index < list.size(); }

// Positions are stored as given but always read in single precision.
double readPosition(const QList<double>& list, qint64 index)
{
    // A stored 0.1 reads back as about 0.100000001. An index outside the list gives 0, which looks
    // the same as a line at 0.
    return inList(list, index) ? double(float(list.at(index))) : 0.0;
}

// Goes through readPosition, so the list holds the same rounded values that guideLineVAt and
// guideLineHAt return.
QVariantList positionList(const QList<double>& list)
{
    QVariantList result;
    result.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        result.append(readPosition(list, i));
    return result;
}

// The last index whose position lies within [low, high], or -1.
qint64 lastLineWithin(const QList<double>& list, double low, double high)
{
    // Both ends count, and a later line replaces an earlier one even if it lies farther from the
    // middle: positions 10 and 13 within 9 to 14 give index 1.
    qint64 found = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double position = readPosition(list, i);
        if (low <= position && position <= high)
            found = i;
    }
    return found;
}

} // namespace

double TKRPageObject::guideLineVAt(qint64 index) const { return readPosition(m_guideLineV, index); }

double TKRPageObject::guideLineHAt(qint64 index) const { return readPosition(m_guideLineH, index); }

// Looks at vertical lines first, so where two lines cross the vertical one wins. On a miss the
// outputs are left untouched; either pointer may be null.
bool TKRPageObject::guideLineHitTest(const QPointF& point, bool* isH, qint64* index) const
{
    // The probe reaches from 2 before the point to 3 after it: x 100 covers 98 to 103. It is built
    // in view units and then converted, so the tolerance is fixed in the view and not on the
    // layer.
    const QRectF probe = getLayerRectFromViewRect(QRectF(point.x() - 2, point.y() - 2, 5, 5));
    qint64 found = lastLineWithin(m_guideLineV, probe.x(), probe.x() + probe.width());
    bool horizontal = false;
    if (found < 0) {
        found = lastLineWithin(m_guideLineH, probe.y(), probe.y() + probe.height());
        horizontal = true;
    }
    if (found < 0)
        return false;
    if (isH)
        *isH = horizontal;
    if (index)
        *index = found;
    return true;
}

void TKRPageObject::addGuideLineV(double pos)
{
    m_guideLineV.append(pos);
    const qint64 index = m_guideLineV.size() - 1;
    // The new line is at the end, so its index is size minus 1, taken after the append.
    registerUndo([this, index, pos] { removeGuideLineV(index, pos); });
}

void TKRPageObject::addGuideLineH(double pos)
{
    m_guideLineH.append(pos);
    const qint64 index = m_guideLineH.size() - 1;
    registerUndo([this, index, pos] { removeGuideLineH(index, pos); });
}

// Positions are narrowed to single precision before they are stored, unlike those given to
// addGuideLineV directly. One undo step is registered for each line, with no UndoGroup around them
// here.
void TKRPageObject::addGuideLineVArray(const QList<double>& vArray, const QList<double>& hArray)
{
    for (const double pos : vArray)
        addGuideLineV(float(pos));
    for (const double pos : hArray)
        addGuideLineH(float(pos));
}

void TKRPageObject::insertGuideLineV(qint64 index, double pos)
{
    // An index equal to the size is allowed and appends. Undoing the removal of the last line
    // needs this: of three lines, removing index 2 leaves two, and the undo inserts at 2.
    if (index < 0 || index > m_guideLineV.size())
        return;
    m_guideLineV.insert(index, pos);
    registerUndo([this, index, pos] { removeGuideLineV(index, pos); });
}

void TKRPageObject::insertGuideLineH(qint64 index, double pos)
{
    // The same range as for vertical lines, end included.
    if (index < 0 || index > m_guideLineH.size())
        return;
    m_guideLineH.insert(index, pos);
    registerUndo([this, index, pos] { removeGuideLineH(index, pos); });
}

// The position for the undo comes from the caller and is not read from the list, so oldPos must be
// the value stored at index or undo brings back another line.
void TKRPageObject::removeGuideLineV(qint64 index, double oldPos)
{
    if (!inList(m_guideLineV, index))
        return;
    m_guideLineV.removeAt(index);
    registerUndo([this, index, oldPos] { insertGuideLineV(index, oldPos); });
}

void TKRPageObject::removeGuideLineH(qint64 index, double oldPos)
{
    // An index outside the list changes nothing and registers no undo step.
    if (!inList(m_guideLineH, index))
        return;
    m_guideLineH.removeAt(index);
    registerUndo([this, index, oldPos] { insertGuideLineH(index, oldPos); });
}

// Only newPos is written; oldPos is just carried along for the undo and must be the position
// before the move. Passing it in lets a caller give the start of a drag.
void TKRPageObject::modGuideLineV(qint64 index, double oldPos, double newPos)
{
    if (!inList(m_guideLineV, index))
        return;
    m_guideLineV[index] = newPos;
    registerUndo([this, index, oldPos, newPos] { modGuideLineUndoV(index, oldPos, newPos); });
}

void TKRPageObject::modGuideLineH(qint64 index, double oldPos, double newPos)
{
    if (!inList(m_guideLineH, index))
        return;
    m_guideLineH[index] = newPos;
    registerUndo([this, index, oldPos, newPos] { modGuideLineUndoH(index, oldPos, newPos); });
}

// Takes the values in the same order as modGuideLineV but writes oldPos. For a move from 10 to 25,
// undo writes 10 and registers the same call again, so redo writes 25.
void TKRPageObject::modGuideLineUndoV(qint64 index, double oldPos, double newPos)
{
    if (!inList(m_guideLineV, index))
        return;
    m_guideLineV[index] = oldPos;
    registerUndo([this, index, oldPos, newPos] { modGuideLineV(index, oldPos, newPos); });
}

void TKRPageObject::modGuideLineUndoH(qint64 index, double oldPos, double newPos)
{
    if (!inList(m_guideLineH, index))
        return;
    m_guideLineH[index] = oldPos;
    registerUndo([this, index, oldPos, newPos] { modGuideLineH(index, oldPos, newPos); });
}

// Registers no undo step, so earlier steps still in the undo manager will find their indexes out
// of range; resetGuideLine with empty lists is the undoable way.
void TKRPageObject::removeAllGuideLine()
{
    m_guideLineV.clear();
    m_guideLineH.clear();
}

void TKRPageObject::resetGuideLine(const QList<double>& vArray, const QList<double>& hArray)
{
    // The old lists must be copied before the assignments below, since the undo step captures
    // them.
    const QList<double> keptV = m_guideLineV;
    const QList<double> keptH = m_guideLineH;
    m_guideLineV = vArray;
    m_guideLineH = hArray;
    registerUndo([this, keptV, keptH] { resetGuideLineUndo(keptV, keptH); });
}

void TKRPageObject::resetGuideLineUndo(const QList<double>& vArray, const QList<double>& hArray)
{
    // Both halves replace the whole lists, so the step is its own inverse.
    resetGuideLine(vArray, hArray);
}

QVariantMap TKRPageObject::getGuideLineInfoDict() const
{
    return {{book::kPosVArray, positionList(m_guideLineV)}, {book::kPosHArray, positionList(m_guideLineH)}};
}

// The line being dragged lives in these three fields only; the lists do not change until one of
// the editing calls is made.
void TKRPageObject::setHandringGuideLine(bool handring, bool isH, double pos)
{
    m_isHandringGuideLine = handring;
    m_handringGuideLineIsH = isH;
    m_handringGuideLine = pos;
}

void TKRPageObject::getHandringGuideLine(bool* handring, bool* isH, double* pos) const
{
    if (handring)
        *handring = m_isHandringGuideLine;
    if (isH)
        *isH = m_handringGuideLineIsH;
    if (pos)
        *pos = m_handringGuideLine;
}

// Writes sections of key=value lines: area type and unit, the two counts, then one numbered
// position per line. Returns false and fills error when the file cannot be written; on success
// error is reset. error may be null.
bool TKRPageObject::outputGuideLine(const QString& path, int unitNo, foundation::FileError* error) const
{
    TKRUtils::makeDirectoryFromFilePath(path);

    const QPointF origin = getDefaultOriginCoordPos();
    // A distance from the ruler origin in the file's unit; a finish area without
    // size gives 0 rather than a value no reader can take back.
    const auto value = [&](double distance, bool vertical) {
        double result = 0;
        switch (unitNo) {
        case GuideLineInch:
            result = TKRUtils::convertMicroMUnitTo(foundation::Inch, distance, m_dpi);
            break;
        case GuideLineMillimetre:
            result = TKRUtils::convertMicroMUnitTo(foundation::Millimetre, distance, m_dpi);
            break;
        case GuideLinePixel:
            result = TKRUtils::convertMicroMUnitTo(foundation::Pixel, distance, m_dpi);
            break;
        case GuideLinePercent: {
            const double pixels = TKRUtils::convertMicroMUnitTo(foundation::Pixel, distance, m_dpi);
            // Vertical lines are measured against the finish width and horizontal ones against its
            // height: 150 pixels from the origin in a width of 600 gives 25.
            result = pixels / (vertical ? getFinishAreaWidth() : getFinishAreaHeight()) * 100;
            break;
        }
        default:
            break;
        }
        // Dividing by a zero width or height gives infinity, or NaN for a distance of 0; both are
        // written as 0.
        return std::isfinite(result) ? result : 0.0;
    };
    // Indexed by unitNo, so the order has to match the values of the GuideLine constants used in
    // the switch above.
    const char* const unitNames[] = {"inch", "mm", "pixel", "%"};
    const QString unitName =
        unitNo >= 0 && unitNo < 4 ? QString::fromLatin1(unitNames[unitNo]) : QString::fromLatin1(unitNames[0]);

    QString text;
    text += QStringLiteral("[%1]\n").arg(book::kGuideLineInformation);
    text += QStringLiteral("%1=%2\n").arg(book::kGuideLineType, m_alBoxMountAreaDict.value(book::kBoxArea).toString());
    text += QStringLiteral("%1=%2\n").arg(book::kGuideLineUnit, unitName);
    text += QStringLiteral("[%1]\n").arg(book::kGuideLineCount);
    text += QStringLiteral("x=%1\n").arg(m_guideLineV.size());
    text += QStringLiteral("y=%1\n").arg(m_guideLineH.size());
    text += QStringLiteral("[%1]\n").arg(book::kGuideLineXSection);
    // Numbering starts at 1, and a line before the origin gets a negative value. The cast makes
    // the argument match %lld.
    for (qsizetype i = 0; i < m_guideLineV.size(); ++i)
        text += QString::asprintf("x%lld=%f\n", static_cast<long long>(i + 1), value(guideLineVAt(i) - origin.x(), true));
    text += QStringLiteral("[%1]\n").arg(book::kGuideLineYSection);
    for (qsizetype i = 0; i < m_guideLineH.size(); ++i)
        text += QString::asprintf("y%lld=%f\n", static_cast<long long>(i + 1), value(guideLineHAt(i) - origin.y(), false));

    // The text is complete before anything is written, so this is the one place where the export
    // can report failure.
    if (!platform::writeFileAtomically(path, text.toUtf8())) {
        if (error)
            *error = {foundation::FileError::WriteInvalidFileName, QStringLiteral("cannot write %1").arg(path)};
        return false;
    }
    if (error)
        *error = {};
    return true;
}
