#include "KvImageEngine/Compositors/KvOverOperator.h"

#include "KvCommon/KvLookupTables.h"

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
    return over;
}

void FillCoverageTable(double factor, unsigned char coverage[256])
{
    const double limited = factor > 0.0 ? (factor < 1.0 ? factor : 1.0) : 0.0;
    for (int alpha = 0; alpha < 256; ++alpha)
        coverage[alpha] = static_cast<unsigned char>(alpha * limited);
}

} // namespace kvn::image::blend
