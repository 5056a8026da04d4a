/*
 * Answers an empty text for every path, signalling failed conversion.
 */
#include "Modules/App/Model/Project/TS3Import.h"

namespace tsr::app {

QString TS3Import::ConvertToTS4Std(QString const& /*path*/)
{
    return QString();
}

} // namespace tsr::app
