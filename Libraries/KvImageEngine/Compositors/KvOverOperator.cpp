#include "KvImageEngine/Compositors/KvOverOperator.h"

#include "KvCommon/KvLookupTables.h"

#include <cmath>

namespace kvn::image::blend {

OverTables FetchOverTables(KvLookupTables& tables)
{
    OverTables over;
    over.unite = tables.AlphaChannelBlendTable();
    over.premultiply = tables.AlphaBlendTable();
    over.divideBy255 = tables.DivideBy255Table();
    over.invert = tables.InvertTable();
    bool opaqueUnites = true;
    for (int strength = 0; strength < 256; ++strength)
        opaqueUnites = opaqueUnites && over.unite[(255 << 8) | strength] == 255;
    over.opaqueNeedsNoTables = opaqueUnites && over.divideBy255[255] == 1.0f;

    // The two shortcuts of CompositeOverRun, tried on every value they stand for. At full coverage
    // the background's share is DivideBy255(alpha) x 0, which is 0 for every finite entry, so the
    // result depends on the painted value alone once every alpha unites with 255 to 255.
    bool clearKeeps = over.unite[255 << 8] == 255;
    bool fullCopies = true;
    for (int alpha = 0; alpha < 256; ++alpha)
        fullCopies = fullCopies && over.unite[(alpha << 8) | 255] == 255 && std::isfinite(over.divideBy255[alpha]);
    const unsigned char nothing[4] = {0, 0, 0, 0};
    for (int value = 0; value < 256; ++value) {
        unsigned char kept[4] = {static_cast<unsigned char>(value), 0, 0, 255};
        PaintOver(kept, 0, 255, nothing, over);
        clearKeeps = clearKeeps && kept[0] == value;
        const unsigned char paint[4] = {static_cast<unsigned char>(value), 0, 0, 255};
        unsigned char covered[4] = {static_cast<unsigned char>(255 - value), 0, 0, 128};
        PaintOver(covered, 255, 255, paint, over);
        fullCopies = fullCopies && covered[0] == value;
    }
    over.clearKeepsOpaque = clearKeeps;
    over.fullCoverageCopies = fullCopies;
    return over;
}

void FillCoverageTable(double factor, unsigned char coverage[256])
{
    const double limited = factor > 0.0 ? (factor < 1.0 ? factor : 1.0) : 0.0;
    for (int alpha = 0; alpha < 256; ++alpha)
        coverage[alpha] = static_cast<unsigned char>(alpha * limited);
}

} // namespace kvn::image::blend
