#include "foundation/TKRUtils_layoutChoice.h"

#include "foundation/BoxShape.h"

#include <QRectF>

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace {

// One generator for the process, taken under a lock: the autolayout asks for
// permutations from its worker threads, and drawing from a generator seeded
// once keeps calls within the same second from repeating one another.
struct PermutationRandom {
    std::mutex mutex;
    std::mt19937_64 engine{static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count())};
};

PermutationRandom& permutationRandom()
{
    static PermutationRandom random;
    return random;
}

// A record's rectangle; anything that is no rectangle of finite numbers reads
// as the empty rectangle.
QRectF boxRect(const QVariantMap& box)
{
    const QVariant value = box.value(QStringLiteral("rect"));
    QRectF rect;
    if (value.typeId() == QMetaType::QRectF)
        rect = value.toRectF();
    else if (value.typeId() == QMetaType::QRect)
        rect = QRectF(value.toRect());
    else
        return {};
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return {};
    return rect;
}

double boxDegree(const QVariantMap& box)
{
    bool ok = false;
    const double degree = box.value(QStringLiteral("degree")).toDouble(&ok);
    return ok && std::isfinite(degree) ? degree : 0.0;
}

// A shape count; a missing one or one that is no number reads 0.
qint64 shapeCount(const QVariantMap& shapeDic, const char* key)
{
    bool ok = false;
    const qint64 count = shapeDic.value(QLatin1String(key)).toLongLong(&ok);
    return ok ? count : 0;
}

} // namespace

namespace TKRUtils {

int getMaxNumber(int n)
{
    if (n <= 0)
        return 0;
    qint64 m = n;
    while (n > 2) {
        --n;
        m *= n;
        if (m > 1000)
            return 1000;
    }
    return static_cast<int>(m);
}

QList<int> sortIndexArray(int index, int nObjectCnt)
{
    if (nObjectCnt <= 0 || index < 0 || index >= getMaxNumber(nObjectCnt))
        return {};
    QList<int> result;
    result.reserve(nObjectCnt);
    for (int i = 1; i <= nObjectCnt; ++i)
        result.append(i);
    // Below 1000 only the last few places move: the tail of length m with
    // m! > index holds the index-th ordering of its numbers, read digit by digit
    // in the factorial number system; everything before it stays in order.
    int tail = 1;
    int factorial = 1;
    while (factorial <= index) {
        ++tail;
        factorial *= tail;
    }
    QList<int> rest = result.mid(nObjectCnt - tail);
    int remainder = index;
    for (int place = nObjectCnt - tail; place < nObjectCnt; ++place) {
        factorial /= tail--;
        const int pick = remainder / factorial;
        remainder %= factorial;
        result[place] = rest.takeAt(pick);
    }
    return result;
}

QList<int> sortIndexArray2(int index, int nObjectCnt)
{
    Q_UNUSED(index);
    if (nObjectCnt <= 0)
        return {};
    QList<int> result;
    result.reserve(nObjectCnt);
    for (int i = 1; i <= nObjectCnt; ++i)
        result.append(i);
    const auto n = static_cast<std::uint64_t>(nObjectCnt);
    PermutationRandom& random = permutationRandom();
    const std::lock_guard<std::mutex> lock(random.mutex);
    for (std::uint64_t i = 0; i < 3 * n; ++i) {
        const auto a = static_cast<qsizetype>(random.engine() % n);
        const auto b = static_cast<qsizetype>(random.engine() % n);
        result.swapItemsAt(a, b);
    }
    return result;
}

bool refineBoxWithOpacityAspectRatio(const QVariantList& boxes, const QVariantMap& shapeDic, bool isOpacity)
{
    qint64 squares = 0;
    qint64 verticals = 0;
    qint64 horizontals = 0;
    for (const QVariant& entry : boxes) {
        const QVariantMap box = entry.toMap();
        switch (foundation::boxShape(boxRect(box), boxDegree(box))) {
        case foundation::BoxShape::Square: ++squares; break;
        case foundation::BoxShape::Vertical: ++verticals; break;
        case foundation::BoxShape::Horizontal: ++horizontals; break;
        }
    }
    const qint64 sq = shapeCount(shapeDic, "square");
    const qint64 v = shapeCount(shapeDic, "vertical");
    const qint64 h = shapeCount(shapeDic, "horizontal");
    if (sq < 0 || v < 0 || h < 0)
        return false;
    if (squares == sq && verticals == v && horizontals == h)
        return true;
    if (!isOpacity)
        return false;
    // Every way of fitting keeps the total, so a count above the number of
    // boxes never fits; that also bounds the walk below.
    const qint64 total = boxes.size();
    if (sq > total || v > total || h > total)
        return false;
    for (qint64 k = 0; k <= h; ++k) {
        // Squares beyond sq + k take the remaining vertical slots.
        if (v > 0 && horizontals == h - k && verticals < v && squares + verticals == sq + k + v)
            return true;
        // One more horizontal slot taken by a square.
        if (k < h && squares == sq + k + 1 && verticals == v && horizontals == h - k - 1)
            return true;
    }
    return false;
}

} // namespace TKRUtils

namespace foundation {

void seedPermutationRandom(std::uint64_t seed)
{
    PermutationRandom& random = permutationRandom();
    const std::lock_guard<std::mutex> lock(random.mutex);
    random.engine.seed(seed);
}

} // namespace foundation
