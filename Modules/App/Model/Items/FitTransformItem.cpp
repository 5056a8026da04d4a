/*
 * Loads, saves and copies a fit transform item, created enabled and not collapsed; a read stores
 * the flags first and then the fit choice, and a write puts the fit child inside a
 * fitTransformItem element.
 */
#include "Modules/App/Model/Items/FitTransformItem.h"

namespace tsr::app {

FitTransformItem::FitTransformItem()
    : RenderItemCommon(true, false)
{
}

FitTransformItem::FitTransformItem(FitTo fit)
    : RenderItemCommon(true, false)
    , m_fit(fit)
{
}

void FitTransformItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::EnabledFirst);
    // A fit outside FitToCanvas..FitNone fails the load, but the flags already read keep their new
    // values.
    m_fit = RequireInRange(ReadValue<int>(element, QStringLiteral("fit")), FitToCanvas, FitNone, "m_fit is invalid");
}

TSerr FitTransformItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("fitTransformItem"), [&] {
        WriteValue(writer, QStringLiteral("fit"), m_fit);
    });
}

void FitTransformItem::CopyToVector(std::vector<std::shared_ptr<AbstractTransformItem>>& items) const
{
    items.push_back(std::make_shared<FitTransformItem>(*this));
}

} // namespace tsr::app
